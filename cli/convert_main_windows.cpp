// varnelo-convert on Windows. The arguments come from the system as UTF-16.
// Without --raw a console is read and written in its own code page, and a
// file or pipe carries UTF-8, the same bytes as on Linux; with --raw every
// stream carries the field text's code page 936 bytes as they are.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/code_page_text.h"
#include "cli/console_streams.h"
#include "cli/convert_cli.h"
#include "native/codepage936.h"

int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(varnelo::wideToUtf8(argv[i]));
  const bool raw = varnelo::rawBytesRequested(args);

  // Files and pipes in binary mode: no CR added before LF, no Ctrl+Z taken
  // for the end of the input.
  for (std::FILE* file : {stdin, stdout, stderr}) _setmode(_fileno(file), _O_BINARY);
  std::ios::sync_with_stdio(false);

  const auto console = [raw](DWORD which) -> void* {
    void* handle = GetStdHandle(which);
    return !raw && varnelo::isConsole(handle) ? handle : nullptr;
  };
  std::optional<varnelo::ConsoleInput> consoleIn;
  std::optional<varnelo::ConsoleOutput> consoleOut, consoleErr;
  if (void* handle = console(STD_INPUT_HANDLE)) consoleIn.emplace(handle);
  if (void* handle = console(STD_OUTPUT_HANDLE)) consoleOut.emplace(handle);
  if (void* handle = console(STD_ERROR_HANDLE)) consoleErr.emplace(handle);
  std::istream in(consoleIn ? &*consoleIn : std::cin.rdbuf());
  std::ostream out(consoleOut ? &*consoleOut : std::cout.rdbuf());
  std::ostream err(consoleErr ? &*consoleErr : std::cerr.rdbuf());
  err.setf(std::ios::unitbuf);  // a message shows at once, before any later output

  // With --raw a TEXT argument is field text, as the input is: its characters
  // in code page 936, whatever the system's own code page. The command, the
  // options and FIELD stay characters.
  const int status = varnelo::runConvertCli(args, in, out, err, [](const std::string& argument) {
    return varnelo::utf8ToGbk(argument);
  });
  out.flush();
  err.flush();
  return status;
}
