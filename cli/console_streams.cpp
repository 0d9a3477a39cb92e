#include "cli/console_streams.h"

#include <windows.h>

#include <iterator>
#include <string_view>

#include "cli/code_page_text.h"

namespace varnelo {
namespace {

// The length of the complete UTF-8 sequences at the start of `text`: all of
// it, less an unfinished sequence at its end.
size_t completeUtf8Length(const std::string& text) {
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto c = static_cast<unsigned char>(text[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

}  // namespace

bool isConsole(void* handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A console is read as characters: read as bytes in code page 65001, its
// non-ASCII characters arrive as NUL bytes. Ctrl+Z ends the input, as it
// does for the C runtime.
ConsoleInput::int_type ConsoleInput::underflow() {
  if (!read_) {
    read_ = true;
    std::wstring units;
    wchar_t chunk[4096];
    DWORD got = 0;
    while (ReadConsoleW(console_, chunk, static_cast<DWORD>(std::size(chunk)), &got, nullptr) && got > 0) {
      const std::wstring_view read(chunk, got);
      const size_t end = read.find(L'\x1A');
      units.append(read.substr(0, end));
      if (end != std::wstring_view::npos) break;
    }
    text_ = wideToUtf8(units);
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }
  return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize ConsoleOutput::xsputn(const char* bytes, std::streamsize count) {
  pending_.append(bytes, static_cast<size_t>(count));
  return count;
}

int ConsoleOutput::sync() {
  const size_t complete = completeUtf8Length(pending_);
  const std::string bytes = utf8ToCodePage(GetConsoleOutputCP(), std::string_view(pending_).substr(0, complete));
  pending_.erase(0, complete);
  DWORD written = 0;
  for (size_t at = 0; at < bytes.size(); at += written) {
    if (!WriteFile(console_, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written, nullptr) ||
        written == 0)
      return -1;
  }
  return 0;
}

}  // namespace varnelo
