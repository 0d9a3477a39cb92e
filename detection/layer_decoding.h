#pragma once
#include <optional>

#include "native/field_text.h"
#include "native/stop_request.h"

namespace varnelo {

// One layer of a text undone: the text is wholly in one converter field's
// form, and the field's decode loses none of it.
struct UndoneLayer {
  int field = 0;
  FieldText inner;             // the decoded text, of the judged prefix only when `prefixOnly`
  double evidence = 0;         // 0..1: how surely the text's structure is the form
  double plausibility = 0;     // 0..1: how much the decoded text reads as text
  bool prefixOnly = false;     // `inner` stands for the start of the decoded text
};

// Whether a field's form can be a layer: every decodable field's but field
// 14's, since Traditional Chinese is text, not an encoding of Simplified.
bool canBeLayer(int field);

// Field `field`'s layer of `text`, judged on a prefix of at most SAMPLE_LIMIT
// bytes; nothing when the text is not wholly in the form or its decode would
// drop any of it. With `prefixOnly` the text is itself the start of a longer
// one, so that its end may cut a unit of the form short.
std::optional<UndoneLayer> undoLayer(int field, const FieldText& text, bool prefixOnly);

// The whole text with field `field`'s layer undone, read as undoLayer reads
// it; nothing when stopped or when the decode fails.
std::optional<FieldText> undoWholeLayer(int field, const FieldText& text, const StopRequest* stop);

}  // namespace varnelo
