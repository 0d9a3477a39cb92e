/*
 * Checks the geometry behind window fitting: placeWindow picks a factor and a frame position for
 * an available area, scaled floors a rectangle's edges by that factor, and scaledLength scales a
 * font size. A table of screens and display scales gives the expected client size and font for
 * each. Every row also checks that the frame fits, that a slightly larger factor would not, and
 * that scaling keeps each layout rectangle inside the client area without creating or removing
 * overlaps. Separate tests cover areas that do not start at the origin, areas too small for any
 * window, and the rounding rule itself.
 */
#include "app/window/window_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/table_test.h"

namespace varnelo {
namespace {

// Every rectangle the window places, at full size.
std::vector<Geometry> fullSizeRectangles() {
  // The link box plus each registry row's field and label: everything whose scaled rectangle must
  // stay inside the client area.
  std::vector<Geometry> rectangles{LINK_BOX_GEOMETRY};
  for (const ConversionField& row : FIELD_REGISTRY) {
    rectangles.push_back(row.geometry);
    rectangles.push_back(row.labelGeometry);
  }
  return rectangles;
}

// Right and bottom edges are x + width and y + height, compared inclusively, so a rectangle equal
// to its container counts as inside.
bool inside(const Geometry& inner, const Geometry& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rectangles that only share an edge, such as x 0 to 3 and 3 to 6, do not
// overlap.
bool overlap(const Geometry& a, const Geometry& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The placement's x and y are the frame's top-left corner, so the outer rectangle is the client
// size grown by all four margins.
Geometry outerFrame(const WindowPlacement& placement, const FrameMargins& frame) {
  return {placement.x, placement.y, placement.width + frame.left + frame.right,
          placement.height + frame.top + frame.bottom};
}

// A screen of so many device pixels at a scale, with a task bar of 48
// logical pixels (Windows 11's at any scale) along its bottom.
struct ScreenCase {
  std::string name;
  // In device pixels; availableArea divides them by scale to get logical pixels.
  int screenWidth, screenHeight;
  double scale;
  int width, height;  // the client area expected
  int fontPixels;     // the fields' font expected
};

// Device pixels are divided by the scale and truncated to whole logical pixels, then the 48-pixel
// task bar comes off the height: 1366 x 768 at 1.25 gives 1092 x 566.
Geometry availableArea(const ScreenCase& screen) {
  return {0, 0, static_cast<int>(screen.screenWidth / screen.scale),
          static_cast<int>(screen.screenHeight / screen.scale) - 48};
}

class WindowOnScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(WindowOnScreen, KeepsTheFullSizeWhereItFitsElseTheLargestThatFitsWithNothingCutOff) {
  const ScreenCase& screen = GetParam();
  const Geometry available = availableArea(screen);
  const WindowPlacement placement = placeWindow(available, ESTIMATED_FRAME, CLIENT_WIDTH, CLIENT_HEIGHT);
  EXPECT_EQ(placement.width, screen.width);
  EXPECT_EQ(placement.height, screen.height);
  // The whole frame, not only the client area, must fit inside the available area.
  EXPECT_TRUE(inside(outerFrame(placement, ESTIMATED_FRAME), available));

  const bool fullSizeFits = screen.width == CLIENT_WIDTH;
  // The factor is exactly 1 in those rows, and only those, where the full client width is kept.
  EXPECT_EQ(placement.factor == 1, fullSizeFits);
  if (!fullSizeFits) {
    // A little larger would not fit.
    const Geometry larger = scaled({0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}, placement.factor + 0.005);
    // WindowPlacement's fields are given in the order factor, width, height, x, y.
    EXPECT_FALSE(inside(outerFrame({placement.factor, larger.width, larger.height, placement.x, placement.y},
                                   ESTIMATED_FRAME),
                        available));
  }

  const Geometry client{0, 0, placement.width, placement.height};
  const std::vector<Geometry> rectangles = fullSizeRectangles();
  // Each scaled rectangle must stay inside the client area with a positive size, and it must
  // overlap each earlier rectangle exactly when the full-size pair overlaps. Flooring edges
  // therefore neither makes separate rectangles collide nor separates ones that overlapped.
  for (size_t i = 0; i < rectangles.size(); ++i) {
    const Geometry shown = scaled(rectangles[i], placement.factor);
    EXPECT_TRUE(inside(shown, client)) << "rectangle " << i;
    EXPECT_GT(shown.width, 0);
    EXPECT_GT(shown.height, 0);
    for (size_t j = 0; j < i; ++j)
      EXPECT_EQ(overlap(shown, scaled(rectangles[j], placement.factor)), overlap(rectangles[i], rectangles[j]))
          << "rectangles " << j << " and " << i;
  }
  EXPECT_EQ(scaledLength(FIELD_FONT_PIXELS, placement.factor), screen.fontPixels);
}

// Each row follows from its area. 1920 x 1080 at 1.5 gives 1280 x 672, and the height leaves 624
// for the client, so the factor is 624/646, the width 1237 * 624/646 floors to 1194 and the
// 12-pixel font to 11. At 1.25 the 1536 x 816 area takes the full 1237 x 646 at factor 1.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowOnScreen,
    testing::Values(ScreenCase{"s1366x768_at_1", 1366, 768, 1, 1237, 646, 12},
                    ScreenCase{"s1366x768_at_1_25", 1366, 768, 1.25, 991, 518, 9},
                    ScreenCase{"s1366x768_at_1_5", 1366, 768, 1.5, 796, 416, 7},
                    ScreenCase{"s1366x768_at_1_75", 1366, 768, 1.75, 654, 342, 6},
                    ScreenCase{"s1366x768_at_2", 1366, 768, 2, 551, 288, 5},
                    ScreenCase{"s1920x1080_at_1", 1920, 1080, 1, 1237, 646, 12},
                    ScreenCase{"s1920x1080_at_1_25", 1920, 1080, 1.25, 1237, 646, 12},
                    ScreenCase{"s1920x1080_at_1_5", 1920, 1080, 1.5, 1194, 624, 11},
                    ScreenCase{"s1920x1080_at_1_75", 1920, 1080, 1.75, 997, 521, 9},
                    ScreenCase{"s1920x1080_at_2", 1920, 1080, 2, 850, 444, 8}),
    RowName());

TEST(WindowPlacement, CentresTheFrameOnTheAvailableAreaWhereverThatLies) {
  // A top bar of 32 pixels on a 1600 x 900 screen.
  const WindowPlacement placement = placeWindow({0, 32, 1600, 868}, {8, 40, 8, 8}, CLIENT_WIDTH, CLIENT_HEIGHT);
  // With this frame the full window is 1253 x 694, which fits 1600 x 868. The factor stays 1 and
  // the spare room is halved from the area's own origin: x 173, y 32 + 87.
  EXPECT_EQ(placement.factor, 1);
  EXPECT_EQ(placement.x, (1600 - 1253) / 2);
  EXPECT_EQ(placement.y, 32 + (868 - 694) / 2);
  // A second screen right of the first, scaled to fit its height exactly.
  const WindowPlacement second = placeWindow({1600, 0, 1024, 371}, {8, 40, 8, 8}, CLIENT_WIDTH, CLIENT_HEIGHT);
  EXPECT_EQ(second.height + 48, 371);
  EXPECT_EQ(second.y, 0);
  EXPECT_EQ(second.x, 1600 + (1024 - second.width - 16) / 2);
}

// Nothing shrinks below SMALLEST_FACTOR, which gives a quarter of the full width. The window goes
// to the area's top-left even when it overflows, an empty area included.
TEST(WindowPlacement, StaysReadableOnAnAreaTooSmallForAnyWindowWithItsTopLeftOnTheArea) {
  for (const Geometry& area : {Geometry{10, 20, 200, 100}, Geometry{0, 0, 10, 10}, Geometry{0, 0, 0, 0}}) {
    const WindowPlacement placement = placeWindow(area, ESTIMATED_FRAME, CLIENT_WIDTH, CLIENT_HEIGHT);
    EXPECT_EQ(placement.factor, SMALLEST_FACTOR);
    EXPECT_EQ(placement.x, area.x);
    EXPECT_EQ(placement.y, area.y);
    EXPECT_EQ(placement.width, CLIENT_WIDTH / 4);
  }
}

TEST(WindowScale, RoundsEdgesDownSoThatNeighboursStayNeighbours) {
  EXPECT_EQ(scaled({839, 25, 392, 72}, 1).width, 392);
  // 0.5: the edges 839 and 1231 go to 419 and 615.
  const Geometry half = scaled({839, 25, 392, 72}, 0.5);
  EXPECT_EQ(half.x, 419);
  EXPECT_EQ(half.width, 615 - 419);
  // 25 and 97 halve to 12.5 and 48.5 and floor to 12 and 48, giving a height of 36.
  EXPECT_EQ(half.y, 12);
  EXPECT_EQ(half.height, 48 - 12);
  // Two rectangles that meet still meet.
  const Geometry left = scaled({0, 0, 3, 1}, 0.5), right = scaled({3, 0, 3, 1}, 0.5);
  // x 0 to 3 and 3 to 6 halve to 0 to 1 and 1 to 3: the shared edge at 1.5 floors to 1 on both
  // sides.
  EXPECT_EQ(left.x + left.width, right.x);
  // A factor that gives a whole number up to floating-point error gives that number.
  EXPECT_EQ(scaled({0, 0, 1237, 646}, 1221.0 / 1237).width, 1221);
  // 12 * 0.05 is 0.6, which would floor to 0; the length comes out as 1, so at this factor the
  // font does not vanish.
  EXPECT_EQ(scaledLength(12, 0.05), 1);
}

}  // namespace
}  // namespace varnelo
