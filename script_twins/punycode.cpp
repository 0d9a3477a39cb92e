#include "script_twins/punycode.h"

#include <cstdint>
#include <string>
#include <vector>

#include "script_twins/unicode_core.h"

namespace varnelo {
namespace {

constexpr uint32_t BASE = 36;
constexpr uint32_t TMIN = 1;
constexpr uint32_t TMAX = 26;
constexpr uint32_t SKEW = 38;
constexpr uint32_t DAMP = 700;
constexpr uint32_t INITIAL_BIAS = 72;
constexpr char32_t INITIAL_N = 0x80;
constexpr int64_t MAXINT = 2147483647;  // the bound of the overflow test

int64_t floorDivide(int64_t dividend, int64_t divisor) {
  const int64_t quotient = dividend / divisor;
  return quotient * divisor > dividend ? quotient - 1 : quotient;
}

// delta stays below 2^32: the overflow test keeps it within MAXINT before
// each code point's occurrences add at most the text's length to it.
uint32_t adapt(uint32_t delta, uint32_t points, bool first) {
  delta = first ? delta / DAMP : delta / 2;
  delta += delta / points;
  uint32_t k = 0;
  while (delta > ((BASE - TMIN) * TMAX) / 2) {
    delta /= BASE - TMIN;
    k += BASE;
  }
  return k + ((BASE - TMIN + 1) * delta) / (delta + SKEW);
}

void appendDigit(std::u16string& out, uint32_t digit) {
  out.push_back(static_cast<char16_t>(digit < 26 ? u'a' + digit : u'0' + digit - 26));
}

void appendVariableInteger(std::u16string& out, uint32_t q, uint32_t bias) {
  for (uint32_t k = BASE;; k += BASE) {
    const uint32_t t = k <= bias ? TMIN : k >= bias + TMAX ? TMAX : k - bias;
    if (q < t) break;
    appendDigit(out, t + (q - t) % (BASE - t));
    q = (q - t) / (BASE - t);
  }
  appendDigit(out, q);
}

// The non-basic code points of a text, in text order, and for each how many
// code points below it precede it.
struct NonBasicCodePoints {
  std::vector<char32_t> values;
  std::vector<uint32_t> precedingBelow;
};

// The indexes of values, stably ordered by value: two counting passes of 11
// bits each (a code point has at most 21). spare is scratch of the same size.
std::vector<uint32_t> orderByValue(const std::vector<char32_t>& values, std::vector<uint32_t>& spare) {
  std::vector<uint32_t> order(values.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int shift : {0, 11}) {
    std::vector<uint32_t> starts(0x801, 0);
    for (char32_t value : values) ++starts[((value >> shift) & 0x7FF) + 1];
    for (size_t j = 1; j < starts.size(); ++j) starts[j] += starts[j - 1];
    for (uint32_t index : order) spare[starts[(values[index] >> shift) & 0x7FF]++] = index;
    order.swap(spare);
  }
  return order;
}

// Adds to each precedingBelow the number of smaller values before it: a
// Fenwick tree over the values' ranks (in rank, the scratch), filled from
// left to right.
void addSmallerBefore(NonBasicCodePoints& points, const std::vector<uint32_t>& order, std::vector<uint32_t>& rank) {
  uint32_t ranks = 0;
  for (size_t j = 0; j < order.size(); ++j) {
    if (j > 0 && points.values[order[j]] != points.values[order[j - 1]]) ++ranks;
    rank[order[j]] = ranks;
  }
  std::vector<uint32_t> tree(ranks + 2, 0);
  for (size_t i = 0; i < rank.size(); ++i) {
    uint32_t smaller = 0;
    for (size_t k = rank[i]; k > 0; k -= k & -k) smaller += tree[k];
    points.precedingBelow[i] += smaller;
    for (size_t k = rank[i] + 1; k < tree.size(); k += k & -k) ++tree[k];
  }
}

}  // namespace

// RFC 3492's encoder, with the library's results and failures, in n log n.
// The RFC's loop reaches the non-basic code points ordered by value and then
// by position; at each, it has counted the code points below it that precede
// it: the basic ones before it and the smaller non-basic ones before it. Both
// counts are known up front, so delta, bias, h and n take the RFC's values at
// the same moments, and the overflow test sits where the RFC has it, once per
// distinct code point (the per-occurrence increments may pass MAXINT).
TwinResult escapeToPunyCodeTwin(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::u16string out;
  out.reserve(text.size() * 3);
  NonBasicCodePoints points;
  points.values.reserve(text.size());
  points.precedingBelow.reserve(text.size());
  int64_t length = 0;
  forEachCodePoint(text, [&](char32_t codePoint) {
    if (codePoint < INITIAL_N) {
      out.push_back(static_cast<char16_t>(codePoint));
    } else {  // the basic ones before it, so far
      points.precedingBelow.push_back(static_cast<uint32_t>(length - static_cast<int64_t>(points.values.size())));
      points.values.push_back(codePoint);
    }
    ++length;
  });
  const int64_t basicCount = length - static_cast<int64_t>(points.values.size());
  if (basicCount > 0) out.push_back(u'-');
  std::vector<uint32_t> spare(points.values.size());
  const std::vector<uint32_t> order = orderByValue(points.values, spare);
  addSmallerBefore(points, order, spare);
  const std::vector<char32_t>& nonBasic = points.values;

  int64_t h = basicCount;
  int64_t n = INITIAL_N;
  int64_t delta = 0;
  uint32_t bias = INITIAL_BIAS;
  size_t next = 0;
  while (h < length) {
    const int64_t m = nonBasic[order[next]];
    if (m - n > floorDivide(MAXINT - delta, h + 1)) return TwinFormTooShort{};
    delta += (m - n) * (h + 1);
    n = m;
    const int64_t passed = h;
    int64_t counted = 0;  // code points below n before the previous occurrence of n
    for (; next < order.size() && nonBasic[order[next]] == n; ++next) {
      const int64_t preceding = points.precedingBelow[order[next]];
      delta += preceding - counted;
      counted = preceding;
      appendVariableInteger(out, static_cast<uint32_t>(delta), bias);
      bias = adapt(static_cast<uint32_t>(delta), static_cast<uint32_t>(h + 1), h == basicCount);
      delta = 0;
      ++h;
    }
    delta += passed - counted + 1;
    ++n;
  }
  return out;
}

}  // namespace varnelo
