#pragma once

namespace varnelo {

// How much `units` of a form's structure (escapes, groups, pairs) tell that a
// text is in the form: half at `halfEvidence` units, nearing 1 with more.
inline double evidence(double units, double halfEvidence) { return units / (units + halfEvidence); }

}  // namespace varnelo
