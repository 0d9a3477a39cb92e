#pragma once
#include <QRgb>

namespace varnelo {

// The window's colours. Text stands out from what is behind it at 4.5:1 or
// more, and a mark, a selection or the focus frame from what is around it at
// 3:1 or more
// (WCAG 2's contrast ratios, checked by the window tests).
inline constexpr QRgb FIELD_BACKGROUND = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb FIELD_TEXT = qRgb(0x00, 0x00, 0x00);
// A waiting field's text, which is also italic: 5.7:1 on the background.
inline constexpr QRgb WAITING_TEXT = qRgb(0x66, 0x66, 0x66);
// A mark, in orange, as the selection is blue: 3.3:1 against the background,
// the text on it 6.4:1.
inline constexpr QRgb MARK = qRgb(0xD0, 0x78, 0x00);
// The focused field's selection: 5.9:1 against the background and for its text.
inline constexpr QRgb SELECTION = qRgb(0x1E, 0x64, 0xB4);
inline constexpr QRgb SELECTED_TEXT = qRgb(0xFF, 0xFF, 0xFF);
// The frame around the field with the keyboard focus, FOCUS_FRAME_WIDTH
// pixels wide just outside it: 5.9:1 against the field's background and
// 5.2:1 against the window's and the labels'.
inline constexpr QRgb FOCUS_FRAME = qRgb(0x1E, 0x64, 0xB4);
inline constexpr int FOCUS_FRAME_WIDTH = 2;
inline constexpr QRgb LABEL_BACKGROUND = qRgb(0xF0, 0xF0, 0xF0);
inline constexpr QRgb LABEL_TEXT = qRgb(0x00, 0x00, 0x00);

}  // namespace varnelo
