#pragma once
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <optional>
#include <string_view>
#include <string_view>
#include <utility>
#include <vector>

namespace varnelo {

// One field of the window: a word-wrapping multi-line editor whose key
// releases are reported with the field's number.
//
// Laying out a line costs time in proportion to its whole length, and a field
// of escapes or Base64 is one line of megabytes. So a long line is held as
// pieces of at most LINE_PIECE_LENGTH characters, one text block each, which the
// editor lays out only when they come into view; the joins between the pieces
// are not line breaks, and the text read back or copied has none there.
// Every new result lays out its first piece (the cursor's) and its last (the
// scroll bar's), and an edit in place the piece it touches, so the length sets
// what a write costs: 1024 keeps a keystroke's sixteen writes within a frame,
// at the price of a short line where a piece of an unbroken run ends.
class FieldEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  static constexpr qsizetype LINE_PIECE_LENGTH = 1024;

  FieldEdit(int number, QWidget* parent);
  int number() const { return number_; }

  // Replaces the whole text ("\n" between lines), choosing a wrap mode the
  // text can be laid out in.
  void showText(QStringView text);
  // A whole text in parts: the first replaces the text, in the wrap mode
  // given, and each appendText adds the next part.
  void startText(QStringView first, bool wrapAnywhere);
  void appendText(QStringView more);
  // Whether a text of these code page 936 bytes needs wrapping anywhere: the
  // choice for a text shown in parts, judged by its bytes (a run of
  // double-byte characters counts twice, and is broken anywhere anyway).
  static bool needsWrapAnywhere(std::string_view bytes);
  // The text as shown, "\n" between lines; U+2028 stays as it is.
  QString shownText() const;
  // The text between two document positions, without the joins between
  // pieces. With lineBreaks, for each line break in it the bytes the user
  // gave it (a pasted or dropped CR, LF or CR LF), or nothing where the user
  // gave none (Enter, or a break the text had).
  QString textBetween(int from, int to, std::vector<std::u16string_view>* lineBreaks = nullptr) const;
  // The place in the shown text of a document position, and back.
  qsizetype shownOffsetOf(int position) const;
  int positionOf(qsizetype shownOffset) const;

  // The document positions [from, to) outside which nothing has changed
  // since forgetChanges(); none if nothing has.
  std::optional<std::pair<int, int>> changesSinceForgotten() const;
  // Where the caret stood after the last of those changes.
  std::optional<int> caretAfterChanges() const {
    return caretAfterChanges_ < 0 ? std::nullopt : std::optional(caretAfterChanges_);
  }
  // Whether an undo or a redo has changed the text since forgetChanges().
  bool undoneOrRedoneSinceForgotten() const;
  void forgetChanges();
  // Replaces `length` units of the shown text from `start` with replacement,
  // in place, so that only the blocks it touches are built and laid out again;
  // false (and nothing done) when the replacement would need another wrap mode.
  bool replaceShown(qsizetype start, qsizetype length, const QString& replacement);
  // Replaces `length` units of the shown text from `start` as part of the
  // user's last edit: one undo takes back both.
  void amendLastEdit(qsizetype start, qsizetype length, const QString& replacement);

  // Whether a key press is being handled: a change it makes is reported
  // when the key comes up.
  bool inKeyPress() const { return inKeyPress_; }

 signals:
  void keyReleased(int field);
  // The user pasted (or dropped) text into the field.
  void pasted(int field);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Gives the blocks that the line breaks of `inserted` started after
  // position `at` the kinds of those breaks.
  void keepLineBreaksOf(int at, QStringView inserted);
  void insertInPieces(const QString& text);
  static QString cutIntoBlocks(QStringView text, std::vector<bool>& continues, qsizetype before = 0);
  // Marks the blocks after first: continues[i] for the (i+1)th after it.
  void markContinuingBlocks(QTextBlock first, const std::vector<bool>& continues);
  void keepJoins(int position, int removed, int added);
  bool startsJoinedBlock(int position) const { return std::binary_search(joins_.begin(), joins_.end(), position); }
  // Moves the caret over a join (which shows as nothing) to where a key
  // that deletes or moves acts on a character the user sees.
  void stepOverJoin(const QKeyEvent* event);

  int number_;
  // The changes since forgetChanges(): from changedFrom_, to changedFromEnd_
  // before the document's end.
  int changedFrom_ = -1;
  int changedFromEnd_ = 0;
  int caretAfterChanges_ = -1;
  // The redo steps there were at forgetChanges(), and whether an undo or
  // redo key was pressed since.
  int redoStepsWhenForgotten_ = 0;
  bool undoKeyPressed_ = false;
  // The document positions of the blocks that continue the line before them.
  std::vector<int> joins_;
  bool inKeyPress_ = false;
  bool inDrop_ = false;
  // Where a paste or drop puts what text, until its change is reported.
  std::optional<std::pair<int, QString>> inserting_;
};

}  // namespace varnelo
