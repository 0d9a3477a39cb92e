#pragma once
#include <array>
#include <memory>

#include "registry/field_registry.h"
#include "app/rules/field_window.h"

namespace varnelo {

// A window without a screen: the fields are byte strings in memory. The
// command-line tool and headless tests run the event rules against it.
class MemoryWindow : public FieldWindow, public FieldActivity {
 public:
  MemoryWindow();
  void connect(FieldEvents& events) { events_ = &events; }

  FieldText getFieldText(int field) override { return text(field); }
  void setFieldText(int field, const FieldText& text) override;
  // Keeps the rules' own copy of a form, as the Qt window does.
  void setSharedFieldText(int field, std::shared_ptr<const FieldText> text) override;
  // A field's text, without a copy.
  const FieldText& text(int field) const { return *texts_.at(field - 1); }
  bool fieldHasFocus(int field) override { return field == focus_; }
  void setWindowTitle(const FieldText& title) override { title_ = title; }

  // Which fields wait for their text, when the rules show it here.
  void showPending(int field, bool pending) override { waiting_.at(field - 1) = pending; }
  // The account of the decode that wrote field 1 last, as a window's strip
  // would tell it, and its field.
  void showDecodeAccount(int field, const DecodeAccount& account) override {
    accountField_ = field;
    account_ = account;
  }
  int accountField() const { return accountField_; }
  const DecodeAccount& account() const { return account_; }

  // What a person does: put the focus somewhere, change a field's text.
  void focus(int field) { focus_ = field; }
  // A user's change raises text-changed just as a write does; a field that
  // waits for its text takes none (false).
  bool userEdits(int field, const FieldText& text) {
    if (waiting_.at(field - 1)) return false;
    setFieldText(field, text);
    return true;
  }

  const FieldText& title() const { return title_; }

 private:
  std::array<std::shared_ptr<const FieldText>, FIELD_COUNT> texts_;
  std::array<bool, FIELD_COUNT> waiting_{};
  FieldText title_ = INITIAL_CAPTION;
  int focus_ = 0;
  int accountField_ = 0;
  DecodeAccount account_;
  FieldEvents* events_ = nullptr;
};

}  // namespace varnelo
