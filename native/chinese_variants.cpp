#include "native/chinese_variants.h"

#include <opencc/DictEntry.hpp>
#include <opencc/Exception.hpp>
#include <opencc/MarisaDict.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "native/codepage936.h"
#ifdef _WIN32
#include "native/program_directory.h"
#endif

// Rules of the mapping:
// - One character to one character, from OpenCC's character dictionaries
//   only (no phrases); where a character has several forms the first is taken.
// - Only a double-byte code page 936 character that decodes is looked up;
//   single bytes, undecodable bytes and characters without another form stay
//   as they are.
// - A form that code page 936 lacks is written as the one byte "?"; the result
//   is written without gaps and filled up with spaces at its end, so it always
//   has the input's byte length.
// - Without a dictionary every byte of the input becomes a space.

namespace varnelo {
namespace {

constexpr unsigned FIRST_LEAD = 0x81, LAST_LEAD = 0xFE;


size_t tableIndex(unsigned char lead, unsigned char trail) { return (lead - FIRST_LEAD) * 256 + trail; }

const char* dictionaryFile(ChineseScript target) {
  return target == ChineseScript::Traditional ? "STCharacters.ocd2" : "TSCharacters.ocd2";
}

// Whether the UTF-8 text is exactly one code point (counting the bytes that
// are not continuation bytes).
bool isOneCodePoint(const std::string& utf8) {
  return std::count_if(utf8.begin(), utf8.end(), [](char c) {
           return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
         }) == 1;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Null when the file is missing or damaged. The file is opened here rather
// than by OpenCC's loader, which leaves it open when the dictionary throws.
std::shared_ptr<opencc::MarisaDict> loadDictionary(const std::filesystem::path& path) {
#ifdef _WIN32
  // The wide name: the folder may have any name, not only the ANSI code page's.
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
#else
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
#endif
  if (!file) return nullptr;
  try {
    return opencc::MarisaDict::NewFromFile(file.get());
  } catch (const opencc::Exception&) {
    return nullptr;  // not a dictionary file
  } catch (const std::exception&) {
    return nullptr;  // thrown by the trie underneath on a damaged file
  }
}

// Where the installed character dictionaries are: OpenCC's data directory on
// Linux; on Windows the "opencc" folder beside the program, which moves with
// the installation or the unpacked zip.
std::filesystem::path installedDictionaries() {
#ifdef _WIN32
  return programDirectory() / "opencc";
#else
  return VARNELO_OPENCC_DATA_DIR;
#endif
}

}  // namespace

ChineseCharacterMap::ChineseCharacterMap(ChineseScript target, const std::filesystem::path& dictionaryDirectory) {
  const auto dictionary = loadDictionary(dictionaryDirectory / dictionaryFile(target));
  if (!dictionary) return;
  // OpenCC works on UTF-8, so every double-byte character of the code page is
  // decoded, looked up and its form encoded back, once, into a table that
  // apply() reads byte pair by byte pair.
  std::vector<Replacement> table((LAST_LEAD - FIRST_LEAD + 1) * 256);
  for (unsigned lead = FIRST_LEAD; lead <= LAST_LEAD; ++lead) {
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      if (!isCodePage936TrailByte(static_cast<unsigned char>(trail))) continue;
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      // A pair that does not decode comes back as U+FFFD, which no dictionary
      // holds, so it stays as it is.
      const FieldText character = gbkToUtf8(FieldText(pair, 2));
      const auto entry = dictionary->Match(character.data(), character.size());
      if (entry.IsNull()) continue;
      const std::string form = entry.Get()->GetDefault();  // the first of several
      if (!isOneCodePoint(form)) continue;
      const FieldText bytes = utf8ToGbk(form);
      if (bytes.empty() || bytes.size() > 2) continue;
      Replacement& replacement = table[tableIndex(lead, trail)];
      replacement.length = static_cast<unsigned char>(bytes.size());
      std::copy(bytes.begin(), bytes.end(), replacement.bytes);
    }
  }
  replacements_ = std::move(table);
}

FieldText ChineseCharacterMap::apply(const FieldText& text) const {
  if (replacements_.empty()) return FieldText(text.size(), ' ');
  FieldText mapped;
  mapped.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (isCodePage936LeadByte(lead) && i + 1 < text.size() && isCodePage936TrailByte(static_cast<unsigned char>(text[i + 1]))) {
      const Replacement& replacement = replacements_[tableIndex(lead, static_cast<unsigned char>(text[i + 1]))];
      if (replacement.length)
        mapped.append(replacement.bytes, replacement.length);
      else
        mapped.append(text, i, 2);
      i += 2;
    } else {
      mapped += text[i++];
    }
  }
  mapped.resize(text.size(), ' ');
  return mapped;
}

FieldText toTraditionalChinese(const FieldText& text) {
  static const ChineseCharacterMap map(ChineseScript::Traditional, installedDictionaries());
  return map.apply(text);
}

FieldText toSimplifiedChinese(const FieldText& text) {
  static const ChineseCharacterMap map(ChineseScript::Simplified, installedDictionaries());
  return map.apply(text);
}

}  // namespace varnelo
