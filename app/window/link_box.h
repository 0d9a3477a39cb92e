#pragma once
#include <QLabel>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

#include "native/field_text.h"
#include "refresh/conversion_runner.h"

namespace varnelo {

// The strip under field 14: a paste hint, a character's facts or a notice,
// as one value. A hint is a link that the mouse, Enter and Space follow and
// that Tab reaches; everything else is text. Screen readers hear every
// change (the strip is a status bar to them, named after what it shows).
class LinkBox : public QLabel {
  Q_OBJECT
 public:
  struct Nothing {};
  // What one selected character is (SelectionMarker's facts).
  struct Facts {
    QString text;
  };
  // Something the user should know: a character field 1 could not hold, why
  // a field is empty. `field` is the field it tells of.
  struct Notice {
    QString text;
    int field = 0;
  };
  // What the box tells when it offers no hint.
  using Told = std::variant<Nothing, Facts, Notice>;
  // Work about field 1's text `text` is on its way on the hint's runner: a
  // paste's hint, or the undoing of a followed hint's layers. Meanwhile the
  // box tells what it would tell without one, and tells it still if no hint
  // comes.
  struct WaitingForHint {
    std::shared_ptr<StopFlag> stop;
    std::shared_ptr<const FieldText> text;
    Told meanwhile;
  };
  // What following a hint does: decode field 1's text in the field of the
  // form it looks like, as if typed there...
  struct DecodeIn {
    int field = 0;
  };
  // ...or, for a text in two or more layers (`fields`, outermost first),
  // undo them all on the runner and write the plain text into field 1.
  struct UndoLayers {
    std::vector<int> fields;
  };
  // Field 1's text `text` looks like a form, or layers of forms: `follow` is offered.
  struct Hint {
    std::variant<DecodeIn, UndoLayers> follow;
    std::shared_ptr<const FieldText> text;
    QString link;
  };
  using Content = std::variant<Nothing, Facts, Notice, WaitingForHint, Hint>;

  explicit LinkBox(QWidget* parent);
  ~LinkBox() override;

  const Content& content() const { return content_; }
  bool offersHint() const { return std::holds_alternative<Hint>(content_); }
  // What the box says, as plain text (its accessible name).
  QString spoken() const;

  // Works out on runner which decodable form, or layers of forms, field 1's
  // pasted text looks like.
  void waitForHint(ConversionRunner& runner, std::shared_ptr<const FieldText> pasted);
  // Field 1's text is now `text` (a decode wrote it): a hint, or its wait,
  // about another text goes.
  void plainTextIs(const FieldText& text);
  // Facts show unless a hint does, or a notice and the user has not moved
  // the selection since (overNotice); empty facts show nothing.
  void showFacts(const QString& facts, bool overNotice);
  void showNotice(const QString& text, int field);
  // A notice about that field goes, if one shows.
  void dropNoticeAbout(int field);
  // That very notice goes, if it shows; true if it did.
  bool dropNotice(const QString& text, int field);
  // Field 1 changed: a hint, its wait and any notice go.
  void forget();
  // Follows the hint, as a click on the link does.
  void activateHint();

 signals:
  // The user followed the hint: put text into field as if typed there.
  void hintFollowed(int field, std::shared_ptr<const FieldText> text);
  // The user followed the hint of a layered text: field 1 is to hold plain.
  void layersHintFollowed(std::shared_ptr<const FieldText> plain);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setContent(Content content);
  void stopWaiting();
  void undoLayers(const std::vector<int>& fields, std::shared_ptr<const FieldText> text);

  Content content_;
  // Where hints are worked out and layers undone, given with the paste.
  ConversionRunner* runner_ = nullptr;
};

}  // namespace varnelo
