#pragma once
#include <memory>
#include <optional>

#include "codec_host/codec_host.h"
#include "decode_account/decode_account.h"

#include "native/field_text.h"

namespace varnelo {

// What the event rules may do to a window: four operations, nothing else.
class FieldWindow {
 public:
  virtual ~FieldWindow() = default;
  virtual FieldText getFieldText(int field) = 0;
  // Replaces the text, then raises the field's text-changed event once,
  // synchronously, whether or not the text changed.
  virtual void setFieldText(int field, const FieldText& text) = 0;
  // setFieldText for a text the caller holds on to as well: a window may keep
  // it instead of a copy, so that a long form is held once.
  virtual void setSharedFieldText(int field, std::shared_ptr<const FieldText> text) { setFieldText(field, *text); }
  virtual bool fieldHasFocus(int field) = 0;
  virtual void setWindowTitle(const FieldText& title) = 0;
};

// What a window may show of the work behind it: a field whose new text is
// still being worked out (the rules' own business, not the four operations).
class FieldActivity {
 public:
  virtual ~FieldActivity() = default;
  virtual void showPending(int field, bool pending) = 0;
  // Why a field was left empty (its form cannot hold the text, say); none
  // once it shows a form.
  virtual void showFailure(int /*field*/, std::optional<CallFailure> /*failure*/) {}
  // What the decode of a field, just written into field 1, left out of the
  // field's text or replaced; an empty account when it took everything.
  virtual void showDecodeAccount(int /*field*/, const DecodeAccount& /*account*/) {}
};

// The events a window raises.
class FieldEvents {
 public:
  virtual ~FieldEvents() = default;
  virtual void onWindowCreated() = 0;
  // A key came up while the field had the keyboard focus.
  virtual void onKeyReleased(int field) = 0;
  // The user changed the field's text, or setFieldText wrote it.
  virtual void onTextChanged(int field) = 0;
  // The user chose a new text for field 1 (its text with every layer of
  // encoding undone): the rules write it there as they write a decode's result.
  virtual void onPlainTextChosen(const FieldText& text) = 0;
};

}  // namespace varnelo
