#include "app/window/field_view.h"

#include <QMetaObject>
#include <QPalette>
#include <algorithm>
#include <utility>

#include "app/window/field_edit.h"
#include "app/window/window_colours.h"
#include "display/field_display.h"

namespace varnelo {
namespace {

// From this length on, a field's new text is written as an edit of the old.
constexpr size_t EDITED_IN_PLACE_FROM = 16 << 10;
// A longer text is shown a step of this many bytes per turn of the event
// loop, so that the window never stops answering for a long write and never
// holds the display text of tens of megabytes at once.
constexpr size_t SHOWN_PER_STEP = 1 << 20;

QString shownText(std::string_view text) {
  std::u16string shown = fieldTextToDisplay(FieldText(text));
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

FieldView::FieldView(int number, FieldEdit* edit) : QObject(edit), number_(number), edit_(edit) {
  QObject::connect(edit_, &QPlainTextEdit::textChanged, this, [this] { onContentsChanged(); });
  QObject::connect(edit_, &FieldEdit::keyReleased, this, [this] {
    editPosted_ = false;  // the key's release stands for the change it made
    emit edited(number_);
  });
}

void FieldView::onContentsChanged() {
  if (beingWritten_) return;
  // A change the window did not foresee: the rest still goes after what is shown.
  finishShowing();
  editedSinceRead_ = true;
  showsWrittenText_ = false;
  changing_ = true;
  emit changedByUser(number_);
  changing_ = false;
  // A change made by a key counts when the key comes up; any other counts
  // once, after it, when the event that made it is done.
  if (edit_->inKeyPress() || editPosted_) return;
  editPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!std::exchange(editPosted_, false)) return;
        emit edited(number_);
      },
      Qt::QueuedConnection);
}

FieldText FieldView::read() {
  if (editedSinceRead_) {
    // While the editor is still making the change, its document must not
    // change under it: a text that it does not show as held is read again
    // (and shown as held) once the change is done.
    bool shownAsHeld = true;
    FieldText text = readBack(changing_ ? &shownAsHeld : nullptr);
    if (!shownAsHeld) return text;
    text_ = std::make_shared<const FieldText>(std::move(text));
    shownBytes_ = text_->size();  // the user acts on whole texts only
    editedSinceRead_ = false;
    edit_->forgetChanges();
  }
  return *text_;
}

// The bytes of what the user made of the field's text, which it then shows
// as held. An edit keeps the line breaks the text had (LF from a decode or
// paste). Only the stretch the user changed is read when the rest would come
// back as it was anyway: a keystroke in a text of megabytes costs no read of
// megabytes.
FieldText FieldView::readBack(bool* shownAsHeld) {
  const FieldText& old = *text_;
  const std::u16string_view lineBreak = lineBreakOf(old);
  const std::optional<std::pair<int, int>> changed = edit_->changesSinceForgotten();
  if (changed && shownBytes_ == old.size() && hasUniformLineBreaks(old)) {
    const int documentEnd = edit_->document()->characterCount() - 1;
    const auto before = static_cast<size_t>(edit_->shownOffsetOf(changed->first));
    const auto after =
        static_cast<size_t>(edit_->shownOffsetOf(documentEnd) - edit_->shownOffsetOf(changed->second));
    // Walked once up to the change, then over the rest of the old text.
    const size_t start = byteOffsetOfDisplay(old, before);
    const std::string_view rest = std::string_view(old).substr(start);
    const size_t restUnits = displayLength(rest);
    const bool reachedBefore = start < old.size() || displayLength(old) >= before;
    if (reachedBefore && after <= restUnits) {
      const size_t end = start + byteOffsetOfDisplay(rest, restUnits - after);
      const std::u16string middle = edit_->textBetween(changed->first, changed->second).toStdU16String();
      const FieldText middleBytes = displayToFieldText(middle, lineBreak);
      showAsHeld(static_cast<qsizetype>(before), middle, middleBytes, shownAsHeld);
      FieldText text;
      text.reserve(start + (old.size() - end) + middleBytes.size());
      text.append(old, 0, start);
      text += middleBytes;
      text.append(old, end);
      return text;
    }
  }
  const std::u16string shown = edit_->shownText().toStdU16String();
  FieldText text = displayToFieldText(shown, lineBreak);
  showAsHeld(0, shown, text, shownAsHeld);
  return text;
}

// Where what the field shows from `from` on, `shown`, is not what its bytes
// show, the field shows the bytes' text instead: only the differing units
// are replaced, so the caret and the view stay. With `onlyTell`, nothing is
// replaced: *onlyTell says whether the field shows the bytes' text.
void FieldView::showAsHeld(qsizetype from, const std::u16string& shown, const FieldText& bytes, bool* onlyTell) {
  const std::u16string held = fieldTextToDisplay(bytes);
  if (onlyTell) *onlyTell = held == shown;
  if (held == shown || onlyTell) return;
  const auto prefix = static_cast<size_t>(
      std::mismatch(shown.begin(), shown.end(), held.begin(), held.end()).first - shown.begin());
  size_t suffix = 0;
  while (suffix < shown.size() - prefix && suffix < held.size() - prefix &&
         shown[shown.size() - 1 - suffix] == held[held.size() - 1 - suffix])
    ++suffix;
  const std::u16string_view replacement = std::u16string_view(held).substr(prefix, held.size() - prefix - suffix);
  const bool wasBeingWritten = std::exchange(beingWritten_, true);
  edit_->replaceShown(from + static_cast<qsizetype>(prefix), static_cast<qsizetype>(shown.size() - prefix - suffix),
                      QString::fromUtf16(replacement.data(), static_cast<qsizetype>(replacement.size())));
  beingWritten_ = wasBeingWritten;
}

void FieldView::write(std::shared_ptr<const FieldText> shared) {
  // Showing a text again that the widget already shows as written would only
  // lay out the same text anew: seconds for a few megabytes, on every key release.
  const bool sameText = showsWrittenText_ && *text_ == *shared;
  // The writer's newer copy even of the same text, so that the older one can go.
  const std::shared_ptr<const FieldText> old = std::exchange(text_, std::move(shared));
  if (sameText) return;
  const FieldText& text = *text_;
  beingWritten_ = true;
  // A long text that changed in one stretch (the usual refresh after a
  // keystroke) is edited in place: a new whole text costs megabytes of
  // document building for a few changed characters. A stretch longer than
  // a step (the rest of a form after its first screen) is shown anew, in steps.
  bool replaced = false;
  if (showsWrittenText_ && shownBytes_ == old->size() && std::min(old->size(), text.size()) >= EDITED_IN_PLACE_FROM) {
    const ChangedStretch stretch = changedStretch(*old, text);
    const std::string_view before(*old), now(text);
    if (stretch.newEnd - stretch.start <= SHOWN_PER_STEP)
      replaced = edit_->replaceShown(
          static_cast<qsizetype>(displayLength(now.substr(0, stretch.start))),
          static_cast<qsizetype>(displayLength(before.substr(stretch.start, stretch.oldEnd - stretch.start))),
          shownText(now.substr(stretch.start, stretch.newEnd - stretch.start)));
  }
  if (replaced)
    shownBytes_ = text.size();
  else
    showFromBeginning();
  editedSinceRead_ = false;
  showsWrittenText_ = true;
  beingWritten_ = false;
  editPosted_ = false;
  edit_->forgetChanges();
  showColours();
  if (stillShowing()) emit stepsWaiting();
}

void FieldView::showFromBeginning() {
  const FieldText& text = *text_;
  if (text.size() <= SHOWN_PER_STEP) {
    const std::u16string shown = fieldTextToDisplay(text);
    edit_->showText(QStringView(shown.data(), static_cast<qsizetype>(shown.size())));
    shownBytes_ = text.size();
    return;
  }
  const size_t cut = displayCut(text, 0, SHOWN_PER_STEP);
  edit_->startText(shownText(std::string_view(text).substr(0, cut)), FieldEdit::needsWrapAnywhere(text));
  shownBytes_ = cut;
}

void FieldView::showMore(size_t bytes) {
  const FieldText& text = *text_;
  const size_t cut = displayCut(text, shownBytes_, bytes);
  const bool wasBeingWritten = std::exchange(beingWritten_, true);
  edit_->appendText(shownText(std::string_view(text).substr(shownBytes_, cut - shownBytes_)));
  beingWritten_ = wasBeingWritten;
  shownBytes_ = cut;
  edit_->forgetChanges();
  if (!stillShowing()) showColours();
}

void FieldView::showStep() {
  if (stillShowing()) showMore(SHOWN_PER_STEP);
}

void FieldView::finishShowing() {
  if (stillShowing()) showMore(text_->size());
}

const DisplayIndex& FieldView::displayIndex() {
  if (indexed_ != text_.get() || !displayIndex_) {
    displayIndex_ = std::make_unique<DisplayIndex>(*text_);
    indexed_ = text_.get();
  }
  return *displayIndex_;
}

void FieldView::setWaiting(bool waiting) {
  if (waiting_ == waiting) return;
  waiting_ = waiting;
  edit_->setReadOnly(waiting);
  // Read-only still lets the caret move by keys, so that a selection can be
  // made and copied.
  if (waiting) edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  showColours();
}

// Grey and italic while the field waits for its text, or shows only its beginning.
void FieldView::showColours() {
  const bool grey = waiting_ || stillShowing();
  QPalette colours = edit_->palette();
  if ((colours.color(QPalette::Text) != QColor(FIELD_TEXT)) == grey) return;
  const QColor text(grey ? WAITING_TEXT : FIELD_TEXT);
  colours.setColor(QPalette::Text, text);
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  edit_->setPalette(colours);
  QFont font = edit_->font();
  font.setItalic(grey);
  edit_->setFont(font);
}

}  // namespace varnelo
