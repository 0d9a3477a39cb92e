#pragma once
#include <QString>
#include <string_view>
#include <vector>

#include "registry/field_registry.h"

namespace varnelo {

// The translation context of the link box's notices, in translations/varnelo_*.ts.
inline constexpr const char* NOTICES_CONTEXT = "Notices";

// The translation context of the forms' names in the paste hint.
inline constexpr const char* FORM_NAMES_CONTEXT = "FormNames";

// The paste hint's link, which offers to decode the text in the field:
// "looks like Base64 → decode".
QString pasteHintLink(const ConversionField& row);

// The hint's link for a text in two or three layers, given outermost first,
// which offers to undo them all: "looks like Base64 inside URL encoding →
// decode both".
QString layersHintLink(const std::vector<int>& fields);

// What the link box says when the user types into a field that waits for its
// result: "9 Base64 is waiting for its result: typing resumes when it lands".
QString waitingFieldNotice(const ConversionField& row);

// What the link box says when a field shows "?" for characters the user put
// there that code page 936 lacks: the first such character, its code point
// and how many became "?". `replaced` is what the field showed before; empty
// when none of it became "?" (a paragraph separator turned line break, say).
QString replacedCharactersNotice(std::u16string_view replaced);

// Why a field was left empty: "6 Punycode is empty: the text is too long
// for this form". Nothing for a conversion that was only stopped.
QString emptyFieldNotice(const ConversionField& row, CallFailure failure);

// What a decode of the field left out or replaced, in the interface's
// language: `4 &#XXXXX;: "<p>" and 1 other piece are not references: field 1
// ends before them`. Nothing for a decode that took everything.
QString decodeAccountNotice(const ConversionField& row, const DecodeAccount& account);

}  // namespace varnelo
