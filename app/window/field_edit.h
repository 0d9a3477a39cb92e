#pragma once
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <optional>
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
  // pieces.
  QString textBetween(int from, int to) const;
  // The place in the shown text of a document position, and back.
  qsizetype shownOffsetOf(int position) const;
  int positionOf(qsizetype shownOffset) const;

  // Replaces `length` units of the shown text from `start` with replacement,
  // in place, so that only the blocks it touches are built and laid out again;
  // false (and nothing done) when the replacement would need another wrap mode.
  bool replaceShown(qsizetype start, qsizetype length, const QString& replacement);

  // Whether a key press is being handled: a change it makes is reported
  // when the key comes up.
  bool inKeyPress() const { return inKeyPress_; }

  // Whether undo and redo have a step to take (the field's view keeps the
  // history; the document keeps none), for the keys and the context menu.
  void setHistoryState(bool canUndo, bool canRedo) {
    canUndo_ = canUndo;
    canRedo_ = canRedo;
  }

  // One change of the text as the document reports it, in shown units:
  // from `from`, `removed` units went and `added` came. Where part of it came
  // with bytes of its own, `came` says how and `cameAt` where in added.
  struct Change {
    enum class Came { typed, pasted };
    qsizetype from = 0, removed = 0;
    QString added;
    std::optional<Came> came;
    QString cameText;  // what was typed or pasted, as it came
    qsizetype cameAt = 0;
    // Made by a key that types, Enter, Backspace or Delete: such changes in a
    // row are one step of the history.
    bool byTypingKey = false;
    // For a drag from this field, the shown stretch it was dragged from.
    std::optional<std::pair<qsizetype, qsizetype>> draggedFrom;
  };

 signals:
  void keyReleased(int field);
  // The user pasted (or dropped) text into the field.
  void pasted(int field);
  // The document changed, by the user's hand or the window's.
  void changed(const FieldEdit::Change& change);
  // The user asked to undo or redo, by key or from the context menu.
  void undoAsked();
  void redoAsked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void reportChange(int position, int removed, int added);
  void insertInPieces(const QString& text);
  static QString cutIntoBlocks(QStringView text, std::vector<bool>& continues, qsizetype before = 0);
  // Marks the blocks after first: continues[i] for the (i+1)th after it.
  void markContinuingBlocks(QTextBlock first, const std::vector<bool>& continues);
  // Inserts blocks cut by cutIntoBlocks at the cursor, the first joining the
  // block at position firstBlock, and reports change for them.
  void insertCut(QTextCursor& cursor, const QString& blocks, int firstBlock, const std::vector<bool>& continues,
                 Change change);
  void keepJoins(int position, int removed, int added);
  bool startsJoinedBlock(int position) const { return std::binary_search(joins_.begin(), joins_.end(), position); }
  // The shown offset of a position as the joins stand before a change.
  qsizetype shownOffsetBeforeChange(int position) const {
    return position - (std::upper_bound(joins_.begin(), joins_.end(), position) - joins_.begin());
  }
  // Moves the caret over a join (which shows as nothing) to where a key
  // that deletes or moves acts on a character the user sees.
  void stepOverJoin(const QKeyEvent* event);
  // What a key press types at the caret, if anything: its text, or an LF for Enter.
  static std::optional<QString> typedBy(const QKeyEvent* event);

  int number_;
  // The document positions of the blocks that continue the line before them.
  std::vector<int> joins_;
  bool inKeyPress_ = false;
  bool typingKey_ = false;  // the key pressed types, or is Enter, Backspace or Delete
  bool inDrop_ = false;
  // The field is inserting a text cut into pieces: it keeps the joins
  // itself, and reports the change it was given when the document makes it.
  bool cutting_ = false;
  std::optional<Change> cutChange_;
  bool canUndo_ = false, canRedo_ = false;
  // While a drag from this field is dropped, the shown stretch it left.
  std::optional<std::pair<qsizetype, qsizetype>> draggedFrom_;
  // Where text with bytes of its own goes in, and what, until its change is
  // reported: the document position and the change's provenance.
  struct Coming {
    int at;
    Change::Came came;
    QString text;
    std::optional<std::pair<qsizetype, qsizetype>> draggedFrom;
  };
  std::optional<Coming> coming_;
};

}  // namespace varnelo
