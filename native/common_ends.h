#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace varnelo {

// Compared a block at a time: memcmp is vectorised, where a loop over the
// elements is not, and the texts compared run to megabytes.
inline constexpr size_t COMPARED_BLOCK = 256;

// How many elements a[0, n) and b[0, n) have in common at the beginning.
template <typename T>
size_t commonBeginning(const T* a, const T* b, size_t n) {
  size_t i = 0;
  while (n - i >= COMPARED_BLOCK && std::memcmp(a + i, b + i, COMPARED_BLOCK * sizeof(T)) == 0) i += COMPARED_BLOCK;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// How many elements the sequences ending at aEnd and bEnd have in common at
// the end, at most n.
template <typename T>
size_t commonEnding(const T* aEnd, const T* bEnd, size_t n) {
  size_t i = 0;
  while (n - i >= COMPARED_BLOCK &&
         std::memcmp(aEnd - i - COMPARED_BLOCK, bEnd - i - COMPARED_BLOCK, COMPARED_BLOCK * sizeof(T)) == 0)
    i += COMPARED_BLOCK;
  while (i < n && aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

// How long the common beginning and the common end of two sequences are; they
// do not overlap in the shorter one.
template <typename Sequence>
std::pair<size_t, size_t> commonEnds(const Sequence& a, const Sequence& b) {
  if (a.data() == b.data() && a.size() == b.size()) return {a.size(), 0};  // one text: nothing to compare
  const size_t shorter = std::min(a.size(), b.size());
  const size_t prefix = commonBeginning(a.data(), b.data(), shorter);
  const size_t suffix = commonEnding(a.data() + a.size(), b.data() + b.size(), shorter - prefix);
  return {prefix, suffix};
}

}  // namespace varnelo
