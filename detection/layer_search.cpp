#include "detection/layer_search.h"

#include <algorithm>

#include "detection/form_detection.h"
#include "detection/layer_decoding.h"
#include "registry/field_registry.h"

namespace varnelo {
namespace {

// One chain found below some text: its layers, their evidence together, and
// how plausibly its innermost text reads.
struct Explanation {
  std::vector<Layer> layers;
  double evidence = 0;
  double plausibility = 0;

  double score() const { return evidence * plausibility; }
};

// Better: an innermost text that reads more plausibly; where both read about
// as well, more evidence (a layer that explains more of the text, such as
// quoted-printable's soft line breaks, which a URL decode would keep); then
// fewer layers; then lower field numbers, outermost first.
bool better(const Explanation& a, const Explanation& b) {
  constexpr double SAME_PLAUSIBILITY = 0.05;
  constexpr double SAME_EVIDENCE = 1e-9;
  if (a.plausibility > b.plausibility + SAME_PLAUSIBILITY) return true;
  if (b.plausibility > a.plausibility + SAME_PLAUSIBILITY) return false;
  if (a.evidence > b.evidence + SAME_EVIDENCE) return true;
  if (b.evidence > a.evidence + SAME_EVIDENCE) return false;
  if (a.layers.size() != b.layers.size()) return a.layers.size() < b.layers.size();
  for (size_t i = 0; i < a.layers.size(); ++i)
    if (a.layers[i].field != b.layers[i].field) return a.layers[i].field < b.layers[i].field;
  return false;
}

struct Stopped {};

// Inside a layer of some evidence, a chain needs less of a score of its own:
// the layer around it is evidence too, as "%2520" is of a URL escape escaped
// again. The whole chain must still beat plain text.
constexpr double INNER_CHAIN_SCORE = 0.3;
constexpr double EVIDENCE_FOR_INNER_CHAINS = 0.35;

// Depth-first over the forms the text is wholly in: a layer explains the text
// with its decode as plain text, or with the best chain found inside it. A
// chain below takes the place of plain text whenever one is found, since its
// own evidence and its plausible end already beat plain text there. A chain
// counts from a score of `least`.
std::optional<Explanation> explain(const FieldText& text, bool prefixOnly, int depth, double least,
                                   const StopRequest* stop) {
  std::optional<Explanation> best;
  for (const ConversionField& row : FIELD_REGISTRY) {
    if (!canBeLayer(row.number)) continue;
    if (stop && stop->load(std::memory_order_relaxed)) throw Stopped{};
    std::optional<UndoneLayer> undone = undoLayer(row.number, text, prefixOnly);
    if (!undone) continue;
    Explanation here{{Layer{row.number, undone->inner}}, undone->evidence, undone->plausibility};
    if (depth > 1) {
      const double insideLeast =
          undone->evidence >= EVIDENCE_FOR_INNER_CHAINS ? INNER_CHAIN_SCORE : PLAIN_TEXT_SCORE;
      if (std::optional<Explanation> inside =
              explain(undone->inner, undone->prefixOnly, depth - 1, insideLeast, stop)) {
        here.layers.insert(here.layers.end(), inside->layers.begin(), inside->layers.end());
        here.evidence = 1 - (1 - here.evidence) * (1 - inside->evidence);
        here.plausibility = inside->plausibility;
      }
    }
    if (here.score() > least && (!best || better(here, *best))) best = std::move(here);
  }
  return best;
}

}  // namespace

std::vector<int> LayerChain::fields() const {
  std::vector<int> numbers;
  for (const Layer& layer : layers) numbers.push_back(layer.field);
  return numbers;
}

std::optional<LayerChain> findLayers(const FieldText& text, const StopRequest* stop) {
  try {
    std::optional<Explanation> found = explain(text, false, MAX_LAYERS, PLAIN_TEXT_SCORE, stop);
    if (!found) return LayerChain{};
    return LayerChain{std::move(found->layers), found->score()};
  } catch (const Stopped&) {
    return std::nullopt;
  }
}

std::optional<FieldText> undoLayers(const FieldText& text, const std::vector<int>& fields, const StopRequest* stop) {
  FieldText result = text;
  for (int field : fields) {
    std::optional<FieldText> inner = undoWholeLayer(field, result, stop);
    if (!inner) return std::nullopt;
    result = std::move(*inner);
  }
  return result;
}

}  // namespace varnelo
