/*
 * Keeps one Content value and rebuilds the label's HTML, its focus policy and its accessible name
 * through setContent on every change. Free helpers turn that value into rich text, into plain
 * spoken text, and into the Told that stands once a hint or its wait goes. Asking for a hint, or
 * following a layers hint, puts a WaitingForHint with a fresh stop flag in place and hands work to
 * the runner; its result lands only while that same wait still shows. Facts and notices that
 * arrive during a wait go into its meanwhile value, which shows once the wait ends without a hint.
 */
#include "app/window/link_box.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <optional>

#include "app/window/notices.h"
#include "detection/form_detection.h"
#include "detection/layer_search.h"
#include "detection/layers_hint.h"

namespace varnelo {
namespace {

// Gathers several lambdas into one visitor: std::visit calls the one whose parameter matches the
// alternative held.
template <class... Ways>
struct Overloaded : Ways... {
  using Ways::operator()...;
};
// clang 14 deduces no aggregate's template arguments without it.
template <class... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;

// Every Told alternative is also a Content alternative, so returning it converts it; a Told
// holding a Notice becomes a Content holding that Notice.
LinkBox::Content asContent(const LinkBox::Told& told) {
  return std::visit([](const auto& shown) -> LinkBox::Content { return shown; }, told);
}

// What the box shows: the hint as a link, facts with their double spaces kept.
QString shownHtml(const LinkBox::Content& content) {
  // A wait shows its meanwhile value, so the wait itself has no look of its own; the hint's href
  // is fixed and goes unused, since linkActivated is connected without it.
  return std::visit(
      Overloaded{
          [](const LinkBox::Nothing&) { return QString(); },
          [](const LinkBox::Facts& facts) {
            // white-space:pre keeps runs of spaces that rich text would otherwise fold into one.
            return "<span style=\"white-space:pre\">" + facts.text.toHtmlEscaped() + "</span>";
          },
          [](const LinkBox::Notice& notice) { return notice.text.toHtmlEscaped(); },
          [](const LinkBox::WaitingForHint& waiting) { return shownHtml(asContent(waiting.meanwhile)); },
          [](const LinkBox::Hint& hint) { return "<a href=\"decode\">" + hint.link.toHtmlEscaped() + "</a>"; },
      },
      content);
}

// Mirrors shownHtml without markup; setContent compares it before and after to decide whether
// screen readers are told.
QString spokenText(const LinkBox::Content& content) {
  return std::visit(Overloaded{
                        [](const LinkBox::Nothing&) { return QString(); },
                        [](const LinkBox::Facts& facts) { return facts.text; },
                        [](const LinkBox::Notice& notice) { return notice.text; },
                        [](const LinkBox::WaitingForHint& waiting) { return spokenText(asContent(waiting.meanwhile)); },
                        [](const LinkBox::Hint& hint) { return hint.link; },
                    },
                    content);
}

// What the box tells without a hint: what it shows now, but a hint or its
// wait (which the caller replaces) tells nothing of its own.
LinkBox::Told toldBy(const LinkBox::Content& content) {
  return std::visit(Overloaded{
                        [](const LinkBox::Nothing&) -> LinkBox::Told { return LinkBox::Nothing{}; },
                        [](const LinkBox::Facts& facts) -> LinkBox::Told { return facts; },
                        [](const LinkBox::Notice& notice) -> LinkBox::Told { return notice; },
                        [](const LinkBox::WaitingForHint& waiting) { return waiting.meanwhile; },
                        [](const LinkBox::Hint&) -> LinkBox::Told { return LinkBox::Nothing{}; },
                    },
                    content);
}

// Facts arriving: a notice stays until field 1 changes, a hint until it is
// followed or field 1 changes.
LinkBox::Told withFacts(const LinkBox::Told& told, const QString& facts, bool overNotice) {
  if (std::holds_alternative<LinkBox::Notice>(told) && !overNotice) return told;
  if (facts.isEmpty()) return LinkBox::Nothing{};
  return LinkBox::Facts{facts};
}

// What a paste's hint offers, worked out on a worker: undoing every layer of
// a text in two or more, else decoding a text that is one form in its field.
using Offer = std::variant<LinkBox::DecodeIn, LinkBox::UndoLayers>;

// Runs on the runner's worker; a text with a single layer falls through to pasteHint.
std::optional<Offer> offerFor(const FieldText& text, const StopFlag& stop) {
  if (const std::optional<LayersHint> layered = layersHint(text, &stop); layered && layered->fields.size() >= 2)
    return LinkBox::UndoLayers{layered->fields};
  // A stop raised during layersHint skips pasteHint, which takes no flag.
  if (stop.load()) return std::nullopt;
  if (const std::optional<PasteHint> hint = pasteHint(text)) return LinkBox::DecodeIn{hint->field};
  return std::nullopt;
}

QString linkFor(const Offer& offer) {
  if (const auto* decode = std::get_if<LinkBox::DecodeIn>(&offer)) return pasteHintLink(fieldRow(decode->field));
  return layersHintLink(std::get<LinkBox::UndoLayers>(offer).fields);
}

}  // namespace

LinkBox::LinkBox(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  // The mouse follows the link; the keys are this box's own (Enter and Space).
  setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  setFocusPolicy(Qt::NoFocus);
  // The link's target is ignored: any click on it follows the hint held.
  QObject::connect(this, &QLabel::linkActivated, this, [this] { activateHint(); });
}

// Raises the stop flag of a wait still showing, so the runner's work for it can end.
LinkBox::~LinkBox() { stopWaiting(); }

QString LinkBox::spoken() const { return spokenText(content_); }

void LinkBox::setContent(Content content) {
  const QString before = spoken();
  content_ = std::move(content);
  setText(shownHtml(content_));
  // Only a hint takes the focus; one that goes hands it to the field 1 it came from.
  const bool hint = offersHint();
  // The focus moves on while the policy still allows it, before NoFocus is set.
  if (!hint && hasFocus()) focusNextChild();
  setFocusPolicy(hint ? Qt::StrongFocus : Qt::NoFocus);
  // Only a change in spoken text is announced: a wait whose meanwhile repeats the facts shown
  // before announces nothing.
  if (spoken() != before) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

void LinkBox::stopWaiting() {
  // Only the wait in content_ has a live flag; earlier waits were stopped or replaced before.
  if (const auto* waiting = std::get_if<WaitingForHint>(&content_)) waiting->stop->store(true);
}

void LinkBox::waitForHint(ConversionRunner& runner, std::shared_ptr<const FieldText> pasted) {
  stopWaiting();
  runner_ = &runner;
  auto stop = std::make_shared<StopFlag>(false);
  // What shows now becomes the meanwhile value; toldBy drops an earlier hint, and an earlier wait
  // leaves its meanwhile.
  setContent(WaitingForHint{stop, pasted, toldBy(content_)});
  // Shared by the worker lambda, which fills it, and the landing lambda, which reads it.
  auto offer = std::make_shared<std::optional<Offer>>();
  runner.run([pasted, offer](const StopFlag& stopped) { *offer = offerFor(*pasted, stopped); },
             [this, stop, pasted, offer] {
               const auto* waiting = std::get_if<WaitingForHint>(&content_);
               // The stop pointer identifies this call's wait: a later wait, or content that is no
               // longer a wait, leaves the result unused.
               if (!waiting || waiting->stop != stop) return;
               // No hint: the box tells what it told meanwhile.
               if (!*offer)
                 setContent(asContent(waiting->meanwhile));
               else
                 setContent(Hint{**offer, pasted, linkFor(**offer)});
             },
             0, stop);
}

void LinkBox::plainTextIs(const FieldText& text) {
  const std::shared_ptr<const FieldText>* about = nullptr;
  if (const auto* hint = std::get_if<Hint>(&content_)) about = &hint->text;
  if (const auto* waiting = std::get_if<WaitingForHint>(&content_)) about = &waiting->text;
  // The same bytes as the hint's (the decode wrote what the hint was about) keep the hint or the
  // wait; facts, notices and nothing have no text to compare.
  if (!about || **about == text) return;
  stopWaiting();
  // A hint becomes nothing; a wait becomes its meanwhile value.
  setContent(asContent(toldBy(content_)));
}

void LinkBox::showFacts(const QString& facts, bool overNotice) {
  if (auto* waiting = std::get_if<WaitingForHint>(&content_)) {
    WaitingForHint updated = *waiting;
    updated.meanwhile = withFacts(waiting->meanwhile, facts, overNotice);
    setContent(std::move(updated));
  } else if (!offersHint()) {
    setContent(asContent(withFacts(toldBy(content_), facts, overNotice)));
  }
}

void LinkBox::showNotice(const QString& text, int field) {
  if (auto* waiting = std::get_if<WaitingForHint>(&content_)) {
    WaitingForHint updated = *waiting;
    updated.meanwhile = Notice{text, field};
    setContent(std::move(updated));
  } else {
    stopWaiting();
    // A notice replaces even a hint.
    setContent(Notice{text, field});
  }
}

void LinkBox::dropNoticeAbout(int field) {
  const auto about = [field](const Told& told) {
    const auto* notice = std::get_if<Notice>(&told);
    return notice && notice->field == field;
  };
  if (auto* waiting = std::get_if<WaitingForHint>(&content_)) {
    if (!about(waiting->meanwhile)) return;
    WaitingForHint updated = *waiting;
    updated.meanwhile = Nothing{};
    setContent(std::move(updated));
  } else if (about(toldBy(content_)) && !offersHint()) {
    setContent(Nothing{});
  }
}

bool LinkBox::dropNotice(const QString& text, int field) {
  const auto* notice = std::get_if<Notice>(&content_);
  const auto* waiting = std::get_if<WaitingForHint>(&content_);
  // During a wait the notice sought is the one waiting in meanwhile.
  if (waiting) notice = std::get_if<Notice>(&waiting->meanwhile);
  if (!notice || notice->text != text || notice->field != field) return false;
  dropNoticeAbout(field);
  return true;
}

void LinkBox::forget() {
  stopWaiting();
  setContent(Nothing{});
}

void LinkBox::activateHint() {
  const auto* hint = std::get_if<Hint>(&content_);
  if (!hint) return;
  // Copied first: setContent destroys the Hint in content_, and its text and offer are still
  // needed.
  const Hint followed = *hint;
  setContent(Nothing{});
  if (const auto* decode = std::get_if<DecodeIn>(&followed.follow))
    emit hintFollowed(decode->field, followed.text);
  else
    undoLayers(std::get<UndoLayers>(followed.follow).fields, followed.text);
}

// The whole text's decodes are the costly part: they run once the user asks.
void LinkBox::undoLayers(const std::vector<int>& fields, std::shared_ptr<const FieldText> text) {
  // runner_ was set by the waitForHint whose result made the Hint being followed.
  auto stop = std::make_shared<StopFlag>(false);
  // Meanwhile is nothing: the box stays empty while the layers are undone.
  setContent(WaitingForHint{stop, text, Nothing{}});
  auto plain = std::make_shared<std::optional<FieldText>>();
  runner_->run([fields, text, plain](const StopFlag& stopped) { *plain = varnelo::undoLayers(*text, fields, &stopped); },
               [this, stop, plain] {
                 const auto* waiting = std::get_if<WaitingForHint>(&content_);
                 if (!waiting || waiting->stop != stop) return;
                 setContent(asContent(waiting->meanwhile));
                 // An empty result, from a stop or an undo that gave nothing, emits no signal.
                 if (*plain) emit layersHintFollowed(std::make_shared<const FieldText>(std::move(**plain)));
               },
               0, stop);
}

void LinkBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (offersHint()) {
        activateHint();
        return;
      }
      // Without a hint these keys reach QLabel like any other.
      break;
    default:
      break;
  }
  QLabel::keyPressEvent(event);
}

// A link with the focus shows it, as a button does.
void LinkBox::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  // Focus comes only while a hint shows, since setContent gives NoFocus otherwise.
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect();
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace varnelo
