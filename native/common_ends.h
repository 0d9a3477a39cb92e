#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>

namespace varnelo {

// How long the common beginning and the common end of two sequences are; they
// do not overlap in the shorter one.
template <typename Sequence>
std::pair<size_t, size_t> commonEnds(const Sequence& a, const Sequence& b) {
  const size_t shorter = std::min(a.size(), b.size());
  const auto prefix = static_cast<size_t>(
      std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter), b.begin()).first - a.begin());
  const auto suffix = static_cast<size_t>(
      std::mismatch(a.rbegin(), a.rbegin() + static_cast<std::ptrdiff_t>(shorter - prefix), b.rbegin()).first -
      a.rbegin());
  return {prefix, suffix};
}

}  // namespace varnelo
