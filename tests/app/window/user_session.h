#pragma once
#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/rules/field_rules.h"
#include "app/rules/memory_window.h"
#include "app/rules/selection_marks.h"
#include "app/window/main_window.h"
#include "tests/refresh/held_runner.h"

namespace varnelo {

class FieldEdit;

// The window as the rules see it, telling when they write: a caret that a
// write moves is none of the user's.
class WritesSeen : public FieldWindow {
 public:
  explicit WritesSeen(MainWindow& window) : window_(window) {}
  bool writing() const { return writing_; }
  FieldText getFieldText(int field) override { return window_.getFieldText(field); }
  void setFieldText(int field, const FieldText& text) override {
    setSharedFieldText(field, std::make_shared<const FieldText>(text));
  }
  void setSharedFieldText(int field, std::shared_ptr<const FieldText> text) override {
    writing_ = true;
    if (written_) written_(field, *text);
    window_.setSharedFieldText(field, std::move(text));
    writing_ = false;
  }
  // Told of every write before it is made.
  void onWrite(std::function<void(int, const FieldText&)> written) { written_ = std::move(written); }
  bool fieldHasFocus(int field) override { return window_.fieldHasFocus(field); }
  void setWindowTitle(const FieldText& title) override { window_.setWindowTitle(title); }

 private:
  MainWindow& window_;
  bool writing_ = false;
  std::function<void(int, const FieldText&)> written_;
};

// Drags text over a field from outside and drops it at point (in its viewport).
void dropText(FieldEdit* edit, QPoint point, const QString& text);

// A user at the real window (Qt events, as a person makes them: keys pressed
// and released, pastes by key and from the menu, cuts, drops, input-method
// commits, undo and redo, Tab, clicks, drags, selections by key and mouse,
// the paste hint), with the window's work landing at moments and in an order
// that `choose` picks. Beside it the same rules run synchronously on a window
// in memory and are told the same actions, as the user made them of what the
// window showed.
//
// After every action the field acted on holds the bytes it held before with
// the action applied to the stretch it touched, and nothing else changed (line
// breaks of every kind are bytes); an undo right after a paste, a cut, a drop
// or an input method gives back the bytes before it; a key that changes no
// text in a converter field makes no field wait. After every selection or
// caret move each field's mark and the link box's facts are those a fresh
// computation gives from the same texts. A field that accepts edits holds what
// the synchronous rules give; settling (all work landed) checks that every
// field does. Fields the user changed are read back at random moments only,
// as reading one can hide what depends on a field not yet read.
//
// A failure names its check in brackets ("[bytes] ..."); VARNELO_SESSION_IGNORE
// lists checks (comma separated) whose failures are only logged, to hunt past
// a known one.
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
  // What an action should make of a field: these bytes, of which only
  // [touchedFrom, touchedTo) may differ from what it held before.
  struct Expected {
    FieldText bytes;
    size_t touchedFrom, touchedTo;
  };
  // The session's own record of a field's history: the texts its steps
  // went between, the one it holds now, and the typed run the last step is
  // (characters typed on at its end, or Backspace and Delete on at its
  // start), which the next such key extends. Every undo and redo is checked
  // against it.
  enum class Typing { no, inserting, deleting };
  struct Steps {
    std::vector<FieldText> texts;
    size_t now = 0;
    Typing run = Typing::no;
    size_t runPlace = 0;  // where the run goes on
  };
  // Each field's mark as shown offsets (none for no mark), and the link box.
  struct ShownMarks {
    std::array<std::optional<std::pair<qsizetype, qsizetype>>, FIELD_COUNT + 1> marks;
    QString facts;
  };

  unsigned choose(unsigned n) { return choose_(n); }
  QString randomText(bool large);
  int randomField();
  void focusField(int field);
  // Places the cursor at a shown place (sometimes at a block's edge) and
  // returns its shown offset.
  qsizetype placeCursor(int field);
  // Selects between two such places; their shown offsets, in order.
  std::pair<qsizetype, qsizetype> selectStretch(int field);
  // The bytes a field holds, read back only when the user changed it since
  // it was last read.
  FieldText bytesOf(int field);

  // Actions, each a user's; they return false once a check fails.
  bool type(int field, std::optional<QString> text = std::nullopt);
  bool deleteKey(int field, bool backspace);
  bool arrowThenType(int field);
  bool selectAndType(int field);
  bool paste(int field, bool byKey);
  bool cut(int field, bool byKey);
  bool drop(int field);
  bool commitInputMethod(int field);
  bool undoOrRedo(int field, bool undo);
  bool tab();
  bool clickInto(int field);
  bool clickHint();
  bool select(int field);
  // A key that changes no text in a converter field, then at once typing in field 1.
  bool keyThenTypeInFieldOne();
  bool pressKeyThatChangesNothing(int field);
  void landWork();
  // The user waits: every job, the paste hint's too, lands.
  bool pause();

  // After an action on field (by a key when keyed): the field holds
  // `expected` unless it refused edits; the synchronous rules are told the
  // edit, or the key; then everything is checked.
  bool afterEdit(int field, bool keyed, bool wasReadOnly, const FieldText& before, const std::optional<Expected>& expected,
                 const char* check = "bytes");
  // The edit of shown [from, to) of `before` into `middle`'s bytes (an LF
  // that would join a lone CR before it comes as a CR).
  static Expected edited(const FieldText& before, qsizetype from, qsizetype to, const FieldText& middle);
  void keyReleasedIn(int field, bool wasReadOnly);
  // A change the user made of before, as expected, into the field's record.
  void recordStep(int field, const FieldText& before, const Expected& after, Typing typing);
  // A write into the field: a step of field 1's history; any other field's starts afresh.
  void recordWrite(int field, const FieldText& text);
  // Undo or Redo from the field's own context menu; false if the menu offered it disabled.
  bool fromContextMenu(FieldEdit* edit, const char* action);
  bool check();
  bool checkMarks();
  bool checkDecodeAccount();
  // Whether a field shows its mark yet: a waiting field shows it when its
  // result lands.
  bool showsMarkYet(int field) const;
  ShownMarks expectedMarks(int selected);
  ShownMarks shownMarks() const;
  bool fail(const char* check, const std::string& what);
  void note(const std::string& line);

  std::function<unsigned(unsigned)> choose_;
  MainWindow window_;
  WritesSeen writes_{window_};
  HeldRunner held_;
  HeldRunner hints_;  // the paste hint's work, apart: a hint on its way may keep the link box blank
  FieldRules rules_{writes_, held_};
  SelectionMarks marks_{rules_};  // every selection and caret move marks, as in the program
  MemoryWindow model_;
  FieldRules synchronous_{model_};
  FieldText lastPaste_;  // field 1's text after its last paste, for the hint
  // The field whose selection or caret the window's marks stand for, as of
  // the last check.
  int markedField_ = 0;
  // The last action, if one that changed a field: the field, for an undo
  // right after it.
  std::optional<int> undoable_;
  std::array<Steps, FIELD_COUNT + 1> steps_;
  std::string failure_;
  std::string log_;
};

}  // namespace varnelo
