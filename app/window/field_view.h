#pragma once
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/window/field_edit.h"
#include "display/field_display.h"
#include "display/field_history.h"
#include "display/shown_text.h"
#include "native/field_text.h"

namespace varnelo {

// One field of the window: its bytes, which are the truth, and its editor, a
// view of them. Every change the editor reports is applied to the bytes as a
// change (FieldEdit::Change: what went, what came and where from), and the
// field keeps its own history of byte changes for undo and redo; nothing is
// read back from what the editor shows. A change whose bytes show otherwise
// than the user made it (a character code page 936 lacks shows as "?", a CR
// met by an LF as one break) is shown as held once the editor is done with it.
class FieldView : public QObject {
  Q_OBJECT
 public:
  FieldView(int number, FieldEdit* edit);
  int number() const { return number_; }
  FieldEdit* edit() const { return edit_; }

  // The bytes last written or read, and whether the user has changed the
  // field since (the bytes then say nothing of what it shows).
  const std::shared_ptr<const FieldText>& heldText() const { return shown_->sharedBytes(); }
  // Those bytes with the index of their places in what the field shows.
  const std::shared_ptr<const ShownText>& shown() const { return shown_; }
  bool editedSinceRead() const { return editedSinceRead_; }
  // Whether the view itself is changing what the editor shows (writing, or
  // showing a text as held): a caret it moves is none of the user's.
  bool changingShownText() const { return beingWritten_; }
  // The places of the held bytes in what the field shows.
  const DisplayIndex& displayIndex() const { return shown_->index(); }

  // The field's bytes, the user's changes with them; from now on they are
  // the held text.
  FieldText read();
  // Shows a text the writer may keep too: a long text that changed in one
  // stretch is edited in place; a longer new one is shown in steps. Into
  // field 1 a write is a step of its history (but for the first text it
  // shows); any other field's write starts its history afresh.
  void write(std::shared_ptr<const FieldText> text);

  // Takes back the last step of the field's history, or does again the last
  // undone: the field then holds exactly the bytes it held before (after) it.
  void undo();
  void redo();

  // Whether the field shows only the beginning of a long text; the next
  // step of it; the rest at once (before the user acts on the field).
  bool stillShowing() const { return showsWrittenText_ && shownBytes_ < shown_->bytes().size(); }
  void showStep();
  void finishShowing();

  // A field that waits for its text refuses edits (the caret still moves and
  // text can be selected and copied) and, once it has waited a moment
  // (WAITING_LOOK_AFTER_MS), is greyed, as is one still being shown in steps.
  void setWaiting(bool waiting);
  bool waiting() const { return waiting_; }

 signals:
  // The user changed the text, by any route.
  void changedByUser(int field);
  // The user released a key in the field, or changed it without a key (a
  // paste from the menu or the mouse, a drop, an input method, undo from the
  // menu): once per change, after it.
  void edited(int field);
  // A long text waits to be shown in steps.
  void stepsWaiting();
  // The field shows as held what the user put there: `replaced` is what it showed before.
  void shownAsHeld(int field, const QString& replaced);
  // The bytes a read handed out while the editor still showed them otherwise
  // are shown now, and are the held text.
  void readTextShown(int field);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void onContentsChanged();
  void changedByTheUser();
  // Applies a change the editor reported to the bytes.
  void apply(const FieldEdit::Change& change);
  void takeStep(std::optional<ByteChange> step);
  const FieldText& bytes() const { return edited_ ? *edited_ : shown_->bytes(); }
  FieldText& editedBytes();
  // Makes the editor show the held bytes where it may not: [from, to) of
  // them. A user's change only amended (beingWritten_) tells what it replaced.
  void showHeld(size_t from, size_t to, bool amendsUsersChange);
  void showHeldLater(size_t from, size_t to);
  void showAllHeld();
  void showFromBeginning();
  void showMore(size_t bytes);
  void showColours();

  const int number_;
  FieldEdit* const edit_;
  // The bytes last written or read; shared with the writer where it keeps them too.
  std::shared_ptr<const ShownText> shown_ = std::make_shared<const ShownText>(FieldText());
  // The bytes since the user's first change after that, until they are read.
  std::optional<FieldText> edited_;
  FieldHistory history_;
  // A stretch of the bytes that the editor does not show as held yet.
  std::optional<std::pair<size_t, size_t>> notShownAsHeld_;
  bool shownAnything_ = false;
  bool editedSinceRead_ = false;
  // The widget shows exactly text_ as written, untouched by the user since.
  bool showsWrittenText_ = false;
  bool beingWritten_ = false;
  // The view changes the editor from bytes already held (an undo, a redo).
  bool showingHeld_ = false;
  // How many bytes of a written text the widget shows so far.
  size_t shownBytes_ = 0;
  bool waiting_ = false;
  // Runs from the start of a wait until the field looks waiting: a result
  // that lands before (the usual keystroke) leaves the look alone, which
  // would otherwise lay out the text in view twice.
  QTimer* waitingLookDelay_;
  bool editPosted_ = false;
  bool changing_ = false;  // the user's change is being reported
  // A read handed out the bytes before the editor showed them as held; no
  // change of the user's came since.
  bool readBeforeShown_ = false;
  bool documentChanged_ = false;
};

}  // namespace varnelo
