/*
 * Turns the layer search's best chain for a text into an offer to undo every layer, with words
 * naming the layers. A stopped search, a chain with no layers, or a score under PASTE_HINT_SCORE
 * gives no hint.
 */
#include "detection/layers_hint.h"

#include "detection/form_detection.h"
#include "detection/layer_search.h"
#include "registry/field_registry.h"

namespace varnelo {

std::string layersLinkText(const std::vector<int>& fields) {
  // Innermost first: "Base64 inside URL encoding".
  std::string names;
  for (auto field = fields.rbegin(); field != fields.rend(); ++field)
    names += (names.empty() ? "" : " inside ") + std::string(fieldRow(*field).detection.name);
  const char* const howMany[] = {"", "", " both", " all three"};
  // Only two and three fields get words of their own, and one gets none. Four fields, for example,
  // read " all 4".
  const std::string decodeAll =
      fields.size() < std::size(howMany) ? howMany[fields.size()] : " all " + std::to_string(fields.size());
  return "looks like " + names + " \xE2\x86\x92 decode" + decodeAll;  // U+2192 RIGHTWARDS ARROW
}

std::optional<LayersHint> layersHint(const FieldText& text, const StopRequest* stop) {
  std::optional<LayerChain> chain = findLayers(text, stop);
  if (!chain || chain->layers.empty() || chain->score < PASTE_HINT_SCORE) return std::nullopt;
  return LayersHint{chain->fields(), layersLinkText(chain->fields())};
}

}  // namespace varnelo
