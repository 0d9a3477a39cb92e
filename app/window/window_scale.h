#pragma once
#include "registry/field_registry.h"

namespace varnelo {

// The window frame's width on each side of the client area.
struct FrameMargins {
  int left, top, right, bottom;
};

// The frame assumed before the window is shown (an X11 window manager adds
// its frame only then): a title bar and borders as wide as those of the
// common desktops (Windows at any scale, GNOME, KDE, Xfce) or wider.
inline constexpr FrameMargins ESTIMATED_FRAME{8, 40, 8, 8};

// Below a quarter of the full size text cannot be read: a window on a
// smaller area stays at a quarter, with its top left on the area.
inline constexpr double SMALLEST_FACTOR = 0.25;

// Where and how large the window opens.
struct WindowPlacement {
  double factor;      // the registry's sizes times this: 1 where the full size fits
  int width, height;  // the client area
  int x, y;           // the frame's top left corner
};

// The window of the full client size on an available area (in the
// screen's logical pixels): the full size where it fits with its frame,
// else the largest that fits; centred, and never left of or above the area.
WindowPlacement placeWindow(const Geometry& available, const FrameMargins& frame, int width, int height);

// A rectangle of the registry at factor: its edges are scaled and rounded down,
// so that neighbours stay neighbours and all lies inside the scaled client area.
Geometry scaled(const Geometry& rectangle, double factor);
// A length at factor, rounded down (a font's pixel size: text
// never grows past the box it was made for), at least 1.
int scaledLength(int length, double factor);

}  // namespace varnelo
