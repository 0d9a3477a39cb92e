#include "native/common_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace varnelo {
namespace {

// The ends worked out element by element, to hold the block-wise ones against.
template <typename Sequence>
std::pair<size_t, size_t> commonEndsOneByOne(const Sequence& a, const Sequence& b) {
  const size_t shorter = std::min(a.size(), b.size());
  size_t prefix = 0, suffix = 0;
  while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
  while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) ++suffix;
  return {prefix, suffix};
}

// Differences just before, at and after block boundaries, in texts of lengths
// around them, for bytes and for UTF-16 units.
TEST(CommonEnds, AgreeWithAComparisonElementByElement) {
  for (size_t length : {0, 1, 255, 256, 257, 511, 512, 513, 1500}) {
    const std::string text = [&] {
      std::string made;
      for (size_t i = 0; i < length; ++i) made += static_cast<char>('a' + i * 7 % 26);
      return made;
    }();
    const std::u16string units(text.begin(), text.end());
    for (size_t at : {0, 1, 254, 255, 256, 257, 700, 1243, 1244, 1499}) {
      if (at > length) continue;
      SCOPED_TRACE(std::to_string(length) + " at " + std::to_string(at));
      for (const std::string& inserted : {std::string(), std::string("X"), std::string(300, 'Y')}) {
        std::string edited = text;
        edited.insert(at, inserted);
        if (at < length && inserted.empty()) edited[at] = 'Z';
        EXPECT_EQ(commonEnds(text, edited), commonEndsOneByOne(text, edited));
        const std::u16string editedUnits(edited.begin(), edited.end());
        EXPECT_EQ(commonEnds(units, editedUnits), commonEndsOneByOne(units, editedUnits));
      }
    }
  }
}

}  // namespace
}  // namespace varnelo
