#include "app/window/field_edit.h"

#include <QKeyEvent>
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

// The user state of a block that continues the line of the block before it.
// A block the user makes with Enter starts with the default state (-1): a
// real line break of the field's own kind. A pasted or dropped break keeps
// its bytes in the state of the block it starts.
constexpr int CONTINUES_LINE = 1;
constexpr int AFTER_CARRIAGE_RETURN = 2;
constexpr int AFTER_LINE_FEED = 3;
constexpr int AFTER_CR_LF = 4;

std::u16string_view lineBreakOfState(int state) {
  switch (state) {
    case AFTER_CARRIAGE_RETURN:
      return u"\r";
    case AFTER_LINE_FEED:
      return u"\n";
    case AFTER_CR_LF:
      return u"\r\n";
    default:
      return {};
  }
}

// The states of the blocks that a plain text's line breaks start when it is
// inserted: a document breaks a line at CR LF, CR, LF and the paragraph
// separator (which stands for no bytes of its own).
std::vector<int> lineBreakStates(QStringView text) {
  std::vector<int> states;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      states.push_back(AFTER_CR_LF);
      ++i;
    } else if (text[i] == u'\r') {
      states.push_back(AFTER_CARRIAGE_RETURN);
    } else if (text[i] == u'\n') {
      states.push_back(AFTER_LINE_FEED);
    } else if (text[i] == QChar::ParagraphSeparator) {
      states.push_back(-1);
    }
  }
  return states;
}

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
  QObject::connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
    keepJoins(position, removed, added);
    if (inserting_ && added > 0) {
      const auto [at, inserted] = *std::exchange(inserting_, std::nullopt);
      keepLineBreaksOf(at, inserted);
    }
    const int fromEnd = std::max(document()->characterCount() - (position + added), 0);
    changedFromEnd_ = changedFrom_ < 0 ? fromEnd : std::min(changedFromEnd_, fromEnd);
    changedFrom_ = changedFrom_ < 0 ? position : std::min(changedFrom_, position);
    caretAfterChanges_ = textCursor().position();
  });
}

// A change removes the joins whose separators it removed and moves those
// after it. The block it starts in keeps the kind of break it begins with
// (a join, or a real line break whose bytes the field holds):
// the document gives a block merged by a deletion the state of its last
// part, which would turn the line break before it into a join or back. The
// document may report a change wider than it was (an input method's commit
// counts the separator after it as removed and added again): a block in the
// added stretch that still continues a line is still a join.
void FieldEdit::keepJoins(int position, int removed, int added) {
  const auto kept = std::upper_bound(joins_.begin(), joins_.end(), position);
  const auto removedEnd = std::upper_bound(kept, joins_.end(), position + removed);
  for (auto join = removedEnd; join != joins_.end(); ++join) *join += added - removed;
  joins_.erase(kept, removedEnd);
  QTextBlock block = document()->findBlock(position);
  const bool continues = std::binary_search(joins_.begin(), joins_.end(), block.position());
  // A merged block's break is the one before it: the bytes it had, which
  // the field still holds.
  const int state = continues ? CONTINUES_LINE : -1;
  if ((block.userState() == CONTINUES_LINE) != continues || (removed > 0 && block.userState() != state))
    block.setUserState(state);
  // A block the change starts may carry the state of the block it split
  // (Enter at a block's start moves that block on): only a paste gives a
  // new break its bytes, once it is in (keepLineBreaksOf).
  for (block = block.next(); block.isValid() && block.position() <= position + added; block = block.next()) {
    if (block.userState() == CONTINUES_LINE)
      joins_.insert(std::lower_bound(joins_.begin(), joins_.end(), block.position()), block.position());
    else if (block.userState() != -1)
      block.setUserState(-1);
  }
}

std::optional<std::pair<int, int>> FieldEdit::changesSinceForgotten() const {
  if (changedFrom_ < 0) return std::nullopt;
  const int end = document()->characterCount() - 1;
  const int from = std::min(changedFrom_, end);
  return std::pair{from, std::max(from, end + 1 - changedFromEnd_)};
}

// An undo adds a redo step; a redo takes one, leaving some (a new edit takes
// them all, so the redo of the last step is told only by its key).
bool FieldEdit::undoneOrRedoneSinceForgotten() const {
  const int redoSteps = document()->availableRedoSteps();
  return undoKeyPressed_ || redoSteps > redoStepsWhenForgotten_ ||
         (redoSteps > 0 && redoSteps < redoStepsWhenForgotten_);
}

void FieldEdit::forgetChanges() {
  // The bytes read hold the breaks a paste gave: the blocks keep no kinds
  // that a later edit (Enter at a block's edge moves a block's state on)
  // could take for its own.
  if (const auto changed = changesSinceForgotten())
    for (QTextBlock block = document()->findBlock(changed->first); block.isValid() && block.position() <= changed->second;
         block = block.next())
      if (!lineBreakOfState(block.userState()).empty()) block.setUserState(-1);
  changedFrom_ = -1;
  changedFromEnd_ = 0;
  caretAfterChanges_ = -1;
  redoStepsWhenForgotten_ = document()->availableRedoSteps();
  undoKeyPressed_ = false;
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
  const bool cut = std::find(continues.begin(), continues.end(), true) != continues.end();
  // Undoing the join of two pieces would bring the block back without its
  // state, as a line break the text never had: such a field keeps no history.
  setUndoRedoEnabled(!cut);
  setPlainText(blocks);
  if (cut) markContinuingBlocks(document()->firstBlock(), continues);
}

QString FieldEdit::textBetween(int from, int to, std::vector<std::u16string_view>* lineBreaks) const {
  QString text;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    if (block.position() > from && block.userState() != CONTINUES_LINE) {
      text += u'\n';
      if (lineBreaks) lineBreaks->push_back(lineBreakOfState(block.userState()));
    }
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
  const bool undoable = isUndoRedoEnabled() && std::find(continues.begin(), continues.end(), true) == continues.end();
  setUndoRedoEnabled(false);
  cursor.insertText(blocks);
  markContinuingBlocks(document()->findBlock(last.position()), continues);
  setUndoRedoEnabled(undoable);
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
  // A write is no step the user can undo, as with a whole new text; and a
  // field cut into pieces keeps no history at all (see showText).
  const bool undoable = isUndoRedoEnabled() && std::find(continues.begin(), continues.end(), true) == continues.end();
  setUndoRedoEnabled(false);
  cursor.insertText(blocks);
  markContinuingBlocks(document()->findBlock(from), continues);
  setUndoRedoEnabled(undoable);
  return true;
}

void FieldEdit::amendLastEdit(qsizetype start, qsizetype length, const QString& replacement) {
  QTextCursor cursor(document());
  cursor.joinPreviousEditBlock();
  cursor.setPosition(positionOf(start));
  cursor.setPosition(positionOf(start + length), QTextCursor::KeepAnchor);
  cursor.insertText(replacement);
  cursor.endEditBlock();
}

void FieldEdit::keepLineBreaksOf(int at, QStringView inserted) {
  QTextBlock block = document()->findBlock(at);
  for (int state : lineBreakStates(inserted)) {
    do block = block.next();
    while (block.isValid() && block.userState() == CONTINUES_LINE);
    if (!block.isValid()) return;
    block.setUserState(state);
  }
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
  const int at = textCursor().selectionStart();
  if (hasLineLongerThan(text, LONGEST_LINE_PASTED_WHOLE)) {
    insertInPieces(text);
    keepLineBreaksOf(at, text);
  } else {
    // The breaks get their bytes as the change is reported, before anyone
    // reads the field (a drop reports it only when its edit block ends).
    inserting_ = {at, text};
    if (inDrop_) {
      // A drop inserts inside an edit block, where the editor would bring the
      // caret into view on a layout the change has not reached yet (a crash
      // when the text dropped near a line's end carries the caret past its
      // old end): the text goes in as plain text, and the drop brings the
      // caret into view once the block is done.
      textCursor().insertText(text);
    } else {
      QPlainTextEdit::insertFromMimeData(source);
      inserting_.reset();
    }
  }
  emit pasted(number_);
}

// A long line goes in cut into pieces, as a written text would: laying it
// out whole would hold the window for a second a few megabytes. Like a
// written text cut into pieces, the field then keeps no history.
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
  inDrop_ = true;
  QPlainTextEdit::dropEvent(event);
  inDrop_ = false;
  inserting_.reset();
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

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  stepOverJoin(event);
  if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) undoKeyPressed_ = true;
  inKeyPress_ = true;
  QPlainTextEdit::keyPressEvent(event);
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
