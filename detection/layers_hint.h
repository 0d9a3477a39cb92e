#pragma once
#include <optional>
#include <string>
#include <vector>

#include "native/field_text.h"
#include "native/stop_request.h"

namespace varnelo {

// What the window offers after a paste of a layered text: undo every layer.
struct LayersHint {
  std::vector<int> fields;  // the layers' fields, outermost first
  std::string linkText;     // UTF-8, e.g. "looks like Base64 inside URL encoding → decode both"
};

// A hint only when the text is in one or more layers with high confidence;
// nothing for plain text, and nothing when *stop was set before the search
// ended (a worker runs it, and the window stops it when field 1 changes).
std::optional<LayersHint> layersHint(const FieldText& text, const StopRequest* stop = nullptr);

// The hint's words for a chain of layers' fields, outermost first.
std::string layersLinkText(const std::vector<int>& fields);

}  // namespace varnelo
