#include "app/window/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

#include "display/field_display.h"
#include "app/window/field_edit.h"
#include "detection/form_detection.h"
#include "native/codepage936.h"

namespace varnelo {
namespace {

QFont fieldFont() {
  QFont font;
  // Linux's Chinese fonts first, then Windows' Chinese UI fonts; each system
  // skips the names it lacks.
  font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback", "Microsoft YaHei", "SimSun"});
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  return font;
}

void place(QWidget* widget, const Geometry& geometry) {
  widget->setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
}

// From this length on, a field's new text is written as an edit of the old.
constexpr size_t EDITED_IN_PLACE_FROM = 16 << 10;
// A longer text is shown a step of this many bytes per turn of the event
// loop, so that the window never stops answering for a long write and never
// holds the display text of tens of megabytes at once.
constexpr size_t SHOWN_PER_STEP = 1 << 20;

QString shownText(const FieldText& text) {
  std::u16string shown = fieldTextToDisplay(text);
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Shows a whole field text at once, without a copy of its display text on the way.
void showWholeText(FieldEdit* edit, const FieldText& text) {
  const std::u16string shown = fieldTextToDisplay(text);
  edit->showText(QStringView(shown.data(), static_cast<qsizetype>(shown.size())));
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
  QWidget::setWindowTitle(QString::fromUtf8(INITIAL_CAPTION));
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

  QPalette labelPalette = palette();
  labelPalette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  labelPalette.setColor(QPalette::WindowText, Qt::black);
  QPalette fieldPalette = palette();
  fieldPalette.setColor(QPalette::Base, Qt::white);
  fieldPalette.setColor(QPalette::Text, Qt::black);
  // The selection of a field without the focus is not shown.
  fieldPalette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  fieldPalette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);

  linkBox_ = new QLabel(this);
  linkBox_->setObjectName(QString::fromUtf8(LINK_BOX_CONTROL));
  linkBox_->setFont(fieldFont());
  linkBox_->setTextFormat(Qt::RichText);
  place(linkBox_, LINK_BOX_GEOMETRY);
  QObject::connect(linkBox_, &QLabel::linkActivated, this, [this] { decodeAsHinted(); });

  for (const ConversionField& row : FIELD_REGISTRY) {
    auto* label = new QLabel(QString::fromStdString(drawnLabel(row.label)), this);
    label->setObjectName(QString::fromUtf8(row.labelControl));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setPalette(labelPalette);
    place(label, row.labelGeometry);

    Field& field = fields_.at(row.number - 1);
    field.edit = new FieldEdit(row.number, this);
    field.edit->setObjectName(QString::fromUtf8(row.control));
    field.edit->setFont(fieldFont());
    field.edit->setPalette(fieldPalette);
    place(field.edit, row.geometry);
    field.edit->installEventFilter(this);
    QObject::connect(field.edit, &FieldEdit::keyReleased, this, [this](int number) {
      if (events_) events_->onKeyReleased(number);
    });
    QObject::connect(field.edit, &QPlainTextEdit::textChanged, this,
                     [this, number = row.number] { onUserChange(number); });
  }
  Field& plain = fields_.at(PLAIN_TEXT_FIELD - 1);
  plain.beingWritten = true;
  plain.text = std::make_shared<const FieldText>(INITIAL_PLAIN_TEXT);
  showWrittenText(plain);
  plain.edit->forgetChanges();
  plain.showsWrittenText = true;
  plain.beingWritten = false;

  QObject::connect(fields_.at(PLAIN_TEXT_FIELD - 1).edit, &FieldEdit::pasted, this, [this] { startPasteHint(); });

  fillTimer_ = new QTimer(this);
  fillTimer_->setInterval(0);
  QObject::connect(fillTimer_, &QTimer::timeout, this, [this] { fillStep(); });

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred, but on a screen smaller than the window its top left corner
    // (title bar and field 1) stays on the screen.
    const QRect available = screen->availableGeometry();
    const QPoint centred = available.center() - rect().center();
    move(std::max(centred.x(), available.left()), std::max(centred.y(), available.top()));
  }
}

FieldText MainWindow::getFieldText(int number) {
  Field& field = fields_.at(number - 1);
  if (field.editedSinceRead) {
    field.text = std::make_shared<const FieldText>(readBack(field));
    field.shownBytes = field.text->size();  // the user acts on whole texts only
    field.editedSinceRead = false;
    field.edit->forgetChanges();
  }
  return *field.text;
}

// The bytes of what the user made of the field's text. An edit keeps the
// line breaks the text had (LF from a decode or paste). Only the stretch the
// user changed is read when the rest would come back as it was anyway: a
// keystroke in a text of megabytes costs no read of megabytes.
FieldText MainWindow::readBack(const Field& field) const {
  const FieldText& old = *field.text;
  const std::u16string_view lineBreak = lineBreakOf(old);
  const std::optional<std::pair<int, int>> changed = field.edit->changesSinceForgotten();
  if (changed && field.shownBytes == old.size() && hasUniformLineBreaks(old)) {
    const int documentEnd = field.edit->document()->characterCount() - 1;
    const auto before = static_cast<size_t>(field.edit->shownOffsetOf(changed->first));
    const auto after =
        static_cast<size_t>(field.edit->shownOffsetOf(documentEnd) - field.edit->shownOffsetOf(changed->second));
    // Walked once up to the change, then over the rest of the old text.
    const size_t start = byteOffsetOfDisplay(old, before);
    const std::string_view rest = std::string_view(old).substr(start);
    const size_t restUnits = displayLength(rest);
    const bool reachedBefore = start < old.size() || displayLength(old) >= before;
    if (reachedBefore && after <= restUnits) {
      const size_t end = start + byteOffsetOfDisplay(rest, restUnits - after);
      const std::u16string middle = field.edit->textBetween(changed->first, changed->second).toStdU16String();
      FieldText text;
      text.reserve(start + (old.size() - end) + middle.size() * 2);
      text.append(old, 0, start);
      text += displayToFieldText(middle, lineBreak);
      text.append(old, end);
      return text;
    }
  }
  return displayToFieldText(field.edit->shownText().toStdU16String(), lineBreak);
}

void MainWindow::setFieldText(int number, const FieldText& text) {
  setSharedFieldText(number, std::make_shared<const FieldText>(text));
}

void MainWindow::setSharedFieldText(int number, std::shared_ptr<const FieldText> shared) {
  Field& field = fields_.at(number - 1);
  // Showing a text again that the widget already shows as written would only
  // lay out the same text anew: seconds for a few megabytes, on every key release.
  const bool sameText = field.showsWrittenText && *field.text == *shared;
  // The writer's newer copy even of the same text, so that the older one can go.
  const std::shared_ptr<const FieldText> old = std::exchange(field.text, std::move(shared));
  if (!sameText) {
    const FieldText& text = *field.text;
    field.beingWritten = true;
    // A long text that changed in one stretch (the usual refresh after a
    // keystroke) is edited in place: a new whole text costs megabytes of
    // document building for a few changed characters. A stretch longer than
    // a step (the rest of a form after its first screen) is shown anew, in steps.
    bool replaced = false;
    if (field.showsWrittenText && field.shownBytes == old->size() &&
        std::min(old->size(), text.size()) >= EDITED_IN_PLACE_FROM) {
      const ChangedStretch stretch = changedStretch(*old, text);
      const std::string_view before(*old), now(text);
      if (stretch.newEnd - stretch.start <= SHOWN_PER_STEP)
        replaced = field.edit->replaceShown(
            static_cast<qsizetype>(displayLength(now.substr(0, stretch.start))),
            static_cast<qsizetype>(displayLength(before.substr(stretch.start, stretch.oldEnd - stretch.start))),
            shownText(text.substr(stretch.start, stretch.newEnd - stretch.start)));
    }
    if (replaced)
      field.shownBytes = text.size();
    else
      showWrittenText(field);
    field.editedSinceRead = false;
    field.showsWrittenText = true;
    field.beingWritten = false;
    field.edit->forgetChanges();
    showColours(number);
  }
  if (events_) events_->onTextChanged(number);
}

void MainWindow::showWrittenText(Field& field) {
  const FieldText& text = *field.text;
  if (text.size() <= SHOWN_PER_STEP) {
    showWholeText(field.edit, text);
    field.shownBytes = text.size();
    return;
  }
  const size_t cut = displayCut(text, 0, SHOWN_PER_STEP);
  field.edit->startText(shownText(text.substr(0, cut)), FieldEdit::needsWrapAnywhere(text));
  field.shownBytes = cut;
  fillTimer_->start();
}

void MainWindow::showMoreOf(Field& field, size_t bytes) {
  const FieldText& text = *field.text;
  const size_t cut = displayCut(text, field.shownBytes, bytes);
  const bool wasBeingWritten = std::exchange(field.beingWritten, true);
  field.edit->appendText(shownText(text.substr(field.shownBytes, cut - field.shownBytes)));
  field.beingWritten = wasBeingWritten;
  field.shownBytes = cut;
  field.edit->forgetChanges();
  if (!stillShowing(field)) showColours(field.edit->number());
}

// One step per turn, the lowest field first.
void MainWindow::fillStep() {
  for (Field& field : fields_) {
    if (stillShowing(field)) {
      showMoreOf(field, SHOWN_PER_STEP);
      return;
    }
  }
  fillTimer_->stop();
}

void MainWindow::finishShowing(Field& field) {
  if (stillShowing(field)) showMoreOf(field, field.text->size());
}

bool MainWindow::showsTextInSteps() const {
  return std::any_of(fields_.begin(), fields_.end(), [this](const Field& field) { return stillShowing(field); });
}

// Whatever the user may do to a field acts on its whole text.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
      if (auto* edit = qobject_cast<FieldEdit*>(watched)) finishShowing(fields_.at(edit->number() - 1));
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::showPending(int number, bool pending) {
  fields_.at(number - 1).waitsForResult = pending;
  showColours(number);
}

// Grey while the field waits for its result, or shows only its beginning.
void MainWindow::showColours(int number) {
  const Field& shown = fields_.at(number - 1);
  const bool pending = shown.waitsForResult || stillShowing(shown);
  QPalette colours = field(number)->palette();
  if ((colours.color(QPalette::Text) != Qt::black) == pending) return;
  const QColor text = pending ? QColor(0x99, 0x99, 0x99) : QColor(Qt::black);
  colours.setColor(QPalette::Text, text);
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
  field(number)->setPalette(colours);
}

void MainWindow::postToWindowThread(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

bool MainWindow::fieldHasFocus(int number) { return field(number)->hasFocus(); }

void MainWindow::setWindowTitle(const FieldText& title) {
  std::u16string units = decodeCp936(title);
  QWidget::setWindowTitle(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
}

void MainWindow::startPasteHint() {
  clearPasteHint();
  if (!hintRunner_) return;
  auto stop = hintPending_ = std::make_shared<StopFlag>(false);
  auto text = std::make_shared<const FieldText>(getFieldText(PLAIN_TEXT_FIELD));
  auto hint = std::make_shared<std::optional<PasteHint>>();
  hintRunner_->run([text, hint](const StopFlag&) { *hint = pasteHint(*text); },
                   [this, stop, text, hint] {
                     if (hintPending_ != stop || !*hint) return;
                     hintPending_.reset();
                     hintField_ = (*hint)->field;
                     hintText_ = *text;
                     linkBox_->setText("<a href=\"decode\">" + QString::fromUtf8((*hint)->linkText).toHtmlEscaped() +
                                       "</a>");
                   },
                   0, stop);
}

void MainWindow::clearPasteHint() {
  if (hintPending_) hintPending_->store(true);
  hintPending_.reset();
  hintField_ = 0;
  hintText_.clear();
  linkBox_->clear();
}

void MainWindow::decodeAsHinted() {
  const int number = hintField_;
  const FieldText text = std::move(hintText_);
  clearPasteHint();
  if (!number) return;
  FieldEdit* edit = field(number);
  edit->setFocus();
  showWholeText(edit, text);  // a change of the user's: not marked as a write
  if (events_) events_->onKeyReleased(number);
}

void MainWindow::onUserChange(int number) {
  Field& field = fields_.at(number - 1);
  if (number == PLAIN_TEXT_FIELD) clearPasteHint();
  if (field.beingWritten) return;
  // A change the event filter did not foresee: the rest still goes after what is shown.
  finishShowing(field);
  field.editedSinceRead = true;
  field.showsWrittenText = false;
  if (events_) events_->onTextChanged(number);
}

}  // namespace varnelo
