#include "app/window/field_edit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <algorithm>
#include <vector>

namespace varnelo {
namespace {

// Qt's word-boundary wrapping takes time quadratic in the length of a run
// without white space (a 1 MB line of escapes: a minute); such text wraps
// anywhere instead, which lays out 1 MB in a fraction of a second.
constexpr qsizetype LONGEST_WORD_WRAPPED_RUN = 1000;

// The user state of a block that continues the line of the block before it;
// any other block starts a line (-1, the default).
constexpr int CONTINUES_LINE = 1;

// A pasted line longer than this goes in cut into pieces.
constexpr qsizetype LONGEST_LINE_PASTED_WHOLE = 64 << 10;

bool hasLineLongerThan(QStringView text, qsizetype length) {
  qsizetype line = 0;
  for (QChar c : text) {
    line = c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ? 0 : line + 1;
    if (line > length) return true;
  }
  return false;
}

bool hasLongUnbrokenRun(QStringView text) {
  qsizetype run = 0;
  for (QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > LONGEST_WORD_WRAPPED_RUN) return true;
  }
  return false;
}

// Where a piece of a long line ends: after the last space in its second half,
// so that word-wrapped text breaks where it would anyway, else at the length
// (never inside a surrogate pair).
// `before` units of the piece lie before start, in the block it joins: a
// block that is full already ends there.
qsizetype pieceEnd(QStringView text, qsizetype start, qsizetype lineEnd, qsizetype before = 0) {
  qsizetype end = start + std::max<qsizetype>(FieldEdit::LINE_PIECE_LENGTH - before, 0);
  if (end >= lineEnd) return lineEnd;
  for (qsizetype i = end; i > start + FieldEdit::LINE_PIECE_LENGTH / 2 - before && i > start + 1; --i)
    if (text[i - 1] == u' ') return i;
  if (end - 1 > start && text[end - 1].isHighSurrogate()) --end;
  return end;
}

}  // namespace

FieldEdit::FieldEdit(int number, QWidget* parent) : QPlainTextEdit(parent), number_(number) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  // The field's view keeps the history, of bytes; switching the document's
  // on and off would empty it, so it stays off.
  setUndoRedoEnabled(false);
  QObject::connect(document(), &QTextDocument::contentsChange, this,
                   [this](int position, int removed, int added) { reportChange(position, removed, added); });
}

void FieldEdit::reportChange(int position, int removed, int added) {
  // A text the field cuts into pieces comes with its change known already:
  // that change is reported as the document makes it, before the editor
  // tells that its text changed, as any other change is.
  if (cutting_) {
    keepJoins(position, removed, added);
    if (cutChange_) emit changed(*std::exchange(cutChange_, std::nullopt));
    return;
  }
  Change change;
  change.from = shownOffsetBeforeChange(position);
  change.removed = shownOffsetBeforeChange(position + removed) - change.from;
  keepJoins(position, removed, added);
  change.added = textBetween(position, position + added);
  // A change that keeps the length may be one of format only (Enter first
  // reformats the block it splits): typed text waits for the change that
  // adds it.
  if (coming_ && added > 0 && (coming_->came == Change::Came::pasted || added != removed)) {
    const Coming coming = *coming_;
    coming_.reset();
    const qsizetype at = shownOffsetOf(coming.at) - change.from;
    if (at >= 0 && at <= change.added.size()) {
      change.came = coming.came;
      change.cameText = coming.text;
      change.cameAt = at;
      change.draggedFrom = coming.draggedFrom;
    }
  }
  change.byTypingKey = typingKey_;
  emit changed(change);
}

// A change removes the joins whose separators it removed and moves those
// after it. The block it starts in keeps the kind of break it begins with
// (a join or a line break): the document gives a block merged by a deletion
// the state of its last part. The document may report a change wider than it
// was (an input method's commit counts the separator after it as removed and
// added again): a block in the added stretch that still continues a line is
// still a join.
void FieldEdit::keepJoins(int position, int removed, int added) {
  const auto kept = std::upper_bound(joins_.begin(), joins_.end(), position);
  const auto removedEnd = std::upper_bound(kept, joins_.end(), position + removed);
  for (auto join = removedEnd; join != joins_.end(); ++join) *join += added - removed;
  joins_.erase(kept, removedEnd);
  QTextBlock block = document()->findBlock(position);
  const int state = std::binary_search(joins_.begin(), joins_.end(), block.position()) ? CONTINUES_LINE : -1;
  if (block.userState() != state) block.setUserState(state);
  // A block the change starts may carry the state of the block it split
  // (Enter at a block's start moves that block on).
  for (block = block.next(); block.isValid() && block.position() <= position + added; block = block.next())
    if (block.userState() == CONTINUES_LINE)
      joins_.insert(std::lower_bound(joins_.begin(), joins_.end(), block.position()), block.position());
}

// A document position shows after every character before it but the joins:
// a join's separator lies just before the block it starts.
qsizetype FieldEdit::shownOffsetOf(int position) const {
  position = std::min(position, document()->characterCount() - 1);
  return position - (std::upper_bound(joins_.begin(), joins_.end(), position) - joins_.begin());
}

// The k-th join (from 0) shows at its block's position less k + 1; a place
// where one shows is taken before it, at the end of the block it joins.
int FieldEdit::positionOf(qsizetype shownOffset) const {
  size_t joinsBefore = 0, notBefore = joins_.size();  // a binary search over the joins' numbers
  while (joinsBefore < notBefore) {
    const size_t k = (joinsBefore + notBefore) / 2;
    if (joins_[k] - static_cast<qsizetype>(k + 1) < shownOffset)
      joinsBefore = k + 1;
    else
      notBefore = k;
  }
  return static_cast<int>(std::min<qsizetype>(shownOffset + static_cast<qsizetype>(joinsBefore),
                                              document()->characterCount() - 1));
}

// The text as the document's blocks: lines, and long lines cut into pieces,
// separated by paragraph separators; for each separator, whether it joins two
// pieces of one line. The first piece joins a block that has `before` units.
QString FieldEdit::cutIntoBlocks(QStringView text, std::vector<bool>& continues, qsizetype before) {
  QString blocks;
  blocks.reserve(text.size() + text.size() / (LINE_PIECE_LENGTH / 2) + 1);
  for (qsizetype lineStart = 0;;) {
    qsizetype lineEnd = text.indexOf(u'\n', lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    for (qsizetype start = lineStart;;) {
      const qsizetype end = pieceEnd(text, start, lineEnd, std::exchange(before, 0));
      blocks.append(text.mid(start, end - start));
      if (end == lineEnd) break;
      blocks.append(QChar::ParagraphSeparator);
      continues.push_back(true);
      start = end;
    }
    if (lineEnd == text.size()) break;
    blocks.append(QChar::ParagraphSeparator);
    continues.push_back(false);
    lineStart = lineEnd + 1;
  }
  return blocks;
}

void FieldEdit::markContinuingBlocks(QTextBlock first, const std::vector<bool>& continues) {
  std::vector<int> added;
  QTextBlock block = first.next();
  for (bool continuesLine : continues) {
    block.setUserState(continuesLine ? CONTINUES_LINE : -1);
    if (continuesLine) added.push_back(block.position());
    block = block.next();
  }
  if (added.empty()) return;
  // New blocks lie between the joins before and after them.
  joins_.insert(std::lower_bound(joins_.begin(), joins_.end(), added.front()), added.begin(), added.end());
}

void FieldEdit::showText(QStringView text) { startText(text, hasLongUnbrokenRun(text)); }

bool FieldEdit::needsWrapAnywhere(std::string_view bytes) {
  qsizetype run = 0;
  for (char byte : bytes) {
    run = byte == ' ' || (byte >= '\t' && byte <= '\r') ? 0 : run + 1;
    if (run > LONGEST_WORD_WRAPPED_RUN) return true;
  }
  return false;
}

void FieldEdit::startText(QStringView text, bool wrapAnywhere) {
  const auto mode = wrapAnywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (mode != wordWrapMode()) {
    // A new mode lays out the text already there: empty the field first.
    clear();
    setWordWrapMode(mode);
  }
  std::vector<bool> continues;  // for each block after the first
  const QString blocks = cutIntoBlocks(text, continues);
  setPlainText(blocks);
  markContinuingBlocks(document()->firstBlock(), continues);
}

QString FieldEdit::textBetween(int from, int to) const {
  QString text;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    if (block.position() > from && block.userState() != CONTINUES_LINE) text += u'\n';
    const int start = std::max(from, block.position()) - block.position();
    const int end = std::min(to, block.position() + block.length() - 1) - block.position();
    if (end > start) text += block.text().mid(start, end - start);
  }
  return text;
}

void FieldEdit::appendText(QStringView more) {
  const QTextBlock last = document()->lastBlock();
  std::vector<bool> continues;
  const QString blocks = cutIntoBlocks(more, continues, last.length() - 1);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  insertCut(cursor, blocks, last.position(), continues, Change{shownOffsetOf(cursor.position()), 0, more.toString()});
}

void FieldEdit::insertCut(QTextCursor& cursor, const QString& blocks, int firstBlock,
                          const std::vector<bool>& continues, Change change) {
  cutting_ = true;
  cutChange_ = std::move(change);
  cursor.insertText(blocks);
  markContinuingBlocks(document()->findBlock(firstBlock), continues);
  cutting_ = false;
  cutChange_.reset();  // nothing replaced by nothing: no change
}

bool FieldEdit::replaceShown(qsizetype start, qsizetype length, const QString& replacement) {
  // Word wrapping a long run costs as much as it does in a new text.
  if (wordWrapMode() != QTextOption::WrapAnywhere && hasLongUnbrokenRun(replacement)) return false;
  const int from = positionOf(start), to = positionOf(start + length);
  // A long replacement is cut into pieces as a new text would be, its first
  // piece no longer than the block it joins allows; the blocks around it
  // stay as they are, laid out or not, and so do cursors outside the stretch.
  const QTextBlock first = document()->findBlock(from);
  std::vector<bool> continues;
  const QString blocks = cutIntoBlocks(replacement, continues, from - first.position());
  QTextCursor cursor(document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  Change change{start, length, replacement};
  if (coming_) {
    change.came = coming_->came;
    change.cameText = coming_->text;
    coming_.reset();
  }
  insertCut(cursor, blocks, first.position(), continues, std::move(change));
  return true;
}

QString FieldEdit::shownText() const { return textBetween(0, document()->characterCount() - 1); }

QMimeData* FieldEdit::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData;
  data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
  return data;
}

void FieldEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly()) return;
  if (!source->hasText()) return;
  const QString text = source->text();
  if (hasLongUnbrokenRun(text)) setWordWrapMode(QTextOption::WrapAnywhere);
  // The text's bytes go with its change, which a drop reports only when its
  // edit block ends.
  coming_ = Coming{textCursor().selectionStart(), Change::Came::pasted, text, draggedFrom_};
  if (hasLineLongerThan(text, LONGEST_LINE_PASTED_WHOLE)) {
    insertInPieces(text);
  } else if (inDrop_) {
    // A drop inserts inside an edit block, where the editor would bring the
    // caret into view on a layout the change has not reached yet (a crash
    // when the text dropped near a line's end carries the caret past its
    // old end): the text goes in as plain text, and the drop brings the
    // caret into view once the block is done.
    textCursor().insertText(text);
  } else {
    QPlainTextEdit::insertFromMimeData(source);
  }
  if (!inDrop_) coming_.reset();
  emit pasted(number_);
}

// A long line goes in cut into pieces, as a written text would: laying it
// out whole would hold the window for a second a few megabytes.
void FieldEdit::insertInPieces(const QString& text) {
  QString lines = text;
  lines.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n').replace(QChar::ParagraphSeparator, u'\n');
  const QTextCursor cursor = textCursor();
  const qsizetype start = shownOffsetOf(cursor.selectionStart());
  replaceShown(start, shownOffsetOf(cursor.selectionEnd()) - start, lines);
  QTextCursor after = textCursor();
  after.setPosition(positionOf(start + lines.size()));
  setTextCursor(after);
}

void FieldEdit::dropEvent(QDropEvent* event) {
  if (event->source() == this) {
    const QTextCursor dragged = textCursor();
    draggedFrom_ = std::pair{shownOffsetOf(dragged.selectionStart()), shownOffsetOf(dragged.selectionEnd())};
  }
  inDrop_ = true;
  QPlainTextEdit::dropEvent(event);
  inDrop_ = false;
  coming_.reset();
  draggedFrom_.reset();
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  // The menu's undo and redo take the view's steps, as the keys do.
  for (QAction* action : menu->actions()) {
    const bool undo = action->objectName() == u"edit-undo"_qs, redo = action->objectName() == u"edit-redo"_qs;
    if (!undo && !redo) continue;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    action->setEnabled(undo ? canUndo_ : canRedo_);
    QObject::connect(action, &QAction::triggered, this, undo ? &FieldEdit::undoAsked : &FieldEdit::redoAsked);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void FieldEdit::stepOverJoin(const QKeyEvent* event) {
  QTextCursor cursor = textCursor();
  const int position = cursor.position();
  const bool backward = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Left;
  const bool forward = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Right;
  const bool deletes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
  if (deletes && cursor.hasSelection()) return;
  // Before a join the caret stands at the end of the block it joins, after
  // it at the start of the next block: the same place on screen.
  const auto mode =
      !deletes && (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
  if (backward && startsJoinedBlock(position))
    cursor.setPosition(position - 1, mode);
  else if (forward && startsJoinedBlock(position + 1))
    cursor.setPosition(position + 1, mode);
  else
    return;
  setTextCursor(cursor);
}

std::optional<QString> FieldEdit::typedBy(const QKeyEvent* event) {
  // A shortcut (Ctrl+V, Ctrl+X) types nothing, whatever text it carries.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return u"\n"_qs;
  const QString text = event->text();
  const QList<uint> characters = text.toUcs4();
  if (characters.isEmpty() || (!QChar::isPrint(characters.front()) && characters.front() != u'\t')) return std::nullopt;
  return text;
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  stepOverJoin(event);
  inKeyPress_ = true;
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    if (!isReadOnly()) emit(event->matches(QKeySequence::Undo) ? undoAsked() : redoAsked());
    event->accept();
  } else {
    const std::optional<QString> typed = typedBy(event);
    if (typed && !isReadOnly())
      coming_ = Coming{textCursor().selectionStart(), Change::Came::typed, *typed, std::nullopt};
    const bool deletes = (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
                         !(event->modifiers() & Qt::ControlModifier);
    typingKey_ = typed || deletes;
    QPlainTextEdit::keyPressEvent(event);
    typingKey_ = false;
    coming_.reset();
  }
  inKeyPress_ = false;
}

// An input method commits text into an editable field only.
void FieldEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void FieldEdit::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats its press but comes up once.
  if (!event->isAutoRepeat()) emit keyReleased(number_);
  QPlainTextEdit::keyReleaseEvent(event);
}

}  // namespace varnelo
