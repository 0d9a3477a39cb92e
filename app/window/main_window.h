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

  FieldEdit* field(int number) const { return fields_.at(number - 1).edit; }
  // Whether some field still shows only the beginning of a long text.
  bool showsTextInSteps() const;
  QLabel* linkBox() const { return linkBox_; }

 private:
  struct Field {
    FieldEdit* edit = nullptr;
    // The bytes last written or read; they stand until the user edits the
    // field, so that bytes a widget cannot show survive unchanged. Shared
    // with the writer where it keeps them too.
    std::shared_ptr<const FieldText> text = std::make_shared<const FieldText>();
    bool editedSinceRead = false;
    // The widget shows exactly `text` as written, untouched by the user since.
    bool showsWrittenText = false;
    bool beingWritten = false;
    // How many bytes of a written text the widget shows so far: a long one
    // is shown in steps.
    size_t shownBytes = 0;
    bool waitsForResult = false;  // as the rules last said
  };

  void onUserChange(int field);
  FieldText readBack(const Field& field) const;
  // Shows field.text from its beginning: a long text in steps.
  void showWrittenText(Field& field);
  void fillStep();
  // Shows the rest of a text being shown in steps, before the user acts on it.
  void finishShowing(Field& field);
  void showMoreOf(Field& field, size_t bytes);
  bool stillShowing(const Field& field) const { return field.showsWrittenText && field.shownBytes < field.text->size(); }
  void showColours(int field);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void startPasteHint();
  void clearPasteHint();
  // Puts the pasted text into the hint's field as if the user had typed it there.
  void decodeAsHinted();

  std::array<Field, FIELD_COUNT> fields_;
  FieldEvents* events_ = nullptr;
  QLabel* linkBox_ = nullptr;
  QTimer* fillTimer_ = nullptr;
  ConversionRunner* hintRunner_ = nullptr;
  std::shared_ptr<StopFlag> hintPending_;
  int hintField_ = 0;
  FieldText hintText_;
};

}  // namespace varnelo
