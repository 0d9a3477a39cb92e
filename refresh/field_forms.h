#pragma once
#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "refresh/conversion_runner.h"
#include "refresh/spliced_form.h"
#include "registry/field_registry.h"

namespace varnelo {

// A decode is waited on by every field, so it goes before any encode.
constexpr int DECODE_PRIORITY = INT_MAX;

// The work that brings the fields' forms of a text: each conversion spliced
// from the field's latest form; after a long new text, each field's first
// piece before any whole form; the slowest field first, on a core of its
// own; Base64's other alignments after everything else, a piece's length per
// job. Keeps each field's latest form, which the next refresh splices from.
class FieldForms {
 public:
  explicit FieldForms(ConversionRunner& runner) : runner_(runner) {}

  // One conversion of a refresh: `converting`'s form of the text, unless
  // stop is set first. After a long new text, firstScreen gets the form of
  // its first piece before whole gets the whole form (none when the
  // conversion failed).
  struct Request {
    int converting;
    std::shared_ptr<StopFlag> stop;
    std::function<void(const FieldText& beginning)> firstScreen;
    // The form, or none and why where that is known.
    std::function<void(std::shared_ptr<const SplicedForm> form, std::optional<CallFailure> failure)> whole;
  };
  // Queues the conversions of one refresh in the order they should start.
  void refresh(const std::vector<Request>& requests, std::shared_ptr<const ConversionInput> plain);
  // The latest form of a text that `converting` has given; none before its first.
  std::shared_ptr<const SplicedForm> latest(int converting) const { return kept_[converting].form; }

 private:
  void startWhole(const Request& request, std::shared_ptr<const ConversionInput> plain);
  void startFirstScreen(const Request& request, std::shared_ptr<const ConversionInput> plain);
  std::shared_ptr<const SplicedForm> keep(int field, std::optional<SplicedForm>& form);
  void startAligning(int field);

  struct Kept {
    // The field's latest form of a text.
    std::shared_ptr<const SplicedForm> form;
    // For Base64: a recent text's forms in every alignment, and the stop flag
    // of the work that brings them up to `form`, while it runs.
    std::shared_ptr<const AlignedForms> aligned;
    std::shared_ptr<StopFlag> aligning;
  };
  ConversionRunner& runner_;
  std::array<Kept, FIELD_COUNT + 1> kept_;  // by field number
};

}  // namespace varnelo
