#include "tests/app/window/user_session.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

#include "app/window/field_edit.h"
#include "app/window/link_box.h"
#include "app/window/notices.h"
#include "app/window/field_view.h"
#include "detection/form_detection.h"
#include "detection/layer_search.h"
#include "detection/layers_hint.h"
#include "display/field_display.h"
#include "marks/character_facts.h"

namespace varnelo {
namespace {

QString shown(const FieldText& text) { return QString::fromStdU16String(fieldTextToDisplay(text)); }

// What the editor shows of text typed or pasted: every CR LF, lone CR and
// lone LF as one line break.
QString asShown(QString text) {
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

// The bytes of text typed (each line break by Enter) into a field whose
// line breaks are `lineBreak`: a character code page 936 lacks as "?", a line
// or paragraph break as the field's own.
FieldText typedBytes(const QString& text, std::u16string_view lineBreak) {
  return displayToFieldText(asShown(text).toStdU16String(), lineBreak);
}

// The bytes of text pasted, dropped or committed by an input method: each
// CR LF, lone CR and lone LF as given (the editor shows each as one line
// break, so the field must take them from the text given); any other
// character as typed.
FieldText givenBytes(const QString& text, std::u16string_view lineBreak) {
  FieldText bytes;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    bytes += displayToFieldText(QStringView(text).mid(start, i - start).toString().toStdU16String(), lineBreak);
    if (i < text.size()) bytes += static_cast<char>(text[i].unicode());
    start = i + 1;
  }
  return bytes;
}

std::string quotedBytes(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char byte : bytes.substr(0, 60)) {
    if (byte == '\r') out += "\\r";
    else if (byte == '\n') out += "\\n";
    else if (byte < 0x20 || byte >= 0x80) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else out += static_cast<char>(byte);
  }
  return out + (bytes.size() > 60 ? "…\"" : "\"") + " (" + std::to_string(bytes.size()) + " bytes)";
}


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

// Line breaks of every kind, alone and mixed, and their forms (a LF b CR LF c
// in Base64; CR, LF in URL encoding), which decode into mixed breaks.
const char* const SMALL_PIECES[] = {
    "abc", "Varnelo", " ", "  ", "中文", "测试汉字", "😀", "❤️", "가", "é", "\u00A0", "\n", "\u2028", "%E4%B8%AD",
    "5Lit5paH", "\\u4e2d", "x", "ß", "1", "&#20013;", "\r\n", "\r", "a\nb\r\nc", "x\ry\r\n", "\n\r\n\r",
    "YQpiDQpj", "YQ1iDQpj", "%0D%0A", "%0A", "%0D", "\\u000d"};
// Wholly one form each, or two layers of forms (Base64 inside URL encoding), for the paste hint.
const char* const FORMS[] = {"5L2g5aW977yM5LiW55WM", "%E4%BD%A0%E5%A5%BD%EF%BC%8C%E4%B8%96%E7%95%8C",
                             "\\u4f60\\u597d\\uff0c\\u4e16\\u754c", "5LiN6IO96L%2Be5o6l5YiwICVz77yaJXPvvJo%3D"};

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
  window_.offerPasteHints(hints_);
  window_.markSelections(marks_, &held_);
  window_.show();
  window_.activateWindow();
  (void)QTest::qWaitForWindowActive(&window_);
  window_.field(PLAIN_TEXT_FIELD)->setFocus();
  rules_.onWindowCreated();
  for (int field = 1; field <= FIELD_COUNT; ++field) steps_[field].texts = {window_.getFieldText(field)};
  writes_.onWrite([this](int field, const FieldText& text) { recordWrite(field, text); });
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

std::pair<qsizetype, qsizetype> UserSession::selectStretch(int field) {
  FieldEdit* edit = window_.field(field);
  qsizetype from = placeCursor(field);
  const int anchor = edit->textCursor().position();
  qsizetype to = placeCursor(field);
  QTextCursor cursor = edit->textCursor();
  const int end = cursor.position();
  cursor.setPosition(anchor);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  if (from > to) std::swap(from, to);
  return {from, to};
}

FieldText UserSession::bytesOf(int field) {
  const FieldView& view = window_.view(field);
  if (!view.editedSinceRead()) return *view.heldText();
  note("read field " + std::to_string(field));
  FieldText bytes = window_.getFieldText(field);
  // An edit no key release read (Punycode's, which decodes nothing): the
  // synchronous rules learn it now.
  if (!window_.field(field)->isReadOnly() && model_.getFieldText(field) != bytes) {
    model_.userEdits(field, bytes);
    // Field 1's key came up before its text was known here: the window's
    // rules refreshed from the text they read, and so do these now.
    if (field == PLAIN_TEXT_FIELD) synchronous_.onKeyReleased(PLAIN_TEXT_FIELD);
  }
  return bytes;
}

bool UserSession::step() {
  // Whatever comes next is no undo right after the last action.
  const std::optional<int> undoable = std::exchange(undoable_, std::nullopt);
  if (undoable && choose(2) == 0) return undoOrRedo(*undoable, choose(4) != 0);
  const unsigned action = choose(26);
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
      return undoOrRedo(field, choose(2) == 0);
    case 12:
      return tab();
    case 13:
      return clickInto(field);
    case 14:
      return clickHint();
    case 15:
      return cut(field, choose(2) == 0);
    case 16:
    case 17:
    case 18:
      return select(field);
    case 19:
      return keyThenTypeInFieldOne();
    case 20:
      return pause();
    default:
      landWork();
      return check() && checkMarks();
  }
}

bool UserSession::type(int field, std::optional<QString> given) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText before = bytesOf(field);
  const qsizetype at = placeCursor(field);
  const QString text = given ? *given : randomText(false);
  note("type " + quoted(text) + " at " + std::to_string(at) + " in field " + std::to_string(field));
  // One key per character; a line break (CR LF, CR or LF) is Enter.
  const QString keys = asShown(text);
  for (qsizetype i = 0; i < keys.size();) {
    const qsizetype next = characterAfter(keys, i);
    const QString character = keys.mid(i, next - i);
    if (character == "\n")
      QTest::keyClick(edit, Qt::Key_Return);
    else
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, Qt::NoModifier);
    i = next;
  }
  FieldText typed = typedBytes(text, lineBreakOf(before));
  // Enter right after a lone CR gives a CR, as an LF there would join it;
  // so does each Enter after that one.
  if (lineBreakOf(before) == u"\n") {
    const size_t start = byteOffsetOfDisplay(before, static_cast<size_t>(at));
    char previous = start > 0 ? before[start - 1] : '\0';
    for (char& byte : typed) {
      if (byte == '\n' && previous == '\r') byte = '\r';
      previous = byte;
    }
  }
  const Expected expected = edited(before, at, at, typed);
  if (!readOnly) recordStep(field, before, expected, Typing::inserting);
  return afterEdit(field, true, readOnly, before, expected);
}

bool UserSession::deleteKey(int field, bool backspace) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText beforeBytes = bytesOf(field);
  const QString before = shown(beforeBytes);
  const qsizetype at = placeCursor(field);
  note(std::string(backspace ? "Backspace" : "Delete") + " at " + std::to_string(at) + " in field " +
       std::to_string(field));
  QTest::keyClick(edit, backspace ? Qt::Key_Backspace : Qt::Key_Delete);
  const qsizetype from = backspace ? characterBefore(before, at) : at;
  const qsizetype to = backspace ? at : characterAfter(before, at);
  const Expected expected = edited(beforeBytes, from, to, {});
  if (!readOnly) recordStep(field, beforeBytes, expected, Typing::deleting);
  return afterEdit(field, true, readOnly, beforeBytes, expected);
}

// A key that changes no text in a converter field changes nothing anywhere:
// no field starts waiting (or refusing edits), and no field changes.
bool UserSession::pressKeyThatChangesNothing(int field) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  static const Key KEYS[] = {{"Left", Qt::Key_Left, {}},
                             {"Right", Qt::Key_Right, {}},
                             {"Up", Qt::Key_Up, {}},
                             {"End", Qt::Key_End, {}},
                             {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
                             {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
                             {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier},
                             {"Shift", Qt::Key_Shift, {}},
                             {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
                             {"Ctrl+C", Qt::Key_C, Qt::ControlModifier}};
  const Key& key = KEYS[choose(std::size(KEYS))];
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  std::array<bool, FIELD_COUNT + 1> waited{};
  for (int number = 1; number <= FIELD_COUNT; ++number) waited[number] = window_.view(number).waiting();
  note(std::string(key.name) + " in field " + std::to_string(field));
  QTest::keyClick(edit, key.key, key.modifiers);
  QCoreApplication::processEvents();
  if (field != PLAIN_TEXT_FIELD)
    for (int number = 1; number <= FIELD_COUNT; ++number)
      if (!waited[number] && window_.view(number).waiting()) {
        if (!fail("no-change key", std::string(key.name) + " in field " + std::to_string(field) +
                                         ", which changes no text, made field " + std::to_string(number) + " wait"))
          return false;
        break;
      }
  keyReleasedIn(field, readOnly);
  return check() && checkMarks();
}

bool UserSession::arrowThenType(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText beforeBytes = bytesOf(field);
  const QString before = shown(beforeBytes);
  const qsizetype at = placeCursor(field);
  const bool left = choose(2) == 0;
  note(std::string(left ? "Left" : "Right") + " from " + std::to_string(at) + ", then Z, in field " +
       std::to_string(field));
  QTest::keyClick(edit, left ? Qt::Key_Left : Qt::Key_Right);
  keyReleasedIn(field, readOnly);
  if (!check()) return false;
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Z, QString("Z"), Qt::NoModifier);
  const qsizetype moved = left ? characterBefore(before, at) : characterAfter(before, at);
  const Expected expected = edited(beforeBytes, moved, moved, "Z");
  if (!readOnly) recordStep(field, beforeBytes, expected, Typing::inserting);
  return afterEdit(field, true, readOnly, beforeBytes, expected);
}

bool UserSession::selectAndType(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText before = bytesOf(field);
  const auto [from, to] = selectStretch(field);
  note("select " + std::to_string(from) + " to " + std::to_string(to) + " and type x in field " +
       std::to_string(field));
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_X, QString("x"), Qt::NoModifier);
  const Expected expected = edited(before, from, to, "x");
  if (!readOnly) recordStep(field, before, expected, Typing::inserting);
  return afterEdit(field, true, readOnly, before, expected);
}

bool UserSession::paste(int field, bool byKey) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText before = bytesOf(field);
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
  const FieldText middle = givenBytes(text, lineBreakOf(before));
  const qsizetype to = whole ? static_cast<qsizetype>(displayLength(before)) : at;
  const Expected expected = edited(before, at, to, middle);
  if (!readOnly) recordStep(field, before, expected, Typing::no);
  if (!afterEdit(field, byKey, readOnly, before, expected)) return false;
  if (field == PLAIN_TEXT_FIELD && !readOnly) lastPaste_ = bytesOf(PLAIN_TEXT_FIELD);
  if (!readOnly) undoable_ = field;
  return true;
}

bool UserSession::cut(int field, bool byKey) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText before = bytesOf(field);
  const auto [from, to] = selectStretch(field);
  note(std::string(byKey ? "Ctrl+X" : "menu cut") + " of " + std::to_string(from) + " to " + std::to_string(to) +
       " in field " + std::to_string(field));
  if (byKey)
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
  else
    edit->cut();
  const Expected expected = edited(before, from, to, {});
  if (!readOnly) recordStep(field, before, expected, Typing::no);
  if (!afterEdit(field, byKey, readOnly, before, expected)) return false;
  if (!readOnly && from < to) undoable_ = field;
  return true;
}

bool UserSession::drop(int field) {
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText beforeBytes = bytesOf(field);
  const QString before = shown(beforeBytes);
  const QString text = randomText(false);
  const QRect area = edit->viewport()->rect();
  const QPoint point(static_cast<int>(choose(static_cast<unsigned>(area.width()))),
                     static_cast<int>(choose(static_cast<unsigned>(area.height()))));
  const qsizetype at = edit->shownOffsetOf(edit->cursorForPosition(point).position());
  note("drop " + quoted(text) + " at " + std::to_string(at) + " in field " + std::to_string(field));
  dropText(edit, point, text);
  // The editor's own hit test of a drop may land a line from what
  // cursorForPosition gives for the same point (in a scrolled long line): the
  // text must go in whole, at one place, near where the texts part. The
  // editor shows it as given until the field is read, and leaves the caret
  // after it: that tells where it went where the texts alone cannot (a line
  // break dropped beside another).
  const QString now = edit->shownText(), dropped = asShown(text);
  const auto landsAt = [&](qsizetype place) { return before.left(place) + dropped + before.mid(place) == now; };
  qsizetype parting = 0;
  while (parting < before.size() && parting < now.size() && before[parting] == now[parting]) ++parting;
  qsizetype landed = edit->shownOffsetOf(edit->textCursor().selectionEnd()) - dropped.size();
  if (landed < 0 || !landsAt(landed)) {
    landed = parting;
    for (qsizetype place = std::max<qsizetype>(parting - dropped.size(), 0); place <= parting; ++place)
      if (landsAt(place)) {
        landed = place;
        break;
      }
  }
  const FieldText middle = givenBytes(text, lineBreakOf(beforeBytes));
  const Expected expected = edited(beforeBytes, landed, landed, middle);
  if (!readOnly) recordStep(field, beforeBytes, expected, Typing::no);
  if (!afterEdit(field, false, readOnly, beforeBytes, expected)) return false;
  if (field == PLAIN_TEXT_FIELD && !readOnly) lastPaste_ = bytesOf(PLAIN_TEXT_FIELD);
  if (!readOnly) undoable_ = field;
  return true;
}

bool UserSession::commitInputMethod(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText before = bytesOf(field);
  const qsizetype at = placeCursor(field);
  const QString text = QString::fromUtf8(choose(2) == 0 ? "汉字" : "中文测试");
  note("input method commits " + quoted(text) + " at " + std::to_string(at) + " in field " + std::to_string(field));
  QInputMethodEvent event(QString(), {});
  event.setCommitString(text);
  QCoreApplication::sendEvent(edit, &event);
  const Expected expected = edited(before, at, at, givenBytes(text, lineBreakOf(before)));
  if (!readOnly) recordStep(field, before, expected, Typing::no);
  if (!afterEdit(field, false, readOnly, before, expected)) return false;
  if (!readOnly) undoable_ = field;
  return true;
}

// Every undo and redo, by key or from the field's own context menu, gives
// exactly the text the session's record says the step went from (or to);
// with no step to take, nothing changes.
bool UserSession::undoOrRedo(int field, bool undo) {
  undoable_.reset();
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const bool readOnly = edit->isReadOnly();
  const FieldText before = bytesOf(field);
  const bool byKey = choose(2) == 0;
  // A field that takes no edits offers no undo in its menu.
  if (readOnly && !byKey) return true;
  note(std::string(undo ? "undo" : "redo") + (byKey ? " by key" : " from the menu") + " in field " +
       std::to_string(field));
  Steps& steps = steps_[field];
  const bool possible = !readOnly && (undo ? steps.now > 0 : steps.now + 1 < steps.texts.size());
  if (byKey) {
    QTest::keyClick(edit, Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
  } else if (fromContextMenu(edit, undo ? "edit-undo" : "edit-redo") != possible) {
    return fail("undo", std::string("the context menu offers ") + (undo ? "Undo" : "Redo") +
                            (possible ? " disabled where the field has a step to take" : " where there is none"));
  }
  if (possible) {
    steps.now = undo ? steps.now - 1 : steps.now + 1;
    steps.run = Typing::no;
  }
  const FieldText& want = possible ? steps.texts[steps.now] : before;
  return afterEdit(field, byKey, readOnly, before, Expected{want, 0, want.size()}, "undo");
}

bool UserSession::fromContextMenu(FieldEdit* edit, const char* action) {
  const QPoint place(4, 4);
  QContextMenuEvent event(QContextMenuEvent::Mouse, place, edit->viewport()->mapToGlobal(place));
  QCoreApplication::sendEvent(edit->viewport(), &event);
  QWidget* menu = QApplication::activePopupWidget();
  if (!menu) return false;
  QAction* picked = menu->findChild<QAction*>(action);
  const bool enabled = picked && picked->isEnabled();
  if (enabled) picked->trigger();
  menu->close();
  QCoreApplication::processEvents();
  return enabled;
}

void UserSession::recordStep(int field, const FieldText& before, const Expected& after, Typing typing) {
  if (after.bytes == before) return;
  Steps& steps = steps_[field];
  const size_t at = after.touchedFrom, added = after.touchedTo - after.touchedFrom;
  const size_t removed = before.size() + added - after.bytes.size();
  const bool goesOn = typing != Typing::no && steps.run == typing && steps.now + 1 == steps.texts.size() &&
                      (typing == Typing::inserting ? removed == 0 && at == steps.runPlace
                                                   : added == 0 && (at + removed == steps.runPlace || at == steps.runPlace));
  if (goesOn) {
    steps.texts.back() = after.bytes;
  } else {
    steps.texts.resize(steps.now + 1);
    steps.texts.push_back(after.bytes);
    steps.now = steps.texts.size() - 1;
  }
  steps.run = typing;
  steps.runPlace = typing == Typing::inserting ? at + added : at;
}

void UserSession::recordWrite(int field, const FieldText& text) {
  Steps& steps = steps_[field];
  if (field != PLAIN_TEXT_FIELD) {
    steps = Steps{{text}};
    return;
  }
  if (steps.texts[steps.now] == text) return;
  steps.texts.resize(steps.now + 1);
  steps.texts.push_back(text);
  steps.now = steps.texts.size() - 1;
  steps.run = Typing::no;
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
  return check() && checkMarks();
}

// A selection as a user makes one: Shift and the arrows, select all, a drag,
// a double click, or a few units anywhere (where an escape or a CR LF may be cut).
bool UserSession::select(int field) {
  focusField(field);
  FieldEdit* edit = window_.field(field);
  const QRect area = edit->viewport()->rect();
  const auto randomPoint = [&] {
    return QPoint(static_cast<int>(choose(static_cast<unsigned>(area.width()))),
                  static_cast<int>(choose(static_cast<unsigned>(area.height()))));
  };
  switch (choose(6)) {
    case 0:
      return pressKeyThatChangesNothing(field);
    case 5: {
      // An escape's first few units, often a line break's: half of a CR LF.
      const QString text = edit->shownText();
      const bool breaks = choose(2) == 0;
      std::vector<qsizetype> starts;
      for (qsizetype i = 0; i < text.size(); ++i)
        if ((text[i] == u'%' || text[i] == u'\\' || text[i] == u'&' || text[i] == u'=') &&
            (!breaks || text.mid(i, 7).contains(QRegularExpression("0[AaDd]|&#1[03];"))))
          starts.push_back(i);
      if (starts.empty()) return true;
      const qsizetype from = starts[choose(static_cast<unsigned>(starts.size()))];
      const qsizetype to = std::min<qsizetype>(from + 1 + choose(6), text.size());
      note("select units " + std::to_string(from) + " to " + std::to_string(to) + " of field " + std::to_string(field));
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(edit->positionOf(from));
      cursor.setPosition(edit->positionOf(to), QTextCursor::KeepAnchor);
      edit->setTextCursor(cursor);
      break;
    }
    case 1: {
      const QPoint from = randomPoint(), to = randomPoint();
      note("drag in field " + std::to_string(field));
      QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, from);
      QTest::mouseMove(edit->viewport(), to);
      QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, to);
      break;
    }
    case 2:
      note("double click in field " + std::to_string(field));
      QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, randomPoint());
      break;
    default: {
      const int end = edit->document()->characterCount() - 1;
      const int from = static_cast<int>(choose(static_cast<unsigned>(end + 1)));
      const int to = std::min(end, from + 1 + static_cast<int>(choose(4)));
      note("select units " + std::to_string(edit->shownOffsetOf(from)) + " to " + std::to_string(edit->shownOffsetOf(to)) +
           " of field " + std::to_string(field));
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
      edit->setTextCursor(cursor);
      break;
    }
  }
  QCoreApplication::processEvents();
  return check() && checkMarks();
}

// Keys that change nothing in a converter field while field 1 is being typed
// into, with results still on their way: the typing is not refused.
bool UserSession::keyThenTypeInFieldOne() {
  const int field = 2 + static_cast<int>(choose(FIELD_COUNT - 1));
  focusField(field);
  const bool plainWaited = window_.view(PLAIN_TEXT_FIELD).waiting();
  if (!pressKeyThatChangesNothing(field)) return false;
  if (!plainWaited && window_.view(PLAIN_TEXT_FIELD).waiting() &&
      !fail("no-change key", "field 1 refuses typing after a key that changed nothing in field " + std::to_string(field)))
    return false;
  return type(PLAIN_TEXT_FIELD, QString("xyz"));
}

bool UserSession::clickHint() {
  // The box offers a hint as a link; otherwise it tells of a character, or nothing.
  if (!window_.linkBox()->text().contains("<a ")) return true;
  note("click the paste hint");
  emit window_.linkBox()->linkActivated("decode");
  QCoreApplication::processEvents();
  // A text in two or more layers: field 1 gets it with every layer undone.
  const std::optional<LayersHint> layered = layersHint(lastPaste_);
  if (const std::optional<FieldText> plain =
          layered && layered->fields.size() >= 2 ? undoLayers(lastPaste_, layered->fields) : std::nullopt) {
    // The layers are undone on the hint's runner.
    hints_.arrive();
    QCoreApplication::processEvents();
    model_.focus(PLAIN_TEXT_FIELD);
    synchronous_.onPlainTextChosen(*plain);
    return check();
  }
  const std::optional<PasteHint> hint = pasteHint(lastPaste_);
  if (!hint) return fail("hint", "the window offered a hint for a text that is no one form");
  recordWrite(hint->field, lastPaste_);
  model_.focus(hint->field);
  model_.userEdits(hint->field, lastPaste_);
  synchronous_.onKeyReleased(hint->field);
  return check();
}

void UserSession::landWork() {
  for (unsigned jobs = choose(4); jobs > 0 && held_.holdsWork(); --jobs)
    held_.arriveAt(choose(static_cast<unsigned>(held_.heldCount())));
  if (choose(4) == 0) hints_.arrive();
  QCoreApplication::processEvents();
}

bool UserSession::pause() {
  note("pause");
  for (int rounds = 0; rounds < 1000 && (held_.holdsWork() || hints_.holdsWork() || window_.showsTextInSteps()); ++rounds) {
    while (held_.holdsWork()) held_.arriveAt(choose(static_cast<unsigned>(held_.heldCount())));
    hints_.arrive();
    QCoreApplication::processEvents();
  }
  return check() && checkMarks();
}

// A key released in a field acts in the synchronous rules too, unless the
// field showed it would not: a greyed converter field decodes nothing.
void UserSession::keyReleasedIn(int field, bool wasReadOnly) {
  if (field != PLAIN_TEXT_FIELD && wasReadOnly) return;
  model_.focus(field);
  synchronous_.onKeyReleased(field);
}

UserSession::Expected UserSession::edited(const FieldText& before, qsizetype from, qsizetype to, const FieldText& middle) {
  const size_t start = byteOffsetOfDisplay(before, static_cast<size_t>(from));
  const size_t end = byteOffsetOfDisplay(before, static_cast<size_t>(to));
  // An LF that would join a lone CR before it into one break comes as a CR.
  FieldText brought = middle;
  if (!brought.empty() && brought.front() == '\n' && start > 0 && before[start - 1] == '\r') brought.front() = '\r';
  return Expected{before.substr(0, start) + brought + before.substr(end), start, start + brought.size()};
}

bool UserSession::afterEdit(int field, bool keyed, bool wasReadOnly, const FieldText& before,
                            const std::optional<Expected>& expected, const char* check) {
  QCoreApplication::processEvents();
  const std::string name = "field " + std::to_string(field);
  const FieldView& view = window_.view(field);
  // The field is read only when the user's change was not read already (by
  // the rules, on the key's release) and the moment is chosen for it.
  // An undo or redo is always read: the record says what it must give.
  const bool undoing = check == std::string("undo");
  const std::optional<FieldText> bytes =
      !view.editedSinceRead() ? std::optional(*view.heldText())
                              : undoing || choose(4) == 0 ? std::optional(bytesOf(field)) : std::nullopt;
  if (bytes && wasReadOnly && *bytes != before && !fail("refused", name + " took an edit while it refused edits"))
    return false;
  if (bytes && !wasReadOnly && expected && *bytes != expected->bytes) {
    const FieldText& want = expected->bytes;
    const size_t suffix = want.size() - expected->touchedTo;
    const bool outside = bytes->compare(0, expected->touchedFrom, want, 0, expected->touchedFrom) != 0 ||
                         bytes->size() < expected->touchedFrom + suffix ||
                         bytes->compare(bytes->size() - suffix, suffix, want, want.size() - suffix, suffix) != 0;
    const std::string kind = std::string(check) + (check == std::string("bytes") ? outside ? " outside" : " inside" : "");
    if (!fail(kind.c_str(), name + (outside ? " changed bytes outside the stretch the action touched: holds "
                                            : " holds, in the stretch the action touched, ") +
                         quotedBytes(*bytes) + " where it should hold " + quotedBytes(want)))
      return false;
  }
  if (!wasReadOnly && bytes && model_.getFieldText(field) != *bytes) {
    // An edit by any route counts as one key released in the field.
    model_.focus(field);
    model_.userEdits(field, *bytes);
    synchronous_.onKeyReleased(field);
  } else if (keyed) {
    keyReleasedIn(field, wasReadOnly);
  }
  if (!bytes) note("field " + std::to_string(field) + " left unread");
  return this->check();
}

bool UserSession::check() {
  const bool inSteps = window_.showsTextInSteps();
  const bool readAll = choose(4) == 0;
  for (int field = 1; field <= FIELD_COUNT; ++field) {
    FieldEdit* edit = window_.field(field);
    const FieldView& view = window_.view(field);
    if (view.editedSinceRead() && !readAll) continue;
    const FieldText bytes = bytesOf(field);
    const QString held = shown(bytes), onScreen = edit->shownText();
    if (edit->shownOffsetOf(edit->document()->characterCount() - 1) != onScreen.size() &&
        !fail("reads back", "field " + std::to_string(field) + " counts " +
                                    std::to_string(edit->shownOffsetOf(edit->document()->characterCount() - 1)) +
                                    " shown places but shows " + std::to_string(onScreen.size())))
      return false;
    if ((inSteps ? !held.startsWith(onScreen) : held != onScreen) &&
        !fail("reads back", "field " + std::to_string(field) + " shows " + quoted(onScreen) + " but reads back as " +
                                    quoted(held) + whereTheyDiffer(onScreen, held)))
      return false;
    if (!edit->isReadOnly() && bytes != model_.getFieldText(field) &&
        !fail("synchronous", "field " + std::to_string(field) + " accepts edits but holds " + quoted(held) +
                                     " where the synchronous rules give " + quoted(shown(model_.getFieldText(field)))))
      return false;
  }
  return true;
}

// A waiting field shows no mark; nor does a field whose own text is still
// being read, or any field while the selected one's is.
bool UserSession::showsMarkYet(int field) const {
  return !window_.view(field).waiting() && !marks_.reading(field) && !marks_.reading(markedField_);
}

// The marks and the link box as a fresh computation gives them from the texts
// the fields hold now: a new SelectionMarks on the same rules, new display
// indexes, the character's facts from its bytes.
UserSession::ShownMarks UserSession::expectedMarks(int selected) {
  ShownMarks expected;
  const FieldView& source = window_.view(selected);
  const FieldView& plain = window_.view(PLAIN_TEXT_FIELD);
  // A field the user has changed since it was read holds no known text.
  if (source.editedSinceRead() || plain.editedSinceRead()) return expected;
  const FieldEdit* edit = source.edit();
  const QTextCursor cursor = edit->textCursor();
  const std::string_view plainText = *plain.heldText();
  if (cursor.hasSelection()) {
    const DisplayIndex sourceIndex(*source.heldText());
    const auto offset = [&](int position) {
      return sourceIndex.byteOffsetOf(static_cast<size_t>(edit->shownOffsetOf(position)));
    };
    SelectionMarks::FieldTexts texts;
    for (int number = 1; number <= FIELD_COUNT; ++number)
      if (!window_.view(number).editedSinceRead()) texts[number] = *window_.view(number).heldText();
    SelectionMarks fresh(rules_);
    FieldMarks marks = fresh.marks(selected, {offset(cursor.selectionStart()), offset(cursor.selectionEnd())}, texts);
    // Field 1 shows a CR LF as one line break: half of one stands for it all.
    if (const std::optional<Stretch> plainMark = marks[PLAIN_TEXT_FIELD]) {
      const auto [start, end] = wholeLineBreaks(plainText, plainMark->start, plainMark->end);
      if (start != plainMark->start || end != plainMark->end) marks = fresh.marks(PLAIN_TEXT_FIELD, {start, end}, texts);
    }
    for (int number = 1; number <= FIELD_COUNT; ++number) {
      if (!marks[number] || !showsMarkYet(number)) continue;
      const DisplayIndex index(*window_.view(number).heldText());
      expected.marks[number].emplace(static_cast<qsizetype>(index.displayOffsetOf(marks[number]->start)),
                                     static_cast<qsizetype>(index.displayOffsetOf(marks[number]->end)));
    }
    // Field 14's form is text character for character: its own character is
    // told; elsewhere the one character of field 1 the selection stands for.
    const std::string_view sourceText = *source.heldText();
    const size_t start = offset(cursor.selectionStart());
    const std::optional<Stretch>& mark = marks[PLAIN_TEXT_FIELD];
    if (selected == 14) {
      if (offset(cursor.selectionEnd()) == displayCut(sourceText, start, 1))
        expected.facts = QString::fromStdString(characterFacts(sourceText, start));
    } else if (mark && mark->end == displayCut(plainText, mark->start, 1)) {
      expected.facts = QString::fromStdString(characterFacts(plainText, mark->start));
    }
  } else if (selected == PLAIN_TEXT_FIELD) {
    // The character after the caret, as its bytes.
    const DisplayIndex index(plainText);
    const auto at = static_cast<size_t>(edit->shownOffsetOf(cursor.position()));
    const size_t start = index.byteOffsetOf(at), end = displayCut(plainText, start, 1);
    expected.facts = QString::fromStdString(characterFacts(plainText.substr(start, end - start), 0));
  }
  return expected;
}

UserSession::ShownMarks UserSession::shownMarks() const {
  ShownMarks shown;
  for (int number = 1; number <= FIELD_COUNT; ++number) {
    const FieldEdit* edit = window_.field(number);
    const QList<QTextEdit::ExtraSelection> selections = edit->extraSelections();
    if (selections.empty()) continue;
    const QTextCursor& cursor = selections.front().cursor;
    shown.marks[number].emplace(edit->shownOffsetOf(cursor.selectionStart()), edit->shownOffsetOf(cursor.selectionEnd()));
  }
  QTextDocument box;
  box.setHtml(window_.linkBox()->text());
  shown.facts = box.toPlainText();
  return shown;
}

// Once the turn's events are done, every field marks what a fresh computation
// gives for the latest selection, and the link box tells its character (or
// offers a hint, or waits for the hint of a paste).
bool UserSession::checkMarks() {
  // The field whose selection the window tells of; the marks and facts it
  // shows for it are what is checked.
  markedField_ = window_.markedField();
  if (!markedField_) return true;
  QCoreApplication::processEvents();
  const ShownMarks expected = expectedMarks(markedField_), shown = shownMarks();
  const auto describe = [](const std::optional<std::pair<qsizetype, qsizetype>>& mark) {
    return mark ? std::to_string(mark->first) + " to " + std::to_string(mark->second) : std::string("nothing");
  };
  for (int number = 1; number <= FIELD_COUNT; ++number)
    if (shown.marks[number] != expected.marks[number] &&
        !fail("marks", "field " + std::to_string(number) + " marks " + describe(shown.marks[number]) +
                               " for the selection in field " + std::to_string(markedField_) + ", a fresh computation " +
                               describe(expected.marks[number])))
      return false;
  // A selection that marks anything stands for characters of field 1.
  if (showsMarkYet(PLAIN_TEXT_FIELD) && !(expected.marks[PLAIN_TEXT_FIELD] &&
                                          expected.marks[PLAIN_TEXT_FIELD]->first < expected.marks[PLAIN_TEXT_FIELD]->second))
    for (int number = 2; number <= FIELD_COUNT; ++number)
      if (expected.marks[number] && expected.marks[number]->first < expected.marks[number]->second &&
          !fail("field 1 mark", "the selection in field " + std::to_string(markedField_) + " marks " +
                                        describe(expected.marks[number]) + " in field " + std::to_string(number) +
                                        " but nothing in field 1"))
        return false;
  const bool hint = window_.linkBox()->text().contains("<a ");
  const bool hintOnItsWay = hints_.holdsWork() && shown.facts.isEmpty();
  // A notice (characters shown as "?") tells what the user just did.
  const LinkBox::Content& content = window_.linkBox()->content();
  const auto* waiting = std::get_if<LinkBox::WaitingForHint>(&content);
  const bool notice = std::holds_alternative<LinkBox::Notice>(content) ||
                      (waiting && std::holds_alternative<LinkBox::Notice>(waiting->meanwhile));
  // What a selection in a text still being read stands for is still to come.
  const bool factsToCome = marks_.reading(markedField_) && shown.facts.isEmpty();
  if (!hint && !hintOnItsWay && !notice && !factsToCome && shown.facts != expected.facts &&
      !fail("link box", "the link box tells \"" + shown.facts.toStdString() + "\" for the selection in field " +
                                std::to_string(markedField_) + ", a fresh computation \"" + expected.facts.toStdString() +
                                "\""))
    return false;
  return true;
}

bool UserSession::settle() {
  for (int rounds = 0; rounds < 1000 && (held_.holdsWork() || hints_.holdsWork() || window_.showsTextInSteps()); ++rounds) {
    while (held_.holdsWork()) held_.arriveAt(choose(static_cast<unsigned>(held_.heldCount())));
    hints_.arrive();
    QCoreApplication::processEvents();
  }
  note("settled");
  for (int field = 1; field <= FIELD_COUNT; ++field) {
    // Reading a field edited since its last read tells the synchronous rules
    // of the edit: the read comes first.
    const FieldText bytes = bytesOf(field);
    if (bytes != model_.getFieldText(field))
      return fail("synchronous", "after settling, field " + std::to_string(field) + " holds " + quotedBytes(bytes) +
                                     " where the synchronous rules give " + quotedBytes(model_.getFieldText(field)));
    if (window_.field(field)->isReadOnly())
      return fail("synchronous", "after settling, field " + std::to_string(field) + " refuses edits");
  }
  if (!checkDecodeAccount()) return false;
  return check() && checkMarks();
}

// A decode's account in the strip (it starts with the field's number, an
// ASCII digit, as no notice of characters shown as "?" can) tells of the text field 1 holds: it
// is the account of the last decode, and field 1 holds what that decode gave.
bool UserSession::checkDecodeAccount() {
  const auto* notice = std::get_if<LinkBox::Notice>(&window_.linkBox()->content());
  if (!notice || notice->field != PLAIN_TEXT_FIELD || notice->text.isEmpty() || notice->text.front().unicode() < u'0' ||
      notice->text.front().unicode() > u'9')
    return true;
  const int decoded = rules_.lastDecodedField();
  const QString account = decoded ? decodeAccountNotice(fieldRow(decoded), rules_.lastDecodeAccount()) : QString();
  if (notice->text != account)
    return fail("account", "the strip tells \"" + notice->text.toStdString() + "\" where the last decode's account is \"" +
                               account.toStdString() + "\"");
  const FieldText* result = rules_.decodeOf(decoded, bytesOf(decoded));
  if (result && *result != bytesOf(PLAIN_TEXT_FIELD))
    return fail("account", "the strip tells the account of field " + std::to_string(decoded) +
                               "'s decode, but field 1 no longer holds its result");
  return true;
}

// VARNELO_SESSION_TRACE prints each action as it starts: a crash names the last.
void UserSession::note(const std::string& line) {
  static const bool tracing = std::getenv("VARNELO_SESSION_TRACE") != nullptr;
  if (tracing) std::fprintf(stderr, "%s\n", line.c_str());
  log_ += line + "\n";
}

// A check named in VARNELO_SESSION_IGNORE is only logged: the session goes on.
bool UserSession::fail(const char* check, const std::string& what) {
  static const std::string ignored = [] {
    const char* list = std::getenv("VARNELO_SESSION_IGNORE");
    return list ? "," + std::string(list) + "," : std::string();
  }();
  const std::string line = "[" + std::string(check) + "] " + what;
  if (ignored.find("," + std::string(check) + ",") != std::string::npos) {
    note("ignored " + line);
    return true;
  }
  if (failure_.empty()) failure_ = line;
  return false;
}

}  // namespace varnelo
