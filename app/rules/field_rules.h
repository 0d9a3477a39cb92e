#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "refresh/conversion_runner.h"
#include "refresh/field_forms.h"
#include "refresh/spliced_form.h"
#include "registry/field_registry.h"
#include "app/rules/field_window.h"

namespace varnelo {

// The event rules that keep every converter field an encoding of field 1.
//
// Conversions go through a runner: the inline one makes every event finish
// its work before it returns; a worker pool lets them run beside the window,
// and then newer work wins: a field's result is written only if nothing has
// superseded its conversion since it started (a newer refresh of the field, a
// user's edit of it), and a key released in a field the user has not edited
// while it still waits for its form decodes nothing (it shows an older text).
// Once the work has settled, every field holds what the synchronous rules
// give for fields whose decode gives back the text they were encoded from.
// Nothing is worked out twice: a field that shows, or is about to show, the
// form of field 1's current text is left alone.
class FieldRules : public FieldEvents {
 public:
  explicit FieldRules(FieldWindow& window, ConversionRunner& runner = inlineRunner());
  // Shows which fields wait for a result; optional.
  void showActivityIn(FieldActivity& activity) { activity_ = &activity; }

  void onWindowCreated() override;
  void onKeyReleased(int field) override;
  void onTextChanged(int field) override;
  // Writes text into field 1 over any decode on its way, and refreshes every
  // converter field from it.
  void onPlainTextChosen(const FieldText& text) override;

  // Recomputes fields 2 to 18 from field 1, skipping the field that key names
  // and the fields that already hold (or are about to) field 1's form.
  void refreshFieldsExcept(const SourceKey& key);
  void refreshFieldsExcept(const SourceKey& key, std::shared_ptr<const ConversionInput> plain);
  void onPlainTextChanged();

  const SourceKey& currentSource() const { return currentSource_; }

  // Whether a field's text is older than what it will show: a converter
  // field waiting for its form, or, while a decode is on its way, every field
  // but the one decoded and those the user changed since it started. Such a
  // field decodes nothing; a window shows it waiting and takes no edit of it.
  bool waits(int field) const;

  // The form of field 1's text that a converter field shows, as converted:
  // for a wrapping field, the wrapped field's form. None while the field
  // waits, or shows the user's own text.
  std::shared_ptr<const SplicedForm> shownForm(int field) const;
  // The decode of a field's text when it is the text decoded last; none otherwise.
  const FieldText* decodeOf(int field, std::string_view text) const {
    return lastDecode_.field == field && lastDecode_.input == text ? &lastDecode_.result : nullptr;
  }
  // What the last decode left out of its field's text or replaced (empty
  // when it took everything, or before any decode), and its field (0 for none).
  const DecodeAccount& lastDecodeAccount() const { return lastDecode_.account; }
  int lastDecodedField() const { return lastDecode_.field; }

 private:
  static ConversionRunner& inlineRunner();

  struct FieldState {
    // Field 1's text whose form the field holds or is about to; none after a user's edit.
    std::shared_ptr<const ConversionInput> basis;
    // The stop flag of the conversion that will write the field; none when none runs.
    std::shared_ptr<StopFlag> pending;
    // When the user last changed the field, in the rules' count of changes,
    // and when its text was last written by the rules or taken to decode:
    // a key released in a field the user has not changed since decodes nothing.
    unsigned long long changedAt = 0;
    unsigned long long settledAt = 0;
  };
  struct Decode {
    int field = 0;
    FieldText input;
    FieldText result;
    DecodeAccount account;
  };

  // One conversion of a refresh: its form is written, or the form wrapped
  // around it, into each of fields, unless stop is set first.
  struct Encode {
    int converting;
    std::vector<int> fields;
    std::shared_ptr<StopFlag> stop;
  };
  void deliverFirstScreen(const Encode& encode, const ConversionInput& plain, const FieldText& beginning);
  void deliverEncode(const Encode& encode, const std::shared_ptr<const SplicedForm>& form,
                     std::optional<CallFailure> failure);
  void startDecode(int field);
  void deliverDecode();
  void forget(int field);
  void setPending(int field, std::shared_ptr<StopFlag> stop);
  void setPendingDecode(std::shared_ptr<StopFlag> stop, int field = 0);
  // Tells the window which fields wait now.
  void showWaiting();

  FieldWindow& window_;
  ConversionRunner& runner_;
  FieldForms forms_;
  FieldActivity* activity_ = nullptr;
  SourceKey currentSource_;
  std::array<FieldState, FIELD_COUNT + 1> fields_;  // by field number
  std::shared_ptr<StopFlag> pendingDecode_;
  int decoding_ = 0;                      // the field whose decode is on its way
  unsigned long long decodeStartedAt_ = 0;
  unsigned long long changes_ = 0;        // the user's changes so far
  std::array<bool, FIELD_COUNT + 1> shownWaiting_{};
  Decode lastDecode_;
  std::shared_ptr<const ConversionInput> refreshedFrom_;  // field 1's text the last refresh made the forms of
  bool refreshAfterDecode_ = false;  // a key came up in field 1 while the decode was on its way
  int writing_ = 0;                  // the field the rules are writing now
};

}  // namespace varnelo
