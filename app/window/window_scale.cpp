/*
 * Works out the window's scale factor and centred position, and scales registry rectangles and
 * lengths by rounding edges down. fitWindow uses placeWindow's client size and scales the fields
 * with the same scaled function, so they stay within that client area.
 */
#include "app/window/window_scale.h"

#include <algorithm>
#include <cmath>

namespace varnelo {
namespace {

// Rounds down, but not below a whole number the product misses only by
// floating-point error (1237 * (1221.0 / 1237) is 1221).
int scaledEdge(int edge, double factor) { return static_cast<int>(std::floor(edge * factor + 1e-6)); }

}  // namespace

WindowPlacement placeWindow(const Geometry& available, const FrameMargins& frame, int width, int height) {
  // The tighter of the two ratios of room to size: a 1000 by 800 client on a 900 by 700 area with
  // ESTIMATED_FRAME gives min(884/1000, 652/800), about 0.815.
  const double room = std::min(static_cast<double>(available.width - frame.left - frame.right) / width,
                               static_cast<double>(available.height - frame.top - frame.bottom) / height);
  // Never above full size, never below SMALLEST_FACTOR, even when the frame alone exceeds the
  // area.
  const double factor = std::clamp(room, SMALLEST_FACTOR, 1.0);
  const Geometry client = scaled({0, 0, width, height}, factor);
  const int outerWidth = client.width + frame.left + frame.right;
  const int outerHeight = client.height + frame.top + frame.bottom;
  // Half the room left over on each side; max(0) keeps the top left on the area when even the
  // smallest window overflows it.
  return {factor, client.width, client.height, available.x + std::max(0, (available.width - outerWidth) / 2),
          available.y + std::max(0, (available.height - outerHeight) / 2)};
}

Geometry scaled(const Geometry& rectangle, double factor) {
  const int left = scaledEdge(rectangle.x, factor), top = scaledEdge(rectangle.y, factor);
  // The width is the scaled right edge minus the scaled left: at 0.5, x 10 width 10 gives 5 to 10,
  // so a neighbour at x 20 still starts at 10.
  return {left, top, scaledEdge(rectangle.x + rectangle.width, factor) - left,
          scaledEdge(rectangle.y + rectangle.height, factor) - top};
}

// At least 1, so a small factor never gives a font a zero pixel size.
int scaledLength(int length, double factor) { return std::max(1, scaledEdge(length, factor)); }

}  // namespace varnelo
