/*
 * Works out a text's UTF-16 units and UTF-8 bytes only when first asked, each once under its own
 * flag, so concurrent readers share one result.
 */
#include "registry/conversion_input.h"

#include <unicode/unistr.h>

#include "native/codepage936.h"

namespace varnelo {

ConversionInput::ConversionInput(FieldText bytes, std::u16string units) : bytes_(std::move(bytes)) {
  // Uses up the flag, so units() keeps these characters and never decodes the bytes.
  std::call_once(unitsOnce_, [&] { units_ = std::move(units); });
}

const std::u16string& ConversionInput::units() const {
  std::call_once(unitsOnce_, [this] { units_ = decodeCp936(bytes_); });
  return units_;
}

const FieldText& ConversionInput::utf8() const {
  std::call_once(utf8Once_, [this] {
    const std::u16string& decoded = units();
    icu::UnicodeString(false, decoded.data(), static_cast<int32_t>(decoded.size())).toUTF8String(utf8_);
  });
  return utf8_;
}

}  // namespace varnelo
