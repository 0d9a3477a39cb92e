#include "tests/app/window/user_session.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <cstdio>
#include <cstdlib>

#include "app/window/field_edit.h"
#include "detection/form_detection.h"
#include "display/field_display.h"

namespace varnelo {
namespace {

QString shown(const FieldText& text) { return QString::fromStdU16String(fieldTextToDisplay(text)); }

// What a field shows once it holds a text typed or pasted as `typed`: a
// character code page 936 lacks as "?", any line break as one.
QString asHeld(const QString& typed) { return shown(displayToFieldText(typed.toStdU16String())); }

// Where the character before or after a shown offset begins or ends.
qsizetype characterBefore(const QString& text, qsizetype offset) {
  if (offset <= 0) return 0;
  return offset >= 2 && text[offset - 1].isLowSurrogate() && text[offset - 2].isHighSurrogate() ? offset - 2
                                                                                               : offset - 1;
}
qsizetype characterAfter(const QString& text, qsizetype offset) {
  if (offset >= text.size()) return text.size();
  return offset + 1 < text.size() && text[offset].isHighSurrogate() && text[offset + 1].isLowSurrogate()
             ? offset + 2
             : offset + 1;
}

// Where two texts part, with a little of each around it.
std::string whereTheyDiffer(const QString& a, const QString& b) {
  qsizetype at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const auto around = [at](const QString& text) { return text.mid(std::max<qsizetype>(at - 20, 0), 40).toUtf8().toStdString(); };
  return " (they part at " + std::to_string(at) + ": \"" + around(a) + "\" against \"" + around(b) + "\")";
}

std::string quoted(const QString& text) {
  QString shortened = text.size() > 60 ? text.left(30) + "…" + text.right(30) : text;
  return "\"" + shortened.toUtf8().toStdString() + "\" (" + std::to_string(text.size()) + " units)";
}

const char* const SMALL_PIECES[] = {
    "abc", "Varnelo", " ", "  ", "中文", "测试汉字", "😀", "❤️", "가", "é", "\u00A0", "\n", "\u2028", "%E4%B8%AD",
    "5Lit5paH", "\\u4e2d", "x", "ß", "1", "&#20013;"};
// Wholly one form each, for the paste hint.
const char* const FORMS[] = {"5L2g5aW977yM5LiW55WM", "%E4%BD%A0%E5%A5%BD%EF%BC%8C%E4%B8%96%E7%95%8C",
                             "\\u4f60\\u597d\\uff0c\\u4e16\\u754c"};

}  // namespace

void dropText(FieldEdit* edit, QPoint point, const QString& text) {
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &enter);
  QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &move);
  QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &drop);
}

UserSession::UserSession(std::function<unsigned(unsigned)> choose) : choose_(std::move(choose)) {
  rules_.showActivityIn(window_);
  window_.connect(rules_);
  window_.offerPasteHints(held_);
  window_.markSelections(marks_, &held_);
  window_.show();
  window_.activateWindow();
  (void)QTest::qWaitForWindowActive(&window_);
  window_.field(PLAIN_TEXT_FIELD)->setFocus();
  rules_.onWindowCreated();
  model_.connect(synchronous_);
  model_.focus(PLAIN_TEXT_FIELD);
  synchronous_.onWindowCreated();
  settle();
}

QString UserSession::randomText(bool large) {
  if (large) {
    // Past the length from which a new text shows first screens.
    QString text;
    const QString unit = QString::fromUtf8("中文 Varnelo 😀 测试 ");
    while (text.size() < (300 << 10) / 2) text += unit;
    return text;
  }
  if (choose(8) == 0) return QString::fromUtf8(FORMS[choose(std::size(FORMS))]);
  QString text;
  for (unsigned pieces = 1 + choose(6); pieces > 0; --pieces)
    text += QString::fromUtf8(SMALL_PIECES[choose(std::size(SMALL_PIECES))]);
  return text;
}

int UserSession::randomField() {
  return choose(2) == 0 ? PLAIN_TEXT_FIELD : 2 + static_cast<int>(choose(FIELD_COUNT - 1));
}

void UserSession::focusField(int field) {
  window_.field(field)->setFocus();
  QCoreApplication::processEvents();
  model_.focus(field);
}

qsizetype UserSession::placeCursor(int field) {
  FieldEdit* edit = window_.field(field);
  QTextDocument* document = edit->document();
  int position;
  if (choose(2) == 0) {
    // At the start or the end of a block: where a long line's pieces join.
    QTextBlock block = document->findBlockByNumber(static_cast<int>(choose(document->blockCount())));
    position = choose(2) == 0 ? block.position() : block.position() + block.length() - 1;
  } else {
    position = static_cast<int>(choose(document->characterCount()));
  }
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(position);
  edit->setTextCursor(cursor);
  return edit->shownOffsetOf(position);
}

bool UserSession::step() {
  const unsigned action = choose(20);
  const int field = randomField();
  switch (action) {
    case 0:
    case 1:
    case 2:
      return type(field);
    case 3:
      return deleteKey(field, true);
    case 4:
      return deleteKey(field, false);
    case 5:
      return arrowThenType(field);
    case 6:
      return selectAndType(field);
    case 7:
      return paste(field, true);
    case 8:
      return paste(field, false);
    case 9:
      return drop(field);
    case 10:
      return commitInputMethod(field);
    case 11:
      return undoOrRedo(field);
    case 12:
      return tab();
    case 13:
      return clickInto(field);
    case 14:
      return clickHint();
    default:
      landWork();
      return check();
  }
}

bool UserSession::type(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText beforeBytes = window_.getFieldText(field);
  const QString before = shown(beforeBytes);
  const qsizetype at = placeCursor(field);
  const QString text = randomText(false);
  note("type " + quoted(text) + " at " + std::to_string(at) + " in field " + std::to_string(field));
  // One key per character; a line break is Enter.
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype next = characterAfter(text, i);
    const QString character = text.mid(i, next - i);
    if (character == "\n")
      QTest::keyClick(edit, Qt::Key_Return);
    else
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, Qt::NoModifier);
    i = next;
  }
  return afterEdit(field, true, readOnly, before, before.left(at) + text + before.mid(at));
}

bool UserSession::deleteKey(int field, bool backspace) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  const qsizetype at = placeCursor(field);
  note(std::string(backspace ? "Backspace" : "Delete") + " at " + std::to_string(at) + " in field " +
       std::to_string(field));
  QTest::keyClick(edit, backspace ? Qt::Key_Backspace : Qt::Key_Delete);
  const qsizetype from = backspace ? characterBefore(before, at) : at;
  const qsizetype to = backspace ? at : characterAfter(before, at);
  return afterEdit(field, true, readOnly, before, before.left(from) + before.mid(to));
}

bool UserSession::arrowThenType(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  const qsizetype at = placeCursor(field);
  const bool left = choose(2) == 0;
  note(std::string(left ? "Left" : "Right") + " from " + std::to_string(at) + ", then Z, in field " +
       std::to_string(field));
  QTest::keyClick(edit, left ? Qt::Key_Left : Qt::Key_Right);
  keyReleasedIn(field, readOnly);
  if (!check()) return false;
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Z, QString("Z"), Qt::NoModifier);
  const qsizetype moved = left ? characterBefore(before, at) : characterAfter(before, at);
  return afterEdit(field, true, readOnly, before, before.left(moved) + "Z" + before.mid(moved));
}

bool UserSession::selectAndType(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  qsizetype from = placeCursor(field);
  const int anchor = edit->textCursor().position();
  qsizetype to = placeCursor(field);
  QTextCursor cursor = edit->textCursor();
  const int end = cursor.position();
  cursor.setPosition(anchor);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  if (from > to) std::swap(from, to);
  note("select " + std::to_string(from) + " to " + std::to_string(to) + " and type x in field " +
       std::to_string(field));
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_X, QString("x"), Qt::NoModifier);
  return afterEdit(field, true, readOnly, before, before.left(from) + "x" + before.mid(to));
}

bool UserSession::paste(int field, bool byKey) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  const bool large = field == PLAIN_TEXT_FIELD && choose(40) == 0;
  const QString text = randomText(large);
  QApplication::clipboard()->setText(text);
  const bool whole = choose(3) == 0;
  qsizetype at = 0;
  if (whole)
    edit->selectAll();
  else
    at = placeCursor(field);
  note(std::string(byKey ? "Ctrl+V" : "menu paste") + " of " + quoted(text) + (whole ? " over all" : " at " + std::to_string(at)) +
       " in field " + std::to_string(field));
  if (byKey) {
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  } else {
    edit->paste();
  }
  const QString expected = whole ? text : before.left(at) + text + before.mid(at);
  if (!afterEdit(field, byKey, readOnly, before, expected)) return false;
  if (field == PLAIN_TEXT_FIELD && !readOnly) lastPaste_ = window_.getFieldText(PLAIN_TEXT_FIELD);
  return true;
}

bool UserSession::drop(int field) {
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  const QString text = randomText(false);
  const QRect area = edit->viewport()->rect();
  const QPoint point(static_cast<int>(choose(static_cast<unsigned>(area.width()))),
                     static_cast<int>(choose(static_cast<unsigned>(area.height()))));
  const qsizetype at = edit->shownOffsetOf(edit->cursorForPosition(point).position());
  note("drop " + quoted(text) + " at " + std::to_string(at) + " in field " + std::to_string(field));
  dropText(edit, point, text);
  // The editor's own hit test of a drop may land a line from what
  // cursorForPosition gives for the same point (in a scrolled long line): the
  // text must go in whole, at one place, near where the texts part.
  const QString now = shown(window_.getFieldText(field));
  qsizetype parting = 0;
  while (parting < before.size() && parting < now.size() && before[parting] == now[parting]) ++parting;
  qsizetype landed = parting;
  for (qsizetype place = std::max<qsizetype>(parting - text.size(), 0); place <= parting; ++place)
    if (asHeld(before.left(place) + text + before.mid(place)) == now) {
      landed = place;
      break;
    }
  if (!afterEdit(field, false, readOnly, before, before.left(landed) + text + before.mid(landed))) return false;
  if (field == PLAIN_TEXT_FIELD && !readOnly) lastPaste_ = window_.getFieldText(PLAIN_TEXT_FIELD);
  return true;
}

bool UserSession::commitInputMethod(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  const qsizetype at = placeCursor(field);
  const QString text = QString::fromUtf8(choose(2) == 0 ? "汉字" : "中文测试");
  note("input method commits " + quoted(text) + " at " + std::to_string(at) + " in field " + std::to_string(field));
  QInputMethodEvent event(QString(), {});
  event.setCommitString(text);
  QCoreApplication::sendEvent(edit, &event);
  return afterEdit(field, false, readOnly, before, before.left(at) + text + before.mid(at));
}

bool UserSession::undoOrRedo(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const QString before = shown(window_.getFieldText(field));
  const bool undo = choose(2) == 0, byKey = choose(2) == 0;
  // A field that takes no edits offers no undo in its menu.
  if (readOnly && !byKey) return true;
  note(std::string(undo ? "undo" : "redo") + (byKey ? " by key" : " from the menu") + " in field " +
       std::to_string(field));
  if (byKey) {
    QTest::keyClick(edit, Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
  } else if (undo) {
    edit->undo();
  } else {
    edit->redo();
  }
  return afterEdit(field, byKey, readOnly, before, std::nullopt);
}

bool UserSession::tab() {
  auto* from = qobject_cast<FieldEdit*>(QApplication::focusWidget());
  if (!from) return true;
  note("Tab from field " + std::to_string(from->number()));
  QTest::keyPress(from, Qt::Key_Tab);
  auto* to = qobject_cast<FieldEdit*>(QApplication::focusWidget());
  if (!to) return true;
  const bool readOnly = to->isReadOnly();
  QTest::keyRelease(to, Qt::Key_Tab);
  keyReleasedIn(to->number(), readOnly);
  QCoreApplication::processEvents();
  return check();
}

bool UserSession::clickInto(int field) {
  FieldEdit* edit = window_.field(field);
  const QRect area = edit->viewport()->rect();
  const QPoint point(static_cast<int>(choose(static_cast<unsigned>(area.width()))),
                     static_cast<int>(choose(static_cast<unsigned>(area.height()))));
  note("click into field " + std::to_string(field));
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, point);
  model_.focus(field);
  QCoreApplication::processEvents();
  return check();
}

bool UserSession::clickHint() {
  // The box offers a hint as a link; otherwise it tells of a character, or nothing.
  if (!window_.linkBox()->text().contains("<a ")) return true;
  const std::optional<PasteHint> hint = pasteHint(lastPaste_);
  note("click the paste hint");
  emit window_.linkBox()->linkActivated("decode");
  QCoreApplication::processEvents();
  if (!hint) return fail("the window offered a hint for a text that is no one form");
  model_.focus(hint->field);
  model_.userEdits(hint->field, lastPaste_);
  synchronous_.onKeyReleased(hint->field);
  return check();
}

void UserSession::landWork() {
  for (unsigned jobs = choose(4); jobs > 0 && held_.holdsWork(); --jobs)
    held_.arriveAt(choose(static_cast<unsigned>(held_.heldCount())));
  QCoreApplication::processEvents();
}

// A key released in a field acts in the synchronous rules too, unless the
// field showed it would not: a greyed converter field decodes nothing.
void UserSession::keyReleasedIn(int field, bool wasReadOnly) {
  if (field != PLAIN_TEXT_FIELD && wasReadOnly) return;
  model_.focus(field);
  synchronous_.onKeyReleased(field);
}

bool UserSession::afterEdit(int field, bool keyed, bool wasReadOnly, const QString& before,
                            const std::optional<QString>& expected) {
  QCoreApplication::processEvents();
  const FieldText bytes = window_.getFieldText(field);
  const QString now = shown(bytes);
  if (wasReadOnly) {
    if (now != before) return fail("field " + std::to_string(field) + " took an edit while it refused edits");
    if (keyed) keyReleasedIn(field, wasReadOnly);
  } else {
    if (expected && now != asHeld(*expected))
      return fail("field " + std::to_string(field) + " holds " + quoted(now) + " after the action, not " +
                  quoted(asHeld(*expected)) + whereTheyDiffer(now, asHeld(*expected)));
    // An edit by any route counts as one key released in the field.
    if (model_.getFieldText(field) != bytes) {
      model_.focus(field);
      model_.userEdits(field, bytes);
      synchronous_.onKeyReleased(field);
    } else if (keyed) {
      keyReleasedIn(field, wasReadOnly);
    }
  }
  return check();
}

bool UserSession::check() {
  const bool inSteps = window_.showsTextInSteps();
  for (int field = 1; field <= FIELD_COUNT; ++field) {
    FieldEdit* edit = window_.field(field);
    const FieldText bytes = window_.getFieldText(field);
    const QString held = shown(bytes), onScreen = edit->shownText();
    if (edit->shownOffsetOf(edit->document()->characterCount() - 1) != onScreen.size())
      return fail("field " + std::to_string(field) + " counts " +
                  std::to_string(edit->shownOffsetOf(edit->document()->characterCount() - 1)) +
                  " shown places but shows " + std::to_string(onScreen.size()));
    if (inSteps ? !held.startsWith(onScreen) : held != onScreen)
      return fail("field " + std::to_string(field) + " shows " + quoted(onScreen) + " but reads back as " +
                  quoted(held));
    if (!edit->isReadOnly() && bytes != model_.getFieldText(field))
      return fail("field " + std::to_string(field) + " accepts edits but holds " + quoted(held) +
                  " where the synchronous rules give " + quoted(shown(model_.getFieldText(field))));
  }
  return true;
}

bool UserSession::settle() {
  for (int rounds = 0; rounds < 1000 && (held_.holdsWork() || window_.showsTextInSteps()); ++rounds) {
    while (held_.holdsWork()) held_.arriveAt(choose(static_cast<unsigned>(held_.heldCount())));
    QCoreApplication::processEvents();
  }
  note("settled");
  for (int field = 1; field <= FIELD_COUNT; ++field) {
    if (window_.getFieldText(field) != model_.getFieldText(field))
      return fail("after settling, field " + std::to_string(field) + " holds " + quoted(shown(window_.getFieldText(field))) +
                  " where the synchronous rules give " + quoted(shown(model_.getFieldText(field))));
    if (window_.field(field)->isReadOnly()) return fail("after settling, field " + std::to_string(field) + " refuses edits");
  }
  return check();
}

// VARNELO_SESSION_TRACE prints each action as it starts: a crash names the last.
void UserSession::note(const std::string& line) {
  static const bool tracing = std::getenv("VARNELO_SESSION_TRACE") != nullptr;
  if (tracing) std::fprintf(stderr, "%s\n", line.c_str());
  log_ += line + "\n";
}

bool UserSession::fail(const std::string& what) {
  if (failure_.empty()) failure_ = what;
  return false;
}

}  // namespace varnelo

