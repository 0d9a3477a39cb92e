#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/window/link_box.h"
#include "refresh/conversion_runner.h"

#include "registry/field_registry.h"
#include "app/rules/field_window.h"

namespace varnelo {

class FieldEdit;
class FieldView;
class SelectionMarker;
class SelectionMarks;

// The program's one window, built from the field registry.
class MainWindow : public QWidget, public FieldWindow, public FieldActivity {
  Q_OBJECT
 public:
  MainWindow();
  void connect(FieldEvents& events) { events_ = &events; }
  void disconnect() {
    events_ = nullptr;
    hintRunner_ = nullptr;
  }

  FieldText getFieldText(int field) override;
  void setFieldText(int field, const FieldText& text) override;
  void setSharedFieldText(int field, std::shared_ptr<const FieldText> text) override;
  bool fieldHasFocus(int field) override;
  using QWidget::setWindowTitle;
  void setWindowTitle(const FieldText& title) override;

  // A field waiting for its result shows its old text greyed.
  void showPending(int field, bool pending) override;
  // A field left empty says why in its description, and in the link box
  // while it has the focus.
  void showFailure(int field, std::optional<CallFailure> failure) override;
  // In the strip, as a notice about field 1, until field 1 changes again.
  void showDecodeAccount(int field, const DecodeAccount& account) override;

  // Runs call on the window's thread, from any thread; dropped if the window
  // is gone by then.
  void postToWindowThread(std::function<void()> call);

  // After a paste into field 1, work out on runner whether the text is
  // wholly one decodable form, or layers of them, and if so offer to decode
  // it in the link box.
  void offerPasteHints(ConversionRunner& runner) { hintRunner_ = &runner; }

  // Marks what a selection stands for in every field, as `marks` works it
  // out; a user's own text is read on runner where there is one.
  void markSelections(SelectionMarks& marks, ConversionRunner* runner = nullptr);

  FieldEdit* field(int number) const;
  FieldView& view(int number) const { return *views_.at(number - 1); }
  // The field whose selection the marks and the link box tell of; 0 for none.
  int markedField() const;
  // Whether some field still shows only the beginning of a long text.
  bool showsTextInSteps() const;
  LinkBox* linkBox() const { return linkBox_; }

 private:
  void fillStep();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The focus frame, around the field that has the focus.
  void paintEvent(QPaintEvent* event) override;
  void frameField(int number);
  void startPasteHint();
  // Puts the pasted text into the hint's field as if the user had typed it there.
  void decodeAsHinted(int field, std::shared_ptr<const FieldText> text);
  // Has the rules write a layered text's plain text into field 1.
  void undoLayersAsHinted(std::shared_ptr<const FieldText> plain);

  std::array<FieldView*, FIELD_COUNT> views_{};
  FieldEvents* events_ = nullptr;
  LinkBox* linkBox_ = nullptr;
  QTimer* fillTimer_ = nullptr;
  ConversionRunner* hintRunner_ = nullptr;
  SelectionMarker* marker_ = nullptr;
  // Why each field is empty, where it was left empty; by field number.
  std::array<QString, FIELD_COUNT + 1> emptyBecause_;
  // The field the focus frame is drawn around; 0 for none.
  int framedField_ = 0;
  // The window writes a field: the caret it moves is none of the user's.
  bool writing_ = false;
};

}  // namespace varnelo
