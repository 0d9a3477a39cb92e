#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>

#include "app/rules/selection_marks.h"
#include "registry/field_registry.h"

namespace varnelo {

class FieldView;

// Marks, in every field, what the latest selection stands for, in a colour
// of its own, and tells what one selected character is (or, in field 1, the
// character after the caret). The marks are worked out once the events of a
// turn are done, so a drag that moves the selection many times costs one.
class SelectionMarker : public QObject {
  Q_OBJECT
 public:
  SelectionMarker(const std::array<FieldView*, FIELD_COUNT>& views, QObject* parent);
  void useMarks(SelectionMarks* marks) { marks_ = marks; }

  // The user moved the selection or the caret in a field.
  void selectionMoved(int field);
  // A field shows a new text (or waits for one): its mark is shown anew,
  // and a field that waited shows its mark now.
  void textShown(int field);
  // The user changed a field: every mark goes, and once its text is read
  // the caret there is the selection.
  void clear(int field);
  // The moves so far are no reason to replace a notice.
  void forgetMoves() { userMoved_ = false; }
  // A user's own text has been read: its field's mark can be shown.
  void readingLanded() { tellAgain(); }
  // The link box tells nothing of its own any more (a notice went): the
  // facts of the selection are told again.
  void tellAgain() {
    if (selectedField_) timer_->start();
  }

  // The field whose selection (or caret) the marks and facts tell of; none
  // before any.
  int selectedField() const { return selectedField_; }

  // The colour of a mark, which is not the selection's.
  static const QColor& markColour();

 signals:
  // What the link box tells of the one character the selection stands for;
  // empty when there is none.
  // userMoved: the user moved the selection or caret since the last facts.
  void characterFacts(const QString& facts, bool userMoved);

 private:
  void update();
  void showMark(int field, const std::optional<Stretch>& mark);
  // What a first selection of a text would work out, done while the window
  // is idle: every field's display places and field 1's characters counted.
  void prepare();

  std::array<FieldView*, FIELD_COUNT> views_;
  SelectionMarks* marks_ = nullptr;
  QTimer* timer_;
  QTimer* prepareTimer_;
  int selectedField_ = 0;  // where the latest selection is; 0 after an edit
  bool userMoved_ = false;  // since the last facts
  // What each field marks now, as shown offsets; none for no mark.
  std::array<std::optional<std::pair<qsizetype, qsizetype>>, FIELD_COUNT + 1> shown_;
};

}  // namespace varnelo
