#pragma once
#include <mutex>
#include <string>

#include "native/field_text.h"

namespace varnelo {

// A text handed to conversions, with the forms they read worked out at most
// once however many conversions, on however many threads, read them: a refresh
// decodes field 1 from code page 936 once, and the UTF-8 fields share one
// UTF-8 conversion.
class ConversionInput {
 public:
  explicit ConversionInput(FieldText bytes) : bytes_(std::move(bytes)) {}
  // A text whose characters are known beyond code page 936: `bytes` holds "?"
  // where `units` holds a character the code page lacks. Script conversions
  // and utf8() use the characters; native conversions of bytes read the bytes.
  ConversionInput(FieldText bytes, std::u16string units);
  ConversionInput(const ConversionInput&) = delete;
  ConversionInput& operator=(const ConversionInput&) = delete;

  const FieldText& bytes() const { return bytes_; }
  // Decoded from code page 936 (or as given), as the script conversions receive it.
  const std::u16string& units() const;
  // The UTF-8 bytes of the text.
  const FieldText& utf8() const;

 private:
  FieldText bytes_;
  mutable std::once_flag unitsOnce_, utf8Once_;
  mutable std::u16string units_;
  mutable FieldText utf8_;
};

}  // namespace varnelo
