/*
 * Builds the link box's notices and hint links, each looked up in the Notices or FormNames
 * translation context before its placeholders are filled. Most take a registry row and name its
 * form or field; the layers hint takes field numbers and reads their rows itself. The
 * replaced-characters notice walks the text a field showed before, one character at a time with
 * surrogate pairs kept whole, and keeps each one that the field's own display conversion turns
 * into "?". No function keeps state between calls.
 */
#include "app/window/notices.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "app/window/field_tips.h"
#include "detection/layer_search.h"
#include "display/field_display.h"

namespace varnelo {
namespace {

// Upper-case hex padded to at least four digits: 0xE9 gives "U+00E9"; 0x1F600 gives "U+1F600",
// since rightJustified does not cut longer numbers.
QString codePoint(char32_t character) {
  return "U+" + QString::number(static_cast<uint>(character), 16).toUpper().rightJustified(4, u'0');
}

}  // namespace

QString replacedCharactersNotice(std::u16string_view replaced) {
  std::vector<std::u16string_view> lost;  // each character that became "?", in order
  for (size_t at = 0; at < replaced.size();) {
    // A high surrogate followed by a low one is one character two units long; a lone surrogate, or
    // a high one at the very end, is taken as one unit.
    const size_t length = at + 1 < replaced.size() && QChar::isHighSurrogate(replaced[at]) &&
                                  QChar::isLowSurrogate(replaced[at + 1])
                              ? 2
                              : 1;
    const std::u16string_view character = replaced.substr(at, length);
    // As the field holds it: a paragraph separator, say, becomes a line break.
    if (character != u"?" && displayToFieldText(character) == "?") lost.push_back(character);
    at += length;
  }
  // An empty `replaced`, or one with nothing lost, gives an empty notice.
  if (lost.empty()) return {};
  const std::u16string_view first = lost.front();
  const char32_t value = first.size() == 2 ? QChar::surrogateToUcs4(first[0], first[1]) : first[0];
  const QString shown = QString::fromUtf16(first.data(), static_cast<qsizetype>(first.size()));
  // Decides between "%3 characters" of one kind and "other characters" as well.
  const bool onlyOne = std::all_of(lost.begin(), lost.end(), [&](std::u16string_view other) { return other == first; });
  const char* sentence = lost.size() == 1 ? "%1 (%2) is not in code page 936: 1 character shown as \"?\""
                         : onlyOne        ? "%1 (%2) is not in code page 936: %3 characters shown as \"?\""
                                          : "%1 (%2) and other characters are not in code page 936: %3 characters shown as \"?\"";
  const QString notice = QCoreApplication::translate(NOTICES_CONTEXT, sentence).arg(shown, codePoint(value));
  // The sentences with a count still hold %3 after the first arg, and this second arg fills it:
  // three lost "é" read "é (U+00E9) is not in code page 936: 3 characters shown as "?"". A single
  // lost character has no %3, so the call is skipped.
  return lost.size() == 1 ? notice : notice.arg(lost.size());
}

QString decodeAccountNotice(const ConversionField& row, const DecodeAccount& account) {
  // Each English piece of the account is translated on its way in; the result comes back as UTF-8
  // through toStdString and fromStdString.
  const std::string told = tellDecodeAccount(row, account, [](const char* english) {
    return QCoreApplication::translate(NOTICES_CONTEXT, english).toStdString();
  });
  return QString::fromStdString(told);
}

QString pasteHintLink(const ConversionField& row) {
  return QCoreApplication::translate(NOTICES_CONTEXT, "looks like %1 → decode")
      .arg(QCoreApplication::translate(FORM_NAMES_CONTEXT, row.detection.name));
}

QString layersHintLink(const std::vector<int>& fields) {
  static_assert(MAX_LAYERS <= 3, "the hint words two or three layers");
  // Innermost first: "Base64 inside URL encoding".
  QString names;
  // Fields come outermost first, so the reverse walk names the innermost first: for URL encoding
  // holding Base64, names becomes "Base64", then "Base64 inside URL encoding".
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    const QString name = QCoreApplication::translate(FORM_NAMES_CONTEXT, fieldRow(*field).detection.name);
    names = names.isEmpty() ? name : QCoreApplication::translate(NOTICES_CONTEXT, "%1 inside %2").arg(names, name);
  }
  // Any count but two gets "decode all three"; the static_assert ties that to MAX_LAYERS being at
  // most 3.
  const char* sentence = fields.size() == 2 ? "looks like %1 → decode both" : "looks like %1 → decode all three";
  return QCoreApplication::translate(NOTICES_CONTEXT, sentence).arg(names);
}

QString waitingFieldNotice(const ConversionField& row) {
  return QCoreApplication::translate(NOTICES_CONTEXT, "%1 is waiting for its result: typing resumes when it lands")
      .arg(fieldName(row));
}

QString emptyFieldNotice(const ConversionField& row, CallFailure failure) {
  const char* sentence = nullptr;
  switch (failure) {
    case CallFailure::TooLongForForm:
      sentence = "%1 is empty: the text is too long for this form";
      break;
    case CallFailure::ScriptError:
      sentence = "%1 is empty: its conversion failed on this text";
      break;
    case CallFailure::MemoryCap:
      sentence = "%1 is empty: the conversion ran out of memory";
      break;
    case CallFailure::EngineFailure:
      sentence = "%1 is empty: the script engine failed";
      break;
    // A stopped conversion says nothing, so no reason is given for that field.
    case CallFailure::Stopped:
      return {};
  }
  return QCoreApplication::translate(NOTICES_CONTEXT, sentence).arg(fieldName(row));
}

}  // namespace varnelo
