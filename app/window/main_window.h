#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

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

  // Runs call on the window's thread, from any thread; dropped if the window
  // is gone by then.
  void postToWindowThread(std::function<void()> call);

  // After a paste into field 1, work out on runner whether the text is
  // wholly one decodable form, and if so offer to decode it in the link box.
  void offerPasteHints(ConversionRunner& runner) { hintRunner_ = &runner; }

  // Marks what a selection stands for in every field, as `marks` works it out.
  void markSelections(SelectionMarks& marks);

  FieldEdit* field(int number) const;
  // What a field holds and shows, read-only (tests compare it without a read).
  const FieldView& fieldView(int number) const { return view(number); }
  // Whether some field still shows only the beginning of a long text.
  bool showsTextInSteps() const;
  QLabel* linkBox() const { return linkBox_; }

 private:
  FieldView& view(int number) const { return *views_.at(number - 1); }
  void fillStep();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void startPasteHint();
  void clearPasteHint();
  // Puts the pasted text into the hint's field as if the user had typed it there.
  void decodeAsHinted();
  bool showsPasteHint() const { return hintPending_ || hintField_; }
  void showCharacterFacts(const QString& facts);

  std::array<FieldView*, FIELD_COUNT> views_{};
  FieldEvents* events_ = nullptr;
  QLabel* linkBox_ = nullptr;
  QTimer* fillTimer_ = nullptr;
  ConversionRunner* hintRunner_ = nullptr;
  std::shared_ptr<StopFlag> hintPending_;
  int hintField_ = 0;
  FieldText hintText_;
  SelectionMarker* marker_ = nullptr;
  // The window writes a field: the caret it moves is none of the user's.
  bool writing_ = false;
};

}  // namespace varnelo
