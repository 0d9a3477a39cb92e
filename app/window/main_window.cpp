#include "app/window/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include "app/window/accessibility.h"
#include "app/window/field_edit.h"
#include "app/window/field_tips.h"
#include "app/window/field_view.h"
#include "app/window/link_box.h"
#include "app/window/notices.h"
#include "app/window/selection_marker.h"
#include "app/rules/selection_marks.h"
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

// Whether a key pressed in a field would change its text, were it editable.
bool changesText(const QKeyEvent& key) {
  if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Undo) ||
      key.matches(QKeySequence::Redo) || key.matches(QKeySequence::DeleteStartOfWord) ||
      key.matches(QKeySequence::DeleteEndOfWord))
    return true;
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      return !key.text().isEmpty() && key.text().front().isPrint();
  }
}

// Where the focus frame of a field so placed is drawn: just outside it.
QRect focusFrameAround(const QRect& field) {
  return field.adjusted(-FOCUS_FRAME_WIDTH, -FOCUS_FRAME_WIDTH, FOCUS_FRAME_WIDTH, FOCUS_FRAME_WIDTH);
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

  linkBox_ = new LinkBox(this);
  linkBox_->setObjectName(QString::fromUtf8(LINK_BOX_CONTROL));
  linkBox_->setFont(fieldFont());
  place(linkBox_, LINK_BOX_GEOMETRY);
  QObject::connect(linkBox_, &LinkBox::hintFollowed, this, &MainWindow::decodeAsHinted);
  QObject::connect(linkBox_, &LinkBox::layersHintFollowed, this, &MainWindow::undoLayersAsHinted);
  std::array<QLabel*, FIELD_COUNT> labels{};

  for (const ConversionField& row : FIELD_REGISTRY) {
    auto* label = new QLabel(QString::fromStdString(drawnLabel(row.label)), this);
    labels.at(row.number - 1) = label;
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
      if (!writing_ && !this->view(number).changingShownText()) marker_->selectionMoved(number);
    };
    QObject::connect(edit, &QPlainTextEdit::selectionChanged, this, selectionMoved);
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, this, selectionMoved);
    QObject::connect(view, &FieldView::changedByUser, this, [this](int number) {
      marker_->clear(number);
      if (number == PLAIN_TEXT_FIELD)
        linkBox_->forget();
      else
        linkBox_->dropNoticeAbout(number);
      if (events_) events_->onTextChanged(number);
    });
    QObject::connect(view, &FieldView::shownAsHeld, this, [this](int number, const QString& replaced) {
      const QString notice = replacedCharactersNotice(replaced.toStdU16String());
      if (notice.isEmpty()) return;
      linkBox_->showNotice(notice, number);
      // The caret the edit moved is part of it: the notice stays until the next move.
      marker_->forgetMoves();
    });
    QObject::connect(view, &FieldView::readTextShown, this, [this](int number) { marker_->textShown(number); });
    QObject::connect(view, &FieldView::stepsWaiting, this, [this] { fillTimer_->start(); });
  }
  marker_ = new SelectionMarker(views_, this);
  QObject::connect(marker_, &SelectionMarker::characterFacts, linkBox_, &LinkBox::showFacts);
  fillTimer_ = new QTimer(this);
  fillTimer_->setInterval(0);
  QObject::connect(fillTimer_, &QTimer::timeout, this, [this] { fillStep(); });
  view(PLAIN_TEXT_FIELD).write(std::make_shared<const FieldText>(INITIAL_PLAIN_TEXT));

  // Once the change is in: a drop makes its change only when its event is done.
  QObject::connect(field(PLAIN_TEXT_FIELD), &FieldEdit::pasted, this, [this] { startPasteHint(); },
                   Qt::QueuedConnection);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);
  std::array<FieldEdit*, FIELD_COUNT> edits{};
  for (const FieldView* shown : views_) edits.at(shown->number() - 1) = shown->edit();
  makeAccessible({this, edits, labels, linkBox_});

}

void MainWindow::markSelections(SelectionMarks& marks, ConversionRunner* runner) {
  marker_->useMarks(&marks);
  if (runner) marks.readOn(*runner, [marker = marker_] { marker->readingLanded(); });
}

int MainWindow::markedField() const { return marker_->selectedField(); }

FieldEdit* MainWindow::field(int number) const { return view(number).edit(); }

FieldText MainWindow::getFieldText(int number) {
  FieldView& read = view(number);
  const bool edited = read.editedSinceRead();
  FieldText text = read.read();
  // The text the user made is known now: the marks and facts can tell of it.
  if (edited && !read.editedSinceRead()) marker_->textShown(number);
  return text;
}

void MainWindow::setFieldText(int number, const FieldText& text) {
  setSharedFieldText(number, std::make_shared<const FieldText>(text));
}

void MainWindow::setSharedFieldText(int number, std::shared_ptr<const FieldText> text) {
  writing_ = true;
  view(number).write(text);
  writing_ = false;
  if (number == PLAIN_TEXT_FIELD) linkBox_->plainTextIs(*text);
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
      // Keys a waiting field refuses are told of, not lost in silence.
      const bool typed = (event->type() == QEvent::KeyPress && changesText(*static_cast<QKeyEvent*>(event))) ||
                         (event->type() == QEvent::InputMethod &&
                          !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty());
      if (edit && typed && view(edit->number()).waiting())
        linkBox_->showNotice(waitingFieldNotice(fieldRow(edit->number())), edit->number());
      // A click may move the caret without the editor telling (a double
      // click past the last line): the marks look again after it.
      if (edit && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        marker_->selectionMoved(edit->number());
      break;
    }
    case QEvent::FocusOut:
      // What the box told of the field while it had the focus goes with it,
      // and so does the frame; a context menu leaves both.
      if (auto* edit = qobject_cast<FieldEdit*>(watched);
          edit && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (framedField_ == edit->number()) frameField(0);
        const bool dropped = linkBox_->dropNotice(emptyBecause_[edit->number()], edit->number()) ||
                             linkBox_->dropNotice(waitingFieldNotice(fieldRow(edit->number())), edit->number());
        if (dropped) marker_->tellAgain();
      }
      break;
    case QEvent::FocusIn:
      if (auto* edit = qobject_cast<FieldEdit*>(watched)) {
        frameField(edit->number());
        // A field left empty says why where the user looks.
        if (!emptyBecause_[edit->number()].isEmpty())
          linkBox_->showNotice(emptyBecause_[edit->number()], edit->number());
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::frameField(int number) {
  if (framedField_) update(focusFrameAround(field(framedField_)->geometry()));
  framedField_ = number;
  if (framedField_) update(focusFrameAround(field(framedField_)->geometry()));
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!framedField_) return;
  QPainter painter(this);
  const QRect field = this->field(framedField_)->geometry();
  QPainterPath frame;
  frame.setFillRule(Qt::OddEvenFill);
  frame.addRect(focusFrameAround(field));
  frame.addRect(field);
  painter.fillPath(frame, QColor(FOCUS_FRAME));
}

void MainWindow::showPending(int number, bool pending) {
  const bool changed = view(number).waiting() != pending;
  view(number).setWaiting(pending);
  if (changed) reportWaiting(field(number));
  if (changed && !pending && linkBox_->dropNotice(waitingFieldNotice(fieldRow(number)), number)) marker_->tellAgain();
  marker_->textShown(number);
}

void MainWindow::showFailure(int number, std::optional<CallFailure> failure) {
  QString& why = emptyBecause_[number];
  why = failure ? emptyFieldNotice(fieldRow(number), *failure) : QString();
  describeField(field(number), fieldRow(number), why);
  if (why.isEmpty())
    linkBox_->dropNoticeAbout(number);
  else if (field(number)->hasFocus())
    linkBox_->showNotice(why, number);
}

void MainWindow::showDecodeAccount(int number, const DecodeAccount& account) {
  const QString told = decodeAccountNotice(fieldRow(number), account);
  linkBox_->dropNoticeAbout(PLAIN_TEXT_FIELD);
  if (told.isEmpty()) return;
  linkBox_->showNotice(told, PLAIN_TEXT_FIELD);
  marker_->forgetMoves();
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
  if (!hintRunner_) return;
  // Read first: a character field 1 cannot hold is told of while the hint is worked out.
  auto text = std::make_shared<const FieldText>(getFieldText(PLAIN_TEXT_FIELD));
  linkBox_->waitForHint(*hintRunner_, std::move(text));
}

void MainWindow::decodeAsHinted(int number, std::shared_ptr<const FieldText> text) {
  field(number)->setFocus();
  // A change of the user's, not a write: the field then decodes it.
  view(number).write(std::move(text));
  if (!events_) return;
  events_->onTextChanged(number);
  events_->onKeyReleased(number);
}

void MainWindow::undoLayersAsHinted(std::shared_ptr<const FieldText> plain) {
  field(PLAIN_TEXT_FIELD)->setFocus();
  // Written as a decode's result is: one step of field 1's history, and every field follows.
  if (events_) events_->onPlainTextChosen(*plain);
}

}  // namespace varnelo
