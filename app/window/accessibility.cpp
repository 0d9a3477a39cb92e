#include "app/window/accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWhatsThis>
#include <algorithm>

#include "app/window/field_edit.h"
#include "app/window/field_tips.h"
#include "app/window/link_box.h"

namespace varnelo {
namespace {

// A field as assistive technology sees it: Qt's own text-field interface
// cannot say "busy", so this one stands in for it. Its text is the field's
// shown text and its offsets count that text's characters: the joins between
// the pieces of a long line (FieldEdit) are no characters of it, so a screen
// reader reads what a copy gives.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(FieldEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  FieldEdit* edit() const { return static_cast<FieldEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return text(0, characterCount());
    return QAccessibleWidget::text(type);
  }
  void setText(QAccessible::Text type, const QString& text) override {
    if (type != QAccessible::Value) return QAccessibleWidget::setText(type, text);
    replaceText(0, characterCount(), text);
  }

  // A field is read-only only while it waits for its result.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    const bool waiting = edit()->isReadOnly();
    state.readOnly = waiting;
    state.busy = waiting;
    state.editable = !waiting;
    return state;
  }

  // The text.
  QString text(int start, int end) const override {
    return edit()->textBetween(position(start), position(std::max(start, end)));
  }
  int characterCount() const override { return static_cast<int>(edit()->shownOffsetOf(documentEnd())); }

  // The caret and the selection.
  int cursorPosition() const override { return offset(edit()->textCursor().position()); }
  void setCursorPosition(int position) override { edit()->setTextCursor(at(position)); }
  int selectionCount() const override { return edit()->textCursor().hasSelection() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    const QTextCursor cursor = edit()->textCursor();
    *start = *end = 0;
    if (index != 0 || !cursor.hasSelection()) return;
    *start = offset(cursor.selectionStart());
    *end = offset(cursor.selectionEnd());
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void setSelection(int, int start, int end) override { edit()->setTextCursor(between(start, end)); }
  void removeSelection(int) override {
    QTextCursor cursor = edit()->textCursor();
    cursor.clearSelection();
    edit()->setTextCursor(cursor);
  }

  // Places on screen.
  QRect characterRect(int offset) const override {
    const QRect here = edit()->cursorRect(at(offset));
    const QRect next = edit()->cursorRect(at(offset + 1));
    QRect character = here;
    if (next.top() == here.top() && next.left() > here.left()) character.setRight(next.left() - 1);
    return QRect(edit()->viewport()->mapToGlobal(character.topLeft()), character.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint inViewport = edit()->viewport()->mapFromGlobal(point);
    if (!edit()->viewport()->rect().contains(inViewport)) return -1;
    return offset(edit()->cursorForPosition(inViewport).position());
  }
  // Brings the stretch's first line to the top, caret and selection untouched.
  void scrollToSubstring(int start, int) override {
    edit()->verticalScrollBar()->setValue(edit()->document()->findBlock(position(start)).firstLineNumber());
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // Changes by assistive technology, refused while the field waits.
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (edit()->isReadOnly()) return;
    between(start, end).insertText(text);
  }

 private:
  int documentEnd() const { return edit()->document()->characterCount() - 1; }
  // A shown offset as a document position, and back.
  int position(int offset) const { return edit()->positionOf(std::clamp(offset, 0, characterCount())); }
  int offset(int position) const { return static_cast<int>(edit()->shownOffsetOf(position)); }
  QTextCursor at(int offset) const {
    QTextCursor cursor(edit()->document());
    cursor.setPosition(position(offset));
    return cursor;
  }
  QTextCursor between(int start, int end) const {
    QTextCursor cursor = at(start);
    cursor.setPosition(position(end), QTextCursor::KeepAnchor);
    return cursor;
  }
};

// The link box: a status bar named after what it says, which screen readers
// follow; while it offers a hint, the hint's press action follows it.
class LinkBoxAccessible : public QAccessibleWidget {
 public:
  explicit LinkBoxAccessible(LinkBox* box) : QAccessibleWidget(box, QAccessible::StatusBar) {}
  LinkBox* box() const { return static_cast<LinkBox*>(widget()); }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name) return box()->spoken();
    return QAccessibleWidget::text(type);
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (box()->offersHint()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction())
      box()->activateHint();
    else
      QAccessibleWidget::doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(name);
  }
};

QAccessibleInterface* windowAccessibles(const QString&, QObject* object) {
  if (auto* edit = qobject_cast<FieldEdit*>(object)) return new FieldAccessible(edit);
  if (auto* box = qobject_cast<LinkBox*>(object)) return new LinkBoxAccessible(box);
  return nullptr;
}

// The focused field's explanation, where its caret is.
void explainFocusedField(const AccessibleWindow& parts) {
  const auto focused = std::find_if(parts.fields.begin(), parts.fields.end(),
                                    [](const FieldEdit* field) { return field->hasFocus(); });
  if (focused == parts.fields.end()) return;
  FieldEdit* field = *focused;
  QWhatsThis::showText(field->viewport()->mapToGlobal(field->cursorRect().bottomLeft()), field->whatsThis(), field);
  // The popup is named after the field and described by its explanation,
  // so that a screen reader reads it.
  if (QWidget* shown = QApplication::activePopupWidget()) {
    const ConversionField& row = fieldRow(field->number());
    shown->setAccessibleName(fieldName(row));
    shown->setAccessibleDescription(fieldExplanation(row));
  }
}

}  // namespace

std::array<int, FIELD_COUNT> tabOrder() {
  std::array<int, FIELD_COUNT> order{};
  for (int i = 0; i < FIELD_COUNT; ++i) order[static_cast<size_t>(i)] = i + 1;
  std::sort(order.begin(), order.end(), [](int a, int b) {
    const Geometry& first = fieldRow(a).geometry;
    const Geometry& second = fieldRow(b).geometry;
    return std::pair(first.x, first.y) < std::pair(second.x, second.y);
  });
  return order;
}

void reportWaiting(FieldEdit* field) {
  QAccessible::State changed;
  changed.readOnly = changed.busy = changed.editable = true;
  QAccessibleStateChangeEvent event(field, changed);
  QAccessible::updateAccessibility(&event);
}

void describeField(FieldEdit* field, const ConversionField& row, const QString& why) {
  const QString description = why.isEmpty() ? fieldExplanation(row) : why + ". " + fieldExplanation(row);
  if (field->accessibleDescription() == description) return;
  field->setAccessibleDescription(description);
  QAccessibleEvent changed(field, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

void makeAccessible(const AccessibleWindow& parts) {
  static const bool installed = (QAccessible::installFactory(windowAccessibles), true);
  (void)installed;
  for (const ConversionField& row : FIELD_REGISTRY) {
    FieldEdit* field = parts.fields.at(static_cast<size_t>(row.number - 1));
    QLabel* label = parts.labels.at(static_cast<size_t>(row.number - 1));
    field->setAccessibleName(fieldName(row));
    describeField(field, row, {});
    // Hovering the field explains it as hovering its label does; so do F1
    // and Shift+F1 (the editor's own "What's this" key).
    field->setToolTip(label->toolTip());
    field->setWhatsThis(label->toolTip());
    label->setAccessibleDescription(fieldExplanation(row));
    label->setBuddy(field);
    // With a buddy, "&" marks a mnemonic: the label's stored text draws "&&" as "&".
    label->setText(QString::fromUtf8(row.label));
  }
  const std::array<int, FIELD_COUNT> order = tabOrder();
  for (size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(parts.fields.at(static_cast<size_t>(order[i - 1] - 1)),
                         parts.fields.at(static_cast<size_t>(order[i] - 1)));
  // The hint stands under the last field of the last column.
  QWidget::setTabOrder(parts.fields.at(static_cast<size_t>(order.back() - 1)), parts.linkBox);

  for (const QKeySequence keys : {QKeySequence(Qt::Key_F1), QKeySequence(Qt::SHIFT | Qt::Key_F1)}) {
    auto* help = new QShortcut(keys, parts.window);
    QObject::connect(help, &QShortcut::activated, parts.window, [parts] { explainFocusedField(parts); });
  }
}

}  // namespace varnelo
