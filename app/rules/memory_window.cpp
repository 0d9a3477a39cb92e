/*
 * Keeps each field as a shared byte string: all empty at first, except field 1, which gets the
 * initial text. Every write then raises text-changed, as the FieldWindow contract asks.
 */
#include "app/rules/memory_window.h"

namespace varnelo {

MemoryWindow::MemoryWindow() {
  // One empty string is shared by every field until that field is written.
  const auto empty = std::make_shared<const FieldText>();
  texts_.fill(empty);
  texts_[PLAIN_TEXT_FIELD - 1] = std::make_shared<const FieldText>(INITIAL_PLAIN_TEXT);
}

void MemoryWindow::setFieldText(int field, const FieldText& text) {
  setSharedFieldText(field, std::make_shared<const FieldText>(text));
}

void MemoryWindow::setSharedFieldText(int field, std::shared_ptr<const FieldText> text) {
  texts_.at(field - 1) = std::move(text);
  // Before connect, writes change the text but raise no event.
  if (events_) events_->onTextChanged(field);
}

}  // namespace varnelo
