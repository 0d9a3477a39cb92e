#include "app/window/field_view.h"

#include <QMetaObject>
#include <QPalette>
#include <algorithm>
#include <utility>

#include "app/window/field_edit.h"
#include "app/window/window_colours.h"
#include "display/field_display.h"
#include "native/common_ends.h"
#include "registry/field_registry.h"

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
  QObject::connect(edit_, &FieldEdit::changed, this, [this](const FieldEdit::Change& change) { apply(change); });
  QObject::connect(edit_, &QPlainTextEdit::textChanged, this, [this] { onContentsChanged(); });
  QObject::connect(edit_, &FieldEdit::keyReleased, this, [this] {
    editPosted_ = false;  // the key's release stands for the change it made
    emit edited(number_);
  });
  QObject::connect(edit_, &FieldEdit::undoAsked, this, &FieldView::undo);
  QObject::connect(edit_, &FieldEdit::redoAsked, this, &FieldView::redo);
  // Before the user acts on the field it shows all it holds.
  edit_->installEventFilter(this);
  edit_->viewport()->installEventFilter(this);
}

bool FieldView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::ContextMenu:
    case QEvent::Drop:
      showAllHeld();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void FieldView::onContentsChanged() {
  documentChanged_ = true;
  if (beingWritten_) return;
  changedByTheUser();
}

void FieldView::changedByTheUser() {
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

FieldText& FieldView::editedBytes() {
  if (!edited_) edited_ = shown_->bytes();
  return *edited_;
}

// What went are the bytes of the units it removed; what came gets its bytes
// from where it came from (see bytesOfChange).
void FieldView::apply(const FieldEdit::Change& change) {
  if (beingWritten_ || showingHeld_) return;
  readBeforeShown_ = false;
  const FieldText& old = bytes();
  const auto from = static_cast<size_t>(change.from);
  const size_t at = byteOffsetOfDisplay(old, from);
  const size_t end = at + byteOffsetOfDisplay(std::string_view(old).substr(at), static_cast<size_t>(change.removed));
  const OwnLineBreak ownBreak = [&old] { return lineBreakOf(old); };
  const std::u16string added = change.added.toStdU16String();
  std::optional<ShownWithBytes> came;
  if (change.came == FieldEdit::Change::Came::typed) {
    came = typedText(change.cameText.toStdU16String(), ownBreak);
  } else if (change.came) {
    came = pastedText(change.cameText.toStdU16String(), ownBreak);
    // Text dragged inside the field brings the bytes it had.
    if (change.draggedFrom) {
      const size_t dragStart = byteOffsetOfDisplay(old, static_cast<size_t>(change.draggedFrom->first));
      const size_t dragEnd = dragStart + byteOffsetOfDisplay(std::string_view(old).substr(dragStart),
                                                             static_cast<size_t>(change.draggedFrom->second - change.draggedFrom->first));
      ShownWithBytes dragged = fieldBytes(std::string_view(old).substr(dragStart, dragEnd - dragStart));
      if (dragged.shown == came->shown) came = std::move(dragged);
    }
  }
  const auto cameAt = static_cast<size_t>(change.cameAt);
  if (came && std::u16string_view(added).substr(cameAt, came->shown.size()) != came->shown) came.reset();
  ByteChange step{at, old.substr(at, end - at),
                  bytesOfChange(std::string_view(old).substr(at, end - at), added, came ? &*came : nullptr, cameAt, ownBreak,
                                at > 0 && old[at - 1] == '\r')};
  // A change of format only (Enter first reformats the block it splits), or
  // of characters that have the bytes they replace (a character code page
  // 936 lacks pasted over its "?"), changes no byte and is no step; the
  // editor may still show otherwise than the bytes.
  const bool changesBytes = step.removed != step.added;
  const size_t addedEnd = at + step.added.size();
  if (changesBytes) {
    applyChange(editedBytes(), step);
    // A stretch not shown as held yet moves with the change, and grows over
    // it where they meet.
    if (notShownAsHeld_) {
      const auto moved = [&](size_t place, size_t within) { return place <= at ? place : place >= end ? place - end + addedEnd : within; };
      notShownAsHeld_ = std::pair{moved(notShownAsHeld_->first, at), moved(notShownAsHeld_->second, addedEnd)};
    }
  }
  // Where the bytes show otherwise than the editor shows them, it is
  // brought to show them once it is done with the change.
  const FieldText& text = bytes();
  const auto [shownFrom, shownTo] = displayStretch(text, at, addedEnd);
  const std::string_view now(text);
  if (fieldTextToDisplay(FieldText(now.substr(shownFrom, shownTo - shownFrom))) !=
      fieldTextToDisplay(FieldText(now.substr(shownFrom, at - shownFrom))) + added +
          fieldTextToDisplay(FieldText(now.substr(addedEnd, shownTo - addedEnd)))) {
    showHeldLater(shownFrom, shownTo);
  } else if (notShownAsHeld_) {
    showHeldLater(at, addedEnd);
  }
  if (!changesBytes) return;
  history_.record(std::move(step), change.byTypingKey);
  edit_->setHistoryState(history_.canUndo(), history_.canRedo());
}

void FieldView::showHeldLater(size_t from, size_t to) {
  if (notShownAsHeld_) {
    from = std::min(from, notShownAsHeld_->first);
    to = std::max(to, notShownAsHeld_->second);
  }
  notShownAsHeld_ = std::pair{from, to};
  QMetaObject::invokeMethod(this, [this] { showAllHeld(); }, Qt::QueuedConnection);
}

void FieldView::showAllHeld() {
  if (!notShownAsHeld_ || changing_) return;
  const auto [from, to] = *notShownAsHeld_;
  notShownAsHeld_.reset();
  showHeld(from, to, true);
  // The rules already have these bytes: now that the editor shows them, the
  // field holds them as read.
  if (!std::exchange(readBeforeShown_, false)) return;
  read();
  emit readTextShown(number_);
}

// Outside [from, to) the editor shows the bytes as held: the stretch is
// compared, widened to where its display is its own, and only the units that
// differ are replaced, so that the caret and the view stay.
void FieldView::showHeld(size_t from, size_t to, bool amendsUsersChange) {
  finishShowing();
  const FieldText& text = bytes();
  const auto [start, end] = displayStretch(text, std::min(from, text.size()), std::min(to, text.size()));
  const std::string_view all(text);
  const auto shownStart = static_cast<qsizetype>(displayLength(all.substr(0, start)));
  const qsizetype shownTotal = edit_->shownOffsetOf(edit_->document()->characterCount() - 1);
  const qsizetype shownEnd = shownTotal - static_cast<qsizetype>(displayLength(all.substr(end)));
  const std::u16string shown =
      edit_->textBetween(edit_->positionOf(shownStart), edit_->positionOf(shownEnd)).toStdU16String();
  const std::u16string held = fieldTextToDisplay(FieldText(all.substr(start, end - start)));
  if (held == shown) return;
  const auto [prefix, suffix] = commonEnds(shown, held);
  const std::u16string_view replacement = std::u16string_view(held).substr(prefix, held.size() - prefix - suffix);
  const bool wasBeingWritten = std::exchange(beingWritten_, amendsUsersChange || beingWritten_);
  const bool wasShowingHeld = std::exchange(showingHeld_, true);
  const qsizetype replacedFrom = shownStart + static_cast<qsizetype>(prefix);
  const auto replacedLength = static_cast<qsizetype>(shown.size() - prefix - suffix);
  if (!edit_->replaceShown(replacedFrom, replacedLength,
                           QString::fromUtf16(replacement.data(), static_cast<qsizetype>(replacement.size()))))
    edit_->showText(fieldTextToDisplay(text));
  showingHeld_ = wasShowingHeld;
  beingWritten_ = wasBeingWritten;
  if (!amendsUsersChange) return;
  const std::u16string_view replaced = std::u16string_view(shown).substr(prefix, static_cast<size_t>(replacedLength));
  emit shownAsHeld(number_, QString::fromUtf16(replaced.data(), static_cast<qsizetype>(replaced.size())));
}

void FieldView::undo() {
  if (!edit_->isReadOnly()) takeStep(history_.undo());
}

void FieldView::redo() {
  if (!edit_->isReadOnly()) takeStep(history_.redo());
}

// The step's bytes become the field's, and the editor shows them, the caret
// after what the step brought back. A step that changes no shown unit (only
// the kind of a line break) is still a change of the field.
void FieldView::takeStep(std::optional<ByteChange> step) {
  edit_->setHistoryState(history_.canUndo(), history_.canRedo());
  if (!step) return;
  showAllHeld();
  applyChange(editedBytes(), *step);
  documentChanged_ = false;
  showHeld(step->at, step->at + step->added.size(), false);
  QTextCursor caret = edit_->textCursor();
  caret.setPosition(edit_->positionOf(static_cast<qsizetype>(
      displayLength(std::string_view(bytes()).substr(0, step->at + step->added.size())))));
  edit_->setTextCursor(caret);
  if (!documentChanged_) changedByTheUser();
}

FieldText FieldView::read() {
  if (editedSinceRead_) {
    // While the editor is still making the change, its document must not
    // change under it: bytes it does not show yet are handed out, and
    // become the held text once the change is done and they are shown.
    if (!changing_) showAllHeld();
    if (notShownAsHeld_) {
      readBeforeShown_ = true;
      return bytes();
    }
    if (edited_) {
      shown_ = std::make_shared<const ShownText>(std::move(*edited_));
      edited_.reset();
    }
    shownBytes_ = shown_->bytes().size();  // the user acts on whole texts only
    editedSinceRead_ = false;
  }
  return shown_->bytes();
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
  // The bytes before the write: the user's changes not read yet among them.
  const FieldText& oldText = edited_ ? *edited_ : old->bytes();
  const FieldText& text = shown_->bytes();
  if (number_ != PLAIN_TEXT_FIELD)
    history_.clear();
  else if (shownAnything_ && oldText != text) {
    const ChangedStretch stretch = changedStretch(oldText, text);
    history_.record({stretch.start, oldText.substr(stretch.start, stretch.oldEnd - stretch.start),
                     text.substr(stretch.start, stretch.newEnd - stretch.start)},
                    false);
  }
  shownAnything_ = true;
  edit_->setHistoryState(history_.canUndo(), history_.canRedo());
  beingWritten_ = true;
  // A long text that changed in one stretch (the usual refresh after a
  // keystroke) is edited in place: a new whole text costs megabytes of
  // document building for a few changed characters. A stretch longer than
  // a step (the rest of a form after its first screen) is shown anew, in steps.
  bool replaced = false;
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
  edited_.reset();
  notShownAsHeld_.reset();
  readBeforeShown_ = false;
  editedSinceRead_ = false;
  showsWrittenText_ = true;
  beingWritten_ = false;
  editPosted_ = false;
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
