#pragma once
#include <cstddef>
#include <vector>

#include "bench/mixed_text.h"
#include "registry/field_registry.h"

namespace varnelo {

// A mixed text of about `bytes` bytes in a chain of forms, outermost first.
inline FieldText textInLayers(const std::vector<int>& fields, size_t bytes) {
  auto layered = [&](const FieldText& plain) {
    FieldText text = plain;
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) text = runConversion(fieldRow(*field).encode, text);
    return text;
  };
  const size_t perKilobyte = layered(mixedChineseText(1024)).size();
  return layered(mixedChineseText(bytes * 1024 / perKilobyte));
}

}  // namespace varnelo
