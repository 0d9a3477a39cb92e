#pragma once
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>

#include "display/field_display.h"
#include "display/shown_text.h"
#include "native/field_text.h"

namespace varnelo {

class FieldEdit;

// One field of the window: its editor and all that the window knows of what
// the editor shows (the bytes behind it, how much of a long text is shown so
// far, whether it waits for its text, what the user changed since the last
// read). It keeps one invariant: what it shows is what it reads back. A
// user's change that the bytes cannot hold (a character code page 936
// lacks, a paragraph separator) is shown as held once it is read.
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

  // The field's bytes; the user's changes read back, only where they touched
  // the text when the rest would come back as it was.
  FieldText read();
  // Shows a text the writer may keep too: a long text that changed in one
  // stretch is edited in place; a longer new one is shown in steps.
  void write(std::shared_ptr<const FieldText> text);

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

 private:
  void onContentsChanged();
  // The bytes of what the field shows; the field then shows them as held,
  // or with shownAsHeld only tells whether it does.
  FieldText readBack(bool* shownAsHeld);
  // The bytes of a replaced text that shows as `shown`, if there is one.
  std::optional<FieldText> earlierTextShownAs(const std::u16string& shown) const;
  void keepReplaced(std::shared_ptr<const FieldText> text);
  void showAsHeld(qsizetype from, const std::u16string& shown, const FieldText& bytes, bool* onlyTell);
  void showFromBeginning();
  void showMore(size_t bytes);
  void showColours();

  const int number_;
  FieldEdit* const edit_;
  // The bytes last written or read; they stand until the user edits the
  // field, so that bytes a widget cannot show survive unchanged. Shared
  // with the writer where it keeps them too.
  std::shared_ptr<const ShownText> shown_ = std::make_shared<const ShownText>(FieldText());
  // The texts the user's edits replaced since the last write, the latest
  // first: an undo or redo that brings one back brings back its bytes, line
  // breaks of every kind among them. A few only, and none past a size.
  std::deque<std::shared_ptr<const FieldText>> replaced_;
  bool editedSinceRead_ = false;
  // The widget shows exactly text_ as written, untouched by the user since.
  bool showsWrittenText_ = false;
  bool beingWritten_ = false;
  // How many bytes of a written text the widget shows so far.
  size_t shownBytes_ = 0;
  bool waiting_ = false;
  // Runs from the start of a wait until the field looks waiting: a result
  // that lands before (the usual keystroke) leaves the look alone, which
  // would otherwise lay out the text in view twice.
  QTimer* waitingLookDelay_;
  bool editPosted_ = false;
  bool changing_ = false;  // the user's change is being reported
};

}  // namespace varnelo
