#pragma once
#include <functional>
#include <string>

#include "decode_account/decode_account.h"

namespace varnelo {

// A sentence of the account in the reader's language: given its English
// (UTF-8, with %1, %2, %3 for what is filled in), its translation.
using AccountTranslation = std::function<std::string(const char* english)>;

// The account told in one line, after `title` ("4 &#XXXXX;"), such as
// `4 &#XXXXX;: "<p>" and 1 other piece are not references: field 1 ends before them`;
// empty for a decode that took everything. In English without a translation.
std::string tellAccount(const std::string& title, FormReading reading, const DecodeAccount& account,
                        const AccountTranslation& translate = {});

// Every English sentence tellAccount may use, for a translation to cover.
const std::vector<const char*>& accountSentences();

}  // namespace varnelo
