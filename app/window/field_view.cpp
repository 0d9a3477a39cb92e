#include "app/window/field_view.h"

#include <QMetaObject>
#include <QPalette>
#include <algorithm>
#include <utility>

#include "app/window/field_edit.h"
#include "app/window/window_colours.h"
#include "display/field_display.h"
#include "native/common_ends.h"

namespace varnelo {
namespace {

// From this length on, a field's new text is written as an edit of the old.
constexpr size_t EDITED_IN_PLACE_FROM = 16 << 10;
// A longer text is shown a step of this many bytes per turn of the event
// loop, so that the window never stops answering for a long write and never
// holds the display text of tens of megabytes at once.
constexpr size_t SHOWN_PER_STEP = 1 << 20;
// A field that waits this long for its result is greyed and italic.
constexpr int WAITING_LOOK_AFTER_MS = 100;

QString shownText(std::string_view text) {
  std::u16string shown = fieldTextToDisplay(FieldText(text));
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

FieldView::FieldView(int number, FieldEdit* edit)
    : QObject(edit), number_(number), edit_(edit), waitingLookDelay_(new QTimer(this)) {
  waitingLookDelay_->setSingleShot(true);
  waitingLookDelay_->setInterval(WAITING_LOOK_AFTER_MS);
  QObject::connect(waitingLookDelay_, &QTimer::timeout, this, [this] { showColours(); });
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
    keepReplaced(shown_->sharedBytes());
    shown_ = std::make_shared<const ShownText>(std::move(text));
    shownBytes_ = shown_->bytes().size();  // the user acts on whole texts only
    editedSinceRead_ = false;
    edit_->forgetChanges();
  }
  return shown_->bytes();
}

// The bytes of what the user made of the field's text, which it then shows
// as held. Bytes the user did not touch stay as they were, line breaks of
// every kind among them; a line break the user made is the bytes they gave
// it (a pasted CR, say), else the text's own kind. Only the stretch the user
// changed is read: a keystroke in a text of megabytes costs no read of
// megabytes.
FieldText FieldView::readBack(bool* shownAsHeld) {
  const FieldText& old = shown_->bytes();
  if (edit_->undoneOrRedoneSinceForgotten()) {
    const std::u16string shown = edit_->shownText().toStdU16String();
    if (std::optional<FieldText> earlier = earlierTextShownAs(shown)) {
      if (shownAsHeld) *shownAsHeld = true;
      return std::move(*earlier);
    }
  }
  const int documentEnd = edit_->document()->characterCount() - 1;
  std::pair<int, int> changed{0, documentEnd};
  size_t start = 0, end = old.size();
  if (const auto edited = edit_->changesSinceForgotten(); edited && shownBytes_ == old.size()) {
    const auto before = static_cast<size_t>(edit_->shownOffsetOf(edited->first));
    const auto after = static_cast<size_t>(edit_->shownOffsetOf(documentEnd) - edit_->shownOffsetOf(edited->second));
    // Walked once up to the change, then over the rest of the old text.
    const size_t editStart = byteOffsetOfDisplay(old, before);
    const std::string_view rest = std::string_view(old).substr(editStart);
    const size_t restUnits = displayLength(rest);
    const bool reachedBefore = editStart < old.size() || displayLength(old) >= before;
    if (reachedBefore && after <= restUnits) {
      changed = *edited;
      start = editStart;
      end = editStart + byteOffsetOfDisplay(rest, restUnits - after);
    }
  }
  std::vector<std::u16string_view> lineBreaks;
  const std::u16string middle = edit_->textBetween(changed.first, changed.second, &lineBreaks).toStdU16String();
  std::optional<size_t> caret;
  if (const std::optional<int> position = edit_->caretAfterChanges())
    caret = static_cast<size_t>(std::max<qsizetype>(
        edit_->shownOffsetOf(std::clamp(*position, changed.first, changed.second)) - edit_->shownOffsetOf(changed.first), 0));
  // The text's own kind of break is looked for in the whole text only when
  // the stretch holds a break: a keystroke costs no walk of megabytes.
  const bool holdsBreak = middle.find_first_of(u"\n\u2028\u2029") != std::u16string::npos;
  const FieldText middleBytes = editedFieldText(std::string_view(old).substr(start, end - start), middle, lineBreaks,
                                                holdsBreak ? lineBreakOf(old) : u"", caret);
  FieldText text;
  text.reserve(start + (old.size() - end) + middleBytes.size());
  text.append(old, 0, start);
  text += middleBytes;
  text.append(old, end);
  // A CR met by an LF across an edge of the stretch is one line break now:
  // the breaks beside the stretch are shown anew with it.
  const size_t middleEnd = start + middleBytes.size();
  const auto joinsAt = [&text](size_t edge) {
    return edge > 0 && edge < text.size() && text[edge - 1] == '\r' && text[edge] == '\n';
  };
  qsizetype shownFrom = edit_->shownOffsetOf(changed.first);
  size_t heldFrom = start, heldTo = middleEnd;
  std::u16string shownNow = middle;
  if (joinsAt(start)) {
    --shownFrom;
    --heldFrom;
    shownNow.insert(shownNow.begin(), u'\n');
  }
  if (joinsAt(middleEnd) && (middleEnd > start || heldFrom < start)) {
    ++heldTo;
    shownNow += u'\n';
  }
  showAsHeld(shownFrom, shownNow, text.substr(heldFrom, heldTo - heldFrom), shownAsHeld);
  return text;
}

std::optional<FieldText> FieldView::earlierTextShownAs(const std::u16string& shown) const {
  // The text held now first: an undo of edits not read yet brings it back.
  if (fieldTextToDisplay(shown_->bytes()) == shown) return shown_->bytes();
  for (const std::shared_ptr<const FieldText>& text : replaced_)
    if (fieldTextToDisplay(*text) == shown) return *text;
  return std::nullopt;
}

void FieldView::keepReplaced(std::shared_ptr<const FieldText> text) {
  constexpr size_t KEPT_TEXTS = 16, KEPT_BYTES = 32 << 20;
  replaced_.push_front(std::move(text));
  size_t bytes = 0;
  for (auto kept = replaced_.begin(); kept != replaced_.end(); ++kept) {
    bytes += (*kept)->size();
    if (kept - replaced_.begin() == KEPT_TEXTS || bytes > KEPT_BYTES) {
      replaced_.erase(kept, replaced_.end());
      break;
    }
  }
}

// Where what the field shows from `from` on, `shown`, is not what its bytes
// show, the field shows the bytes' text instead: only the differing units
// are replaced, so the caret and the view stay, as part of the user's edit,
// so that one undo takes back both. With `onlyTell`, nothing is replaced:
// *onlyTell says whether the field shows the bytes' text.
void FieldView::showAsHeld(qsizetype from, const std::u16string& shown, const FieldText& bytes, bool* onlyTell) {
  const std::u16string held = fieldTextToDisplay(bytes);
  if (onlyTell) *onlyTell = held == shown;
  if (held == shown || onlyTell) return;
  const auto [prefix, suffix] = commonEnds(shown, held);
  const std::u16string_view replacement = std::u16string_view(held).substr(prefix, held.size() - prefix - suffix);
  const bool wasBeingWritten = std::exchange(beingWritten_, true);
  edit_->amendLastEdit(from + static_cast<qsizetype>(prefix), static_cast<qsizetype>(shown.size() - prefix - suffix),
                       QString::fromUtf16(replacement.data(), static_cast<qsizetype>(replacement.size())));
  beingWritten_ = wasBeingWritten;
  const std::u16string_view replaced = std::u16string_view(shown).substr(prefix, shown.size() - prefix - suffix);
  emit shownAsHeld(number_, QString::fromUtf16(replaced.data(), static_cast<qsizetype>(replaced.size())));
}

void FieldView::write(std::shared_ptr<const FieldText> shared) {
  // Showing a text again that the widget already shows as written would only
  // lay out the same text anew: seconds for a few megabytes, on every key release.
  const bool sameText = showsWrittenText_ && shown_->bytes() == *shared;
  // The writer's newer copy even of the same text, so that the older one can go.
  const std::shared_ptr<const ShownText> old = std::exchange(
      shown_, sameText ? std::make_shared<const ShownText>(std::move(shared), *shown_)
                       : std::make_shared<const ShownText>(std::move(shared)));
  if (sameText) return;
  // A write leaves no history to undo.
  replaced_.clear();
  const FieldText& text = shown_->bytes();
  beingWritten_ = true;
  // A long text that changed in one stretch (the usual refresh after a
  // keystroke) is edited in place: a new whole text costs megabytes of
  // document building for a few changed characters. A stretch longer than
  // a step (the rest of a form after its first screen) is shown anew, in steps.
  bool replaced = false;
  const FieldText& oldText = old->bytes();
  if (showsWrittenText_ && shownBytes_ == oldText.size() &&
      std::min(oldText.size(), text.size()) >= EDITED_IN_PLACE_FROM) {
    const ChangedStretch stretch = changedStretch(oldText, text);
    const std::string_view before(oldText), now(text);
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
  const FieldText& text = shown_->bytes();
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
  const FieldText& text = shown_->bytes();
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
  if (stillShowing()) showMore(shown_->bytes().size());
}

void FieldView::setWaiting(bool waiting) {
  if (waiting_ == waiting) return;
  waiting_ = waiting;
  edit_->setReadOnly(waiting);
  // Read-only still lets the caret move by keys, so that a selection can be
  // made and copied.
  if (waiting) edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  if (waiting)
    waitingLookDelay_->start();
  else
    waitingLookDelay_->stop();
  showColours();
}

// Grey and italic once the field has waited a moment for its text, or
// while it shows only its beginning.
void FieldView::showColours() {
  const bool grey = (waiting_ && !waitingLookDelay_->isActive()) || stillShowing();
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
