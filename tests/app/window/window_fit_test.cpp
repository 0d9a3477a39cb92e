/*
 * Checks that fitWindow shrinks the main window, its fields, its labels and their fonts by one
 * factor on a small screen area, and restores the exact full-size layout and fonts on a large one.
 * It also checks that the window's colours meet WCAG contrast floors, read off the live widgets.
 * The expected factor is recomputed through placeWindow on the same area, so these checks follow
 * window_scale instead of fixing a factor of their own. The colour tests go through luminance and
 * contrast. The focus test samples pixels from a grab of the shown window, and the waiting-look
 * tests depend on showPending changing a field's look only after a delay.
 */
#include "app/window/window_fit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <array>
#include <cmath>
#include <string>

#include "app/window/field_edit.h"
#include "app/window/main_window.h"
#include "app/window/selection_marker.h"
#include "app/window/window_scale.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

// Turns a Geometry into a QRect so that registry rectangles can be compared with
// QWidget::geometry() directly; both take x, y, width and height in that order.
QRect rectOf(const Geometry& geometry) { return {geometry.x, geometry.y, geometry.width, geometry.height}; }

// Every control that must show, with its name for a failure.
std::vector<std::pair<std::string, QWidget*>> controls(MainWindow& window) {
  // The link box comes first, then each registry row's field and its label, the label found by
  // object name. findChild gives null when no child has that name, and the caller reports that by
  // this name instead of crashing.
  std::vector<std::pair<std::string, QWidget*>> all{{"link box", window.linkBox()}};
  for (const ConversionField& row : FIELD_REGISTRY) {
    all.emplace_back("field " + std::to_string(row.number), window.field(row.number));
    all.emplace_back("label of field " + std::to_string(row.number),
                     window.findChild<QLabel*>(QString::fromUtf8(row.labelControl)));
  }
  return all;
}

TEST(WindowFit, ScalesFieldsLabelsAndTextTogetherOnASmallAreaAndKeepsTheFullSizeOnALargeOne) {
  MainWindow window;
  const QFont labelFont = window.findChild<QLabel*>("标签1")->font();
  // 1366 x 768 at a scale of 2, less a task bar.
  const QRect small(0, 0, 683, 336);
  // 683 x 336 is too small for the full client area, so fitWindow must scale; 551 x 288 matches
  // the 1366 x 768 at 2 row of the scale table.
  fitWindow(window, small);
  EXPECT_EQ(window.size(), QSize(551, 288));
  // Equal minimum and maximum sizes fix the window at the fitted size.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_TRUE(small.contains(QRect(window.pos(), window.size())));
  for (const auto& [name, control] : controls(window)) {
    ASSERT_NE(control, nullptr) << name;
    // window.rect() starts at 0,0, the same origin as a child's geometry, so each control must lie
    // wholly within the client area.
    EXPECT_TRUE(window.rect().contains(control->geometry())) << name;
  }
  // The factor comes from placeWindow with the same area and frame estimate, so field 9 must sit
  // exactly at its registry rectangle scaled and floored by scaled().
  const double factor = placeWindow({0, 0, 683, 336}, ESTIMATED_FRAME, CLIENT_WIDTH, CLIENT_HEIGHT).factor;
  EXPECT_EQ(window.field(9)->geometry(), rectOf(scaled(fieldRow(9).geometry, factor)));
  // 5 is the registry font size scaled by this factor, as in the scale table's row for this area;
  // the link box uses the same size.
  EXPECT_EQ(window.field(9)->font().pixelSize(), 5);
  EXPECT_EQ(window.linkBox()->font().pixelSize(), 5);
  const QFont smallLabel = window.findChild<QLabel*>("标签1")->font();
  // A font set in points reports a pixel size of -1, so the check follows whichever unit the label
  // font uses: pixels go through scaledLength, and points are multiplied by the factor and
  // compared within 0.01.
  if (labelFont.pixelSize() > 0)
    EXPECT_EQ(smallLabel.pixelSize(), scaledLength(labelFont.pixelSize(), factor));
  else
    EXPECT_NEAR(smallLabel.pointSizeF(), labelFont.pointSizeF() * factor, 0.01);

  // Fitting again to a large area must undo the shrink, not scale the already shrunken layout.
  fitWindow(window, QRect(0, 0, 1600, 900));
  EXPECT_EQ(window.size(), QSize(CLIENT_WIDTH, CLIENT_HEIGHT));
  // The position is centred with the frame counted: 16 pixels of width and 48 of height come off
  // the spare room before it is halved.
  EXPECT_EQ(window.pos(), QPoint((1600 - CLIENT_WIDTH - 16) / 2, (900 - CLIENT_HEIGHT - 48) / 2));
  for (const ConversionField& row : FIELD_REGISTRY) {
    // Each field returns to its exact registry rectangle and font size, not to a value rounded
    // back from the small layout.
    EXPECT_EQ(window.field(row.number)->geometry(), rectOf(row.geometry));
    EXPECT_EQ(window.field(row.number)->font().pixelSize(), FIELD_FONT_PIXELS);
  }
  EXPECT_EQ(window.linkBox()->geometry(), rectOf(LINK_BOX_GEOMETRY));
  // The whole label font, not only its size, must equal what it was before any fit.
  EXPECT_EQ(window.findChild<QLabel*>("标签1")->font(), labelFont);
}

// WCAG 2's relative luminance of an sRGB colour.
double luminance(const QColor& colour) {
  // Each 0-255 channel is normalised, then linearised on the straight segment below 0.04045 and on
  // the 2.4 power curve above it, so 0 maps to 0 and 255 to 1.
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so white has luminance 1 and black 0.
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// Lighter over darker, each plus 0.05, so the order of the arguments does not matter and the ratio
// runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Anchors the formula on fixed ratios. 0x767676 on white, at 4.54, sits just above the 4.5 text
// floor, and 0x999999, at 2.85, falls below even 3.
TEST(WindowColours, ContrastRatiosOfTheKnownColours) {
  EXPECT_NEAR(contrast(Qt::black, Qt::white), 21, 1e-9);
  EXPECT_NEAR(contrast(QColor(0x99, 0x99, 0x99), Qt::white), 2.85, 0.005);
  EXPECT_NEAR(contrast(QColor(0xFF, 0xE3, 0x8C), Qt::white), 1.26, 0.005);
  EXPECT_NEAR(contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.005);
}

// Text at 4.5:1 or more against what is behind it; a mark or a selection at
// 3:1 or more against the field it is in. Read off the widgets, as shown.
TEST(WindowColours, TextReadsAndMarksAndSelectionsStandOut) {
  // The waiting look appears only after a delay, so the test waits until field 2 turns italic
  // before reading its palette; field 1 is left alone and gives the ready palette.
  MainWindow window;
  window.showPending(2, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.field(2)->font().italic(); }));
  const QPalette ready = window.field(1)->palette(), waiting = window.field(2)->palette();
  const QPalette label = window.findChild<QLabel*>("标签1")->palette();
  // Marks are drawn in SelectionMarker's colour, so both text on a mark and a mark on the field
  // are checked against it.
  const QColor base = ready.color(QPalette::Base), mark = SelectionMarker::markColour();
  // One colour pair and its floor: 4.5 for text against its background, 3 for a mark or a
  // selection against the field.
  struct Pair {
    const char* what;
    QColor front, back;
    double least;
  } pairs[] = {
      {"text", ready.color(QPalette::Text), base, 4.5},
      {"waiting text", waiting.color(QPalette::Text), waiting.color(QPalette::Base), 4.5},
      {"text on a mark", ready.color(QPalette::Text), mark, 4.5},
      {"a mark", mark, base, 3},
      {"selected text", ready.color(QPalette::Active, QPalette::HighlightedText),
       ready.color(QPalette::Active, QPalette::Highlight), 4.5},
      {"a selection", ready.color(QPalette::Active, QPalette::Highlight), base, 3},
      {"a label", label.color(QPalette::WindowText), label.color(QPalette::Window), 4.5},
  };
  // Each failure carries the pair's name, so one loop can report which pair fell short.
  for (const Pair& pair : pairs) EXPECT_GE(contrast(pair.front, pair.back), pair.least) << pair.what;
}

// The field with the focus shows a frame, as drawn, that stands out at 3:1
// from the field inside it and from the window and labels around it; the
// other fields show none.
TEST(WindowColours, TheFocusedFieldAloneShowsAFrameThatStandsOut) {
  MainWindow window;
  // Showing and activating the window lets setFocus take effect and lets the grab show what is
  // actually drawn.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Processes pending events first so that repaints land, then grabs the window. It samples just
  // outside the left and bottom edges and two pixels outside the top and right; QRect's right()
  // and bottom() already name the last pixel inside.
  const auto frameBeside = [&window](int field) {
    QCoreApplication::processEvents();
    const QImage shown = window.grab().toImage();
    const QRect edges = window.field(field)->geometry();
    return std::array{shown.pixelColor(edges.left() - 1, edges.center().y()),
                      shown.pixelColor(edges.center().x(), edges.top() - 2),
                      shown.pixelColor(edges.right() + 2, edges.center().y()),
                      shown.pixelColor(edges.center().x(), edges.bottom() + 1)};
  };
  const QColor around = window.palette().color(QPalette::Window);
  // The frame must stand out from each colour it can touch: the window behind it, the field's own
  // base inside it and a label's background.
  const QColor inside = window.field(5)->palette().color(QPalette::Base);
  const QColor label = window.findChild<QLabel*>("标签1")->palette().color(QPalette::Window);
  window.field(5)->setFocus();
  for (const QColor& frame : frameBeside(5)) {
    EXPECT_GE(contrast(frame, around), 3) << frame.name().toStdString();
    EXPECT_GE(contrast(frame, inside), 3) << frame.name().toStdString();
    EXPECT_GE(contrast(frame, label), 3) << frame.name().toStdString();
  }
  // A field without focus shows the plain window colour at every sampled point, so no frame is
  // drawn around it.
  for (const QColor& beside : frameBeside(7)) EXPECT_EQ(beside, around);

  // Moving the focus moves the frame: field 5 is left bare and field 7 gains one.
  window.field(7)->setFocus();
  for (const QColor& beside : frameBeside(5)) EXPECT_EQ(beside, around);
  for (const QColor& frame : frameBeside(7)) EXPECT_GE(contrast(frame, around), 3);
}

TEST(WindowColours, AFieldWaitingAMomentIsItalicAsWellAsGreyAndIsUprightAgainOnceReady) {
  MainWindow window;
  const QColor readyText = window.field(2)->palette().color(QPalette::Text);
  EXPECT_FALSE(window.field(2)->font().italic());
  // A result that lands within a moment leaves the look alone.
  window.showPending(2, true);
  // Right after showPending the look is unchanged; italics and grey wait for a delay.
  EXPECT_FALSE(window.field(2)->font().italic());
  EXPECT_EQ(window.field(2)->palette().color(QPalette::Text), readyText);
  window.showPending(2, false);
  // Waiting 200 ms after clearing shows that the delayed change was cancelled, not merely
  // postponed.
  QTest::qWait(200);
  EXPECT_FALSE(window.field(2)->font().italic());
  // A longer wait shows.
  window.showPending(2, true);
  // The field turns read-only the moment it is pending, before its look changes.
  EXPECT_TRUE(window.field(2)->isReadOnly());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.field(2)->font().italic(); }));
  EXPECT_NE(window.field(2)->palette().color(QPalette::Text), readyText);
  // Italics change the style only; the pixel size stays at the registry size.
  EXPECT_EQ(window.field(2)->font().pixelSize(), FIELD_FONT_PIXELS);
  window.showPending(2, false);
  // Clearing restores the ready look at once, without waiting for any delay.
  EXPECT_FALSE(window.field(2)->font().italic());
  EXPECT_EQ(window.field(2)->palette().color(QPalette::Text), readyText);
}

}  // namespace
}  // namespace varnelo
