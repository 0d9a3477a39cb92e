/*
 * Applies placeWindow's result to the window: it fixes the client size, scales the window's font,
 * and places and sizes each registry field's edit, its label and the link box at the same factor
 * before moving the frame. It needs the window to have an edit for every registry row and a link
 * box; labels are looked up by object name.
 */
#include "app/window/window_fit.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "app/window/field_edit.h"
#include "app/window/main_window.h"
#include "app/window/window_scale.h"

namespace varnelo {
namespace {

// Field for field.
QRect rectOf(const Geometry& geometry) { return {geometry.x, geometry.y, geometry.width, geometry.height}; }

// Only the pixel size changes, scaled and at least 1; the family and style stay.
void setPixelSize(QWidget& widget, int length, double factor) {
  QFont font = widget.font();
  font.setPixelSize(scaledLength(length, factor));
  widget.setFont(font);
}

}  // namespace

void fitWindow(MainWindow& window, const QRect& available) {
  const WindowPlacement placement =
      placeWindow({available.x(), available.y(), available.width(), available.height()}, ESTIMATED_FRAME,
                  CLIENT_WIDTH, CLIENT_HEIGHT);
  const double factor = placement.factor;
  window.setFixedSize(placement.width, placement.height);

  // The labels take the window's font: the application's, scaled.
  QFont labelFont = QApplication::font();
  // A font set in points reports a pixel size of -1; its point size is scaled instead, unrounded.
  if (labelFont.pixelSize() > 0)
    labelFont.setPixelSize(scaledLength(labelFont.pixelSize(), factor));
  else
    labelFont.setPointSizeF(labelFont.pointSizeF() * factor);
  window.setFont(labelFont);

  for (const ConversionField& row : FIELD_REGISTRY) {
    FieldEdit* edit = window.field(row.number);
    edit->setGeometry(rectOf(scaled(row.geometry, factor)));
    setPixelSize(*edit, FIELD_FONT_PIXELS, factor);
    // A row whose label object is not found keeps its label where it was.
    if (auto* label = window.findChild<QLabel*>(QString::fromUtf8(row.labelControl)))
      label->setGeometry(rectOf(scaled(row.labelGeometry, factor)));
  }
  window.linkBox()->setGeometry(rectOf(scaled(LINK_BOX_GEOMETRY, factor)));
  setPixelSize(*window.linkBox(), FIELD_FONT_PIXELS, factor);

  // A window's position is its frame's top left corner.
  window.move(placement.x, placement.y);
}

void fitWindowToScreen(MainWindow& window) {
  // Without a primary screen the window is left unsized and unplaced.
  if (QScreen* screen = QGuiApplication::primaryScreen()) fitWindow(window, screen->availableGeometry());
}

}  // namespace varnelo
