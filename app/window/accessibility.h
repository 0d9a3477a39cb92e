#pragma once
#include <QString>
#include <array>

#include "registry/field_registry.h"

class QLabel;
class QWidget;

namespace varnelo {

class FieldEdit;
class LinkBox;

// What assistive technology (and the keyboard alone) needs of the window.
//
// Every field is named after its number and what it holds ("9 Base64"), is
// described by its explanation as plain text, is labelled by its label (the
// label's buddy), and tells screen readers that it is multi-line and, while
// it waits for its result, read-only and busy. The link box is a status bar
// whose name is what it says, with a press action while it offers a hint.
// Tab goes through the fields column by column, top to bottom, as the window
// shows them, then to the hint when there is one; F1 and Shift+F1 show the
// focused field's explanation, as hovering the field or its label does, in
// a popup named and described as the field is.
struct AccessibleWindow {
  QWidget* window = nullptr;
  std::array<FieldEdit*, FIELD_COUNT> fields{};
  std::array<QLabel*, FIELD_COUNT> labels{};
  LinkBox* linkBox = nullptr;
};
void makeAccessible(const AccessibleWindow& parts);

// Tells assistive technology that a field started or stopped waiting.
void reportWaiting(FieldEdit* field);

// A field's description: its explanation, and why it is empty where it is
// left empty (`why`, or nothing).
void describeField(FieldEdit* field, const ConversionField& row, const QString& why);

// The fields in the order Tab visits them: by column, then from the top.
std::array<int, FIELD_COUNT> tabOrder();

}  // namespace varnelo
