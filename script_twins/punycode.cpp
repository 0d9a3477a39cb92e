#include "script_twins/punycode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "script_twins/unicode_core.h"

namespace varnelo::twin {
namespace {

constexpr int64_t BASE = 36;
constexpr int64_t TMIN = 1;
constexpr int64_t TMAX = 26;
constexpr int64_t SKEW = 38;
constexpr int64_t DAMP = 700;
constexpr int64_t INITIAL_BIAS = 72;
constexpr int64_t INITIAL_N = 0x80;
constexpr int64_t MAXINT = 2147483647;  // the bound of the overflow test

int64_t floorDivide(int64_t dividend, int64_t divisor) {
  const int64_t quotient = dividend / divisor;
  return quotient * divisor > dividend ? quotient - 1 : quotient;
}

char16_t encodeDigit(int64_t digit) { return static_cast<char16_t>(digit < 26 ? u'a' + digit : u'0' + digit - 26); }

int64_t adapt(int64_t delta, int64_t points, bool first) {
  delta = first ? delta / DAMP : delta / 2;
  delta += delta / points;
  int64_t k = 0;
  while (delta > ((BASE - TMIN) * TMAX) / 2) {
    delta /= BASE - TMIN;
    k += BASE;
  }
  return k + ((BASE - TMIN + 1) * delta) / (delta + SKEW);
}

void appendVariableInteger(std::u16string& out, int64_t q, int64_t bias) {
  for (int64_t k = BASE;; k += BASE) {
    const int64_t t = k <= bias ? TMIN : k >= bias + TMAX ? TMAX : k - bias;
    if (q < t) break;
    out += encodeDigit(t + (q - t) % (BASE - t));
    q = (q - t) / (BASE - t);
  }
  out += encodeDigit(q);
}

// Counts, over input positions, which positions hold code points already
// passed (below the current n); counts the marked positions before a position.
class PositionCounts {
 public:
  explicit PositionCounts(size_t size) : tree_(size + 1, 0) {}
  void mark(size_t position) {
    for (size_t i = position + 1; i < tree_.size(); i += i & -i) ++tree_[i];
  }
  int64_t before(size_t position) const {
    int64_t count = 0;
    for (size_t i = position; i > 0; i -= i & -i) count += tree_[i];
    return count;
  }

 private:
  std::vector<uint32_t> tree_;
};

}  // namespace

// RFC 3492's encoder with the library's results and failures, in n log n: the
// non-basic positions are visited ordered by code point and then position (the
// order in which the RFC's scans reach them), and a tree over positions counts
// the code points below n that precede each. The overflow test sits where the
// RFC has it, once per distinct code point.
TwinResult escapeToPunyCode(std::u16string_view text, std::u16string_view, std::u16string_view) {
  std::vector<char32_t> input;
  input.reserve(text.size());
  forEachCodePoint(text, [&input](char32_t codePoint) { input.push_back(codePoint); });

  std::u16string out;
  PositionCounts below(input.size());
  std::vector<uint64_t> order;  // code point << 32 | position, of the non-basic ones
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i] < INITIAL_N) {
      out += static_cast<char16_t>(input[i]);
      below.mark(i);
    } else {
      order.push_back(uint64_t{input[i]} << 32 | i);
    }
  }
  std::sort(order.begin(), order.end());
  const int64_t length = static_cast<int64_t>(input.size());
  const int64_t basicCount = length - static_cast<int64_t>(order.size());
  int64_t h = basicCount;
  if (basicCount > 0) out += u'-';

  int64_t n = INITIAL_N;
  int64_t delta = 0;
  int64_t bias = INITIAL_BIAS;
  size_t next = 0;
  while (h < length) {
    const int64_t m = static_cast<int64_t>(order[next] >> 32);
    if (m - n > floorDivide(MAXINT - delta, h + 1)) return TwinFormTooShort{};
    delta += (m - n) * (h + 1);
    n = m;
    const int64_t passed = h;
    int64_t counted = 0;  // code points below n before the previous occurrence of n
    const size_t first = next;
    for (; next < order.size() && static_cast<int64_t>(order[next] >> 32) == n; ++next) {
      const int64_t preceding = below.before(order[next] & 0xFFFFFFFF);
      delta += preceding - counted;
      counted = preceding;
      appendVariableInteger(out, delta, bias);
      bias = adapt(delta, h + 1, h == basicCount);
      delta = 0;
      ++h;
    }
    delta += passed - counted;
    for (size_t j = first; j < next; ++j) below.mark(order[j] & 0xFFFFFFFF);
    ++delta;
    ++n;
  }
  return out;
}

}  // namespace varnelo::twin
