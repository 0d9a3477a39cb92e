#pragma once
#include <QRect>

namespace varnelo {

class MainWindow;

// Sizes and places the window for an available area (in logical pixels):
// the full size where it fits, else fields, labels, link box and text
// scaled together to the largest size that fits; centred, and fixed in size.
void fitWindow(MainWindow& window, const QRect& available);
// The same for the primary screen's available area (without the task bar).
void fitWindowToScreen(MainWindow& window);

}  // namespace varnelo
