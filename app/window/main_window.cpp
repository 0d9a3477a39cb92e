#include "app/window/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

#include "app/display/field_display.h"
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

QString shownText(const FieldText& text) {
  std::u16string shown = fieldTextToDisplay(text);
  return QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Shows a field text, without a copy of its display text on the way.
void showFieldText(FieldEdit* edit, const FieldText& text) {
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
    QObject::connect(field.edit, &FieldEdit::keyReleased, this, [this](int number) {
      if (events_) events_->onKeyReleased(number);
    });
    QObject::connect(field.edit, &QPlainTextEdit::textChanged, this,
                     [this, number = row.number] { onUserChange(number); });
  }
  Field& plain = fields_.at(PLAIN_TEXT_FIELD - 1);
  plain.beingWritten = true;
  plain.text = std::make_shared<const FieldText>(INITIAL_PLAIN_TEXT);
  showFieldText(plain.edit, *plain.text);
  plain.showsWrittenText = true;
  plain.beingWritten = false;

  QObject::connect(fields_.at(PLAIN_TEXT_FIELD - 1).edit, &FieldEdit::pasted, this, [this] { startPasteHint(); });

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
    std::u16string shown = field.edit->shownText().toStdU16String();
    // An edit keeps the line breaks the text had (LF from a decode or paste).
    field.text = std::make_shared<const FieldText>(displayToFieldText(shown, lineBreakOf(*field.text)));
    field.editedSinceRead = false;
  }
  return *field.text;
}

void MainWindow::setFieldText(int number, const FieldText& text) {
  setSharedFieldText(number, std::make_shared<const FieldText>(text));
}

void MainWindow::setSharedFieldText(int number, std::shared_ptr<const FieldText> shared) {
  Field& field = fields_.at(number - 1);
  const FieldText& text = *shared;
  // Showing a text again that the widget already shows as written would only
  // lay out the same text anew: seconds for a few megabytes, on every key release.
  if (!(field.showsWrittenText && *field.text == text)) {
    field.beingWritten = true;
    // A long text that changed in one stretch (the usual refresh after a
    // keystroke) is edited in place: a new whole text costs megabytes of
    // document building for a few changed characters.
    bool replaced = false;
    if (field.showsWrittenText && std::min(field.text->size(), text.size()) >= EDITED_IN_PLACE_FROM) {
      const ChangedStretch stretch = changedStretch(*field.text, text);
      const std::string_view old(*field.text), now(text);
      replaced = field.edit->replaceShown(
          static_cast<qsizetype>(displayLength(now.substr(0, stretch.start))),
          static_cast<qsizetype>(displayLength(old.substr(stretch.start, stretch.oldEnd - stretch.start))),
          shownText(text.substr(stretch.start, stretch.newEnd - stretch.start)));
    }
    if (!replaced) showFieldText(field.edit, text);
    field.editedSinceRead = false;
    field.showsWrittenText = true;
    field.beingWritten = false;
  }
  // Also for the same text: the writer's newer copy, so that the older one can go.
  field.text = std::move(shared);
  if (events_) events_->onTextChanged(number);
}

void MainWindow::showPending(int number, bool pending) {
  QPalette colours = field(number)->palette();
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
  showFieldText(edit, text);  // a change of the user's: not marked as a write
  if (events_) events_->onKeyReleased(number);
}

void MainWindow::onUserChange(int number) {
  Field& field = fields_.at(number - 1);
  if (number == PLAIN_TEXT_FIELD) clearPasteHint();
  if (field.beingWritten) return;
  field.editedSinceRead = true;
  field.showsWrittenText = false;
  if (events_) events_->onTextChanged(number);
}

}  // namespace varnelo
