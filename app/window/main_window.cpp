#include "app/window/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QShortcut>

#include "app/window/field_edit.h"
#include "app/window/field_tips.h"
#include "app/window/field_view.h"
#include "app/window/selection_marker.h"
#include "app/window/window_colours.h"
#include "detection/form_detection.h"
#include "native/codepage936.h"

namespace varnelo {
namespace {

QFont fieldFont() {
  QFont font;
  // Linux's Chinese fonts first, then Windows' Chinese UI fonts; each system
  // skips the names it lacks.
  font.setFamilies({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback", "Microsoft YaHei", "SimSun"});
  font.setPixelSize(FIELD_FONT_PIXELS);
  font.setWeight(QFont::Normal);
  return font;
}

void place(QWidget* widget, const Geometry& geometry) {
  widget->setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
  QWidget::setWindowTitle(QString::fromUtf8(INITIAL_CAPTION));
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

  QPalette labelPalette = palette();
  labelPalette.setColor(QPalette::Window, LABEL_BACKGROUND);
  labelPalette.setColor(QPalette::WindowText, LABEL_TEXT);
  QPalette fieldPalette = palette();
  fieldPalette.setColor(QPalette::Base, FIELD_BACKGROUND);
  fieldPalette.setColor(QPalette::Text, FIELD_TEXT);
  fieldPalette.setColor(QPalette::Active, QPalette::Highlight, SELECTION);
  fieldPalette.setColor(QPalette::Active, QPalette::HighlightedText, SELECTED_TEXT);
  // The selection of a field without the focus is not shown.
  fieldPalette.setColor(QPalette::Inactive, QPalette::Highlight, FIELD_BACKGROUND);
  fieldPalette.setColor(QPalette::Inactive, QPalette::HighlightedText, FIELD_TEXT);

  linkBox_ = new QLabel(this);
  linkBox_->setObjectName(QString::fromUtf8(LINK_BOX_CONTROL));
  linkBox_->setFont(fieldFont());
  linkBox_->setTextFormat(Qt::RichText);
  place(linkBox_, LINK_BOX_GEOMETRY);
  QObject::connect(linkBox_, &QLabel::linkActivated, this, [this] { decodeAsHinted(); });

  for (const ConversionField& row : FIELD_REGISTRY) {
    auto* label = new QLabel(QString::fromStdString(drawnLabel(row.label)), this);
    label->setObjectName(QString::fromUtf8(row.labelControl));
    label->setToolTip(fieldTip(row));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setPalette(labelPalette);
    place(label, row.labelGeometry);

    auto* edit = new FieldEdit(row.number, this);
    edit->setObjectName(QString::fromUtf8(row.control));
    edit->setFont(fieldFont());
    edit->setPalette(fieldPalette);
    place(edit, row.geometry);
    // Keys reach the editor, mouse and drops its viewport.
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    FieldView* view = views_.at(row.number - 1) = new FieldView(row.number, edit);
    QObject::connect(view, &FieldView::edited, this, [this](int number) {
      if (events_) events_->onKeyReleased(number);
    });
    const auto selectionMoved = [this, number = row.number] {
      if (!writing_) marker_->selectionMoved(number);
    };
    QObject::connect(edit, &QPlainTextEdit::selectionChanged, this, selectionMoved);
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, this, selectionMoved);
    QObject::connect(view, &FieldView::changedByUser, this, [this](int number) {
      marker_->clear();
      if (number == PLAIN_TEXT_FIELD) clearPasteHint();
      if (events_) events_->onTextChanged(number);
    });
    QObject::connect(view, &FieldView::stepsWaiting, this, [this] { fillTimer_->start(); });
  }
  marker_ = new SelectionMarker(views_, this);
  QObject::connect(marker_, &SelectionMarker::characterFacts, this, &MainWindow::showCharacterFacts);
  fillTimer_ = new QTimer(this);
  fillTimer_->setInterval(0);
  QObject::connect(fillTimer_, &QTimer::timeout, this, [this] { fillStep(); });
  view(PLAIN_TEXT_FIELD).write(std::make_shared<const FieldText>(INITIAL_PLAIN_TEXT));

  QObject::connect(field(PLAIN_TEXT_FIELD), &FieldEdit::pasted, this, [this] { startPasteHint(); });

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);

}

void MainWindow::markSelections(SelectionMarks& marks) { marker_->useMarks(&marks); }

FieldEdit* MainWindow::field(int number) const { return view(number).edit(); }

FieldText MainWindow::getFieldText(int number) { return view(number).read(); }

void MainWindow::setFieldText(int number, const FieldText& text) {
  setSharedFieldText(number, std::make_shared<const FieldText>(text));
}

void MainWindow::setSharedFieldText(int number, std::shared_ptr<const FieldText> text) {
  writing_ = true;
  view(number).write(std::move(text));
  writing_ = false;
  marker_->textShown(number);
  if (events_) events_->onTextChanged(number);
}

// One step per turn, the lowest field first.
void MainWindow::fillStep() {
  for (FieldView* shown : views_) {
    if (shown->stillShowing()) {
      writing_ = true;
      shown->showStep();
      writing_ = false;
      if (!shown->stillShowing()) marker_->textShown(shown->number());
      return;
    }
  }
  fillTimer_->stop();
}

bool MainWindow::showsTextInSteps() const {
  return std::any_of(views_.begin(), views_.end(), [](const FieldView* shown) { return shown->stillShowing(); });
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
    case QEvent::Drop: {
      auto* edit = qobject_cast<FieldEdit*>(watched);
      if (!edit) edit = qobject_cast<FieldEdit*>(watched->parent());  // its viewport's
      if (edit) view(edit->number()).finishShowing();
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::showPending(int number, bool pending) {
  view(number).setWaiting(pending);
  marker_->textShown(number);
}

void MainWindow::showCharacterFacts(const QString& facts) {
  // The box shows rich text (the hint is a link): the facts keep their double spaces.
  if (!showsPasteHint())
    linkBox_->setText(facts.isEmpty() ? QString() : "<span style=\"white-space:pre\">" + facts.toHtmlEscaped() + "</span>");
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
  auto text = std::make_shared<const FieldText>(std::move(hintText_));
  clearPasteHint();
  if (!number) return;
  field(number)->setFocus();
  // A change of the user's, not a write: the field then decodes it.
  view(number).write(text);
  if (!events_) return;
  events_->onTextChanged(number);
  events_->onKeyReleased(number);
}

}  // namespace varnelo
