#pragma once
#include <optional>
#include <vector>

#include "native/field_text.h"
#include "native/stop_request.h"

namespace varnelo {

// The most layers the search looks through.
inline constexpr int MAX_LAYERS = 3;

// One layer of a layered text: field `field`'s form, and what undoing it gives.
struct Layer {
  int field = 0;
  FieldText inner;  // the text inside the layer (for a long text, of its start only)
};

// A text's layers, outermost first; none for plain text.
struct LayerChain {
  std::vector<Layer> layers;
  double score = 0;  // 0..1: the layers' evidence together times how well the innermost text reads

  std::vector<int> fields() const;
};

// The chain of layers that best explains `text`: the one whose innermost text
// reads most plausibly, every layer's form covering its whole text and its
// decode losing none of it. Nothing when *stop was set before the search ended.
std::optional<LayerChain> findLayers(const FieldText& text, const StopRequest* stop = nullptr);

// The whole text with every layer of `fields` undone, outermost first, each
// decode reading the text as the search read it; nothing when stopped or when
// a decode fails.
std::optional<FieldText> undoLayers(const FieldText& text, const std::vector<int>& fields,
                                    const StopRequest* stop = nullptr);

}  // namespace varnelo
