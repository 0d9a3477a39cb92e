#include <gtest/gtest.h>

#include "app/rules/field_rules.h"
#include "app/rules/memory_window.h"
#include "native/codepage936.h"
#include "tests/decode_account_cases.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

class DecodeAccountInTheRules : public testing::TestWithParam<DecodeCase> {
 protected:
  DecodeAccountInTheRules() {
    window.connect(rules);
    rules.showActivityIn(window);
  }
  MemoryWindow window;
  FieldRules rules{window};
};

// The field's result lands in field 1 as it always did; its account goes to
// the window beside it and stays with the rules.
TEST_P(DecodeAccountInTheRules, FieldOneGetsTheResultAndTheWindowTheAccount) {
  const DecodeCase& row = GetParam();
  window.focus(row.field);
  window.userEdits(row.field, utf8ToGbk(row.input));
  rules.onKeyReleased(row.field);

  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), utf8ToGbk(row.result));
  EXPECT_EQ(window.accountField(), row.field);
  EXPECT_EQ(tellDecodeAccount(fieldRow(row.field), window.account()), row.account);
  EXPECT_EQ(rules.lastDecodedField(), row.field);
  EXPECT_EQ(rules.lastDecodeAccount(), window.account());
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeAccountInTheRules, testing::ValuesIn(DECODE_CASES), RowName{});

// A decode that took everything tells the window so, and the account of an
// earlier one is gone.
TEST(DecodeAccountInTheRules, ACleanDecodeAfterALossyOneTellsNothing) {
  MemoryWindow window;
  FieldRules rules{window};
  window.connect(rules);
  rules.showActivityIn(window);
  window.focus(11);
  window.userEdits(11, "discount 50% off");
  rules.onKeyReleased(11);
  ASSERT_FALSE(window.account().empty());
  window.focus(9);
  window.userEdits(9, "5Lit");
  rules.onKeyReleased(9);
  EXPECT_EQ(window.accountField(), 9);
  EXPECT_TRUE(window.account().empty());
  EXPECT_EQ(window.getFieldText(PLAIN_TEXT_FIELD), "\xD6\xD0");
}

}  // namespace
}  // namespace varnelo
