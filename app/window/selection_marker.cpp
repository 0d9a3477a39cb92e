#include "app/window/selection_marker.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <utility>

#include "app/window/field_edit.h"
#include "app/window/field_view.h"
#include "app/window/window_colours.h"
#include "display/field_display.h"
#include "marks/character_facts.h"

namespace varnelo {
namespace {

constexpr int PREPARE_AFTER_MS = 200;

// A field whose form is text, character for character (Traditional): a
// character selected there is told as itself, not as field 1's.
bool formIsCharacterForCharacter(int field) {
  return fieldRow(field).detection.textToText == TextToText::ChangedCharacters;
}

}  // namespace

SelectionMarker::SelectionMarker(const std::array<FieldView*, FIELD_COUNT>& views, QObject* parent)
    : QObject(parent), views_(views), timer_(new QTimer(this)), prepareTimer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setInterval(0);
  QObject::connect(timer_, &QTimer::timeout, this, [this] { update(); });
  // Once the results have stopped landing for a moment: typing on costs nothing.
  prepareTimer_->setSingleShot(true);
  prepareTimer_->setInterval(PREPARE_AFTER_MS);
  QObject::connect(prepareTimer_, &QTimer::timeout, this, [this] { prepare(); });
}

const QColor& SelectionMarker::markColour() {
  static const QColor colour(MARK);
  return colour;
}

void SelectionMarker::selectionMoved(int field) {
  selectedField_ = field;
  userMoved_ = true;
  timer_->start();
}

void SelectionMarker::textShown(int field) {
  shown_[field].reset();  // a new text may have taken the old mark's place with it
  if (selectedField_) timer_->start();
  prepareTimer_->start();
}

void SelectionMarker::prepare() {
  if (!marks_) return;
  SelectionMarks::FieldTexts texts;
  for (FieldView* view : views_) {
    // Still changing: a later result starts this again.
    if (view->waiting() || view->stillShowing() || view->editedSinceRead()) return;
    texts[view->number()] = *view->heldText();
  }
  for (FieldView* view : views_) view->displayIndex();
  marks_->prepare(texts);
}

void SelectionMarker::clear(int field) {
  selectedField_ = field;
  timer_->start();
}

void SelectionMarker::update() {
  FieldMarks marks;
  QString facts;
  const int selected = selectedField_;
  FieldView* source = selected ? views_[selected - 1] : nullptr;
  const FieldView& plain = *views_[PLAIN_TEXT_FIELD - 1];
  // A field the user has changed since it was read holds no known text.
  const bool known = marks_ && source && !source->editedSinceRead() && !plain.editedSinceRead();
  if (known) {
    const QTextCursor cursor = source->edit()->textCursor();
    const std::string_view plainText = *plain.heldText();
    if (cursor.hasSelection()) {
      const DisplayIndex& shown = source->displayIndex();
      const auto offset = [&](int position) {
        return shown.byteOffsetOf(static_cast<size_t>(source->edit()->shownOffsetOf(position)));
      };
      SelectionMarks::FieldTexts texts;
      for (int number = PLAIN_TEXT_FIELD; number <= FIELD_COUNT; ++number)
        if (!views_[number - 1]->editedSinceRead()) texts[number] = *views_[number - 1]->heldText();
      marks = marks_->marks(selected, {offset(cursor.selectionStart()), offset(cursor.selectionEnd())}, texts);
      // Field 1 shows a CR LF as one line break: a selection that stands for
      // half of one (its %0A, say) stands for all of it.
      if (const std::optional<Stretch> plainMark = marks[PLAIN_TEXT_FIELD]) {
        const auto [start, end] = wholeLineBreaks(plainText, plainMark->start, plainMark->end);
        if (start != plainMark->start || end != plainMark->end) marks = marks_->marks(PLAIN_TEXT_FIELD, {start, end}, texts);
      }
      // One character selected where the form is text character for
      // character; else one character of field 1 selected, or stood for.
      const std::string_view selectedText = *source->heldText();
      const size_t start = offset(cursor.selectionStart());
      const std::optional<Stretch>& mark = marks[PLAIN_TEXT_FIELD];
      if (formIsCharacterForCharacter(selected)) {
        if (offset(cursor.selectionEnd()) == displayCut(selectedText, start, 1))
          facts = QString::fromStdString(varnelo::characterFacts(selectedText, start));
      } else if (mark && mark->end == displayCut(plainText, mark->start, 1)) {
        facts = QString::fromStdString(varnelo::characterFacts(plainText, mark->start));
      }
    } else if (selected == PLAIN_TEXT_FIELD) {
      // The character after the caret, read off what the field shows: a
      // caret moved by typing costs no walk over the text.
      FieldEdit* edit = source->edit();
      const int end = edit->document()->characterCount() - 1;
      QString after = edit->textBetween(cursor.position(), std::min(cursor.position() + 2, end));
      if (!after.isEmpty() && !after.front().isHighSurrogate()) after.truncate(1);
      const std::u16string shown = after.toStdU16String();
      // Any line break shows as LF: its bytes are looked up only then.
      facts = QString::fromStdString(
          shown == u"\n" ? varnelo::characterFacts(plainText, plain.displayIndex().byteOffsetOf(static_cast<size_t>(
                                                                   edit->shownOffsetOf(cursor.position()))))
                          : varnelo::characterFacts(displayToFieldText(shown), 0));
    }
  }
  for (int number = PLAIN_TEXT_FIELD; number <= FIELD_COUNT; ++number) {
    // The selected field's own mark shows whole escapes or groups around the selection.
    showMark(number, marks[number]);
  }
  emit characterFacts(facts, std::exchange(userMoved_, false));
}

void SelectionMarker::showMark(int field, const std::optional<Stretch>& mark) {
  FieldView& view = *views_[field - 1];
  FieldEdit* edit = view.edit();
  std::optional<std::pair<qsizetype, qsizetype>> shown;
  if (mark && !view.waiting()) {
    const DisplayIndex& index = view.displayIndex();
    shown.emplace(static_cast<qsizetype>(index.displayOffsetOf(mark->start)),
                  static_cast<qsizetype>(index.displayOffsetOf(mark->end)));
  }
  if (shown == shown_[field] && !edit->extraSelections().empty() == shown.has_value()) return;
  shown_[field] = shown;
  QList<QTextEdit::ExtraSelection> selections;
  if (shown) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(edit->document());
    selection.cursor.setPosition(edit->positionOf(shown->first));
    selection.cursor.setPosition(edit->positionOf(shown->second), QTextCursor::KeepAnchor);
    selection.format.setBackground(markColour());
    selections.append(selection);
  }
  edit->setExtraSelections(selections);
  if (!shown || field == selectedField_) return;
  // Scrolled to only when none of it is in view.
  QTextCursor start = selections.front().cursor, end = start;
  start.setPosition(start.selectionStart());
  end.setPosition(end.selectionEnd());
  const QRect visible = edit->viewport()->rect();
  const QRect first = edit->cursorRect(start), last = edit->cursorRect(end);
  if (last.bottom() >= visible.top() && first.top() <= visible.bottom()) return;
  const QTextBlock block = start.block();
  const QTextLayout* layout = block.layout();
  const int line = layout && layout->lineCount() > 0
                       ? layout->lineForTextPosition(start.position() - block.position()).lineNumber()
                       : 0;
  edit->verticalScrollBar()->setValue(block.firstLineNumber() + std::max(line, 0));
}

}  // namespace varnelo
