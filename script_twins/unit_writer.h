#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace varnelo {

// Collects a conversion's units a block at a time: units go into a small
// buffer without a capacity check each and are moved into the result when it
// fills. The result's memory is reserved up front and touched only as far as
// it is written.
class UnitWriter {
 public:
  explicit UnitWriter(size_t expected) { units_.reserve(expected); }
  UnitWriter(const UnitWriter&) = delete;
  UnitWriter& operator=(const UnitWriter&) = delete;

  void put(char16_t unit) {
    if (next_ == block_.end()) flush();
    *next_++ = unit;
  }
  // At most BLOCK units at once.
  void put(std::u16string_view units) {
    if (static_cast<size_t>(block_.end() - next_) < units.size()) flush();
    for (char16_t unit : units) *next_++ = unit;
  }
  void put(std::initializer_list<char16_t> units) { put(std::u16string_view(units.begin(), units.size())); }

  std::u16string finish() && {
    flush();
    return std::move(units_);
  }

 private:
  static constexpr size_t BLOCK = 4096;
  void flush() {
    units_.append(block_.data(), static_cast<size_t>(next_ - block_.data()));
    next_ = block_.data();
  }

  std::u16string units_;
  std::array<char16_t, BLOCK> block_;
  char16_t* next_ = block_.data();
};

}  // namespace varnelo
