#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <string>

#include "app/rules/field_rules.h"
#include "app/rules/memory_window.h"
#include "app/rules/selection_marks.h"
#include "app/window/main_window.h"
#include "tests/refresh/held_runner.h"

namespace varnelo {

class FieldEdit;

// Drags text over a field from outside and drops it at point (in its viewport).
void dropText(FieldEdit* edit, QPoint point, const QString& text);

// A user at the real window (Qt events, as a person makes them: keys pressed
// and released, pastes by key and from the menu, drops, input-method commits,
// undo and redo, Tab and clicks, the paste hint), with the window's work
// landing at moments and in an order that `choose` picks. Beside it the same
// rules run synchronously on a window in memory and are told the same
// actions, as the user made them of what the window showed.
//
// Every step checks that each field reads back as what it shows, that an edit
// did to the shown text what the user's action means, and that a field that
// accepts edits holds what the synchronous rules give; settling (all work
// landed) checks that every field does.
class UserSession {
 public:
  // choose(n) gives a number below n (n > 0); it decides everything.
  explicit UserSession(std::function<unsigned(unsigned)> choose);

  // One action or a few landed jobs; false once a check fails.
  bool step();
  // Lets all work land and the window finish showing it; false if any field
  // then differs from the synchronous rules or still waits.
  bool settle();
  const std::string& failure() const { return failure_; }
  // What the session did so far, a line per action, for a failure's report.
  const std::string& log() const { return log_; }

 private:
  unsigned choose(unsigned n) { return choose_(n); }
  QString randomText(bool large);
  int randomField();
  void focusField(int field);
  // Places the cursor at a shown place (sometimes at a block's edge) and
  // returns its shown offset.
  qsizetype placeCursor(int field);

  // Actions, each a user's; they return false once a check fails.
  bool type(int field);
  bool deleteKey(int field, bool backspace);
  bool arrowThenType(int field);
  bool selectAndType(int field);
  bool paste(int field, bool byKey);
  bool drop(int field);
  bool commitInputMethod(int field);
  bool undoOrRedo(int field);
  bool tab();
  bool clickInto(int field);
  bool clickHint();
  void landWork();

  // After an action on field (by a key when keyed): the field shows
  // `expected` (as the field can hold it) unless it refused edits; the
  // synchronous rules are told the edit, or the key; then everything is checked.
  bool afterEdit(int field, bool keyed, bool wasReadOnly, const QString& before, const std::optional<QString>& expected);
  void keyReleasedIn(int field, bool wasReadOnly);
  bool check();
  bool fail(const std::string& what);
  void note(const std::string& line);

  std::function<unsigned(unsigned)> choose_;
  MainWindow window_;
  HeldRunner held_;
  FieldRules rules_{window_, held_};
  SelectionMarks marks_{rules_};  // every selection and caret move marks, as in the program
  MemoryWindow model_;
  FieldRules synchronous_{model_};
  FieldText lastPaste_;  // field 1's text after its last paste, for the hint
  std::string failure_;
  std::string log_;
};

}  // namespace varnelo
