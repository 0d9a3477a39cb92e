/*
 * Runs each row of DECODE_CASES through runConvertCli twice, once plain and once with --strict.
 * The decoded result is printed either way, and the row's account of text left out or replaced
 * goes to standard error as a warning. Only --strict turns such an account into exit status 1 with
 * a second line. A last table checks the same rule for encode and all on characters that code page
 * 936 lacks.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/convert_cli.h"
#include "tests/decode_account_cases.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

struct Decoded {
  int status;
  std::string out;
  std::string err;
};

// Always passes -n, so the output is the row's result with no newline added; --strict goes first,
// and the text comes from standard input.
Decoded decode(const DecodeCase& row, bool strict) {
  std::vector<std::string> args{"-n", "decode", std::to_string(row.field)};
  if (strict) args.insert(args.begin(), "--strict");
  std::istringstream in(row.input);
  std::ostringstream out, err;
  const int status = runConvertCli(args, in, out, err);
  return {status, out.str(), err.str()};
}

class DecodeAccountOnTheCommandLine : public testing::TestWithParam<DecodeCase> {};

// The result as ever, the account on standard error; the exit status moves
// only with --strict.
TEST_P(DecodeAccountOnTheCommandLine, PrintsTheResultAndTellsTheAccount) {
  const DecodeCase& row = GetParam();
  // An empty account means standard error stays empty.
  const std::string warning = row.account.empty() ? "" : "varnelo-convert: warning: " + row.account + "\n";
  const Decoded plain = decode(row, false);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, row.result);
  EXPECT_EQ(plain.err, warning);

  const Decoded strict = decode(row, true);
  EXPECT_EQ(strict.out, row.result);
  if (row.account.empty()) {
    EXPECT_EQ(strict.status, 0);
    EXPECT_EQ(strict.err, "");
  } else {
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, warning + "varnelo-convert: --strict: text was left out or replaced\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeAccountOnTheCommandLine, testing::ValuesIn(DECODE_CASES), RowName{});

TEST(DecodeAccountOnTheCommandLine, StrictEncodeFailsOnCharactersTheCodePageLacks) {
  const struct {
    std::vector<std::string> args;
    int status;
  } rows[] = {
      {{"--strict", "encode", "13", "A😀"}, 1},
      {{"--strict", "encode", "13", "A中"}, 0},
      {{"--strict", "all", "😀"}, 1},
      {{"encode", "13", "A😀"}, 0},
  };
  // Output must still be printed when --strict makes the status 1.
  for (const auto& row : rows) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(runConvertCli(row.args, in, out, err), row.status) << row.args[1] << " " << row.args.back();
    EXPECT_FALSE(out.str().empty());
  }
}

}  // namespace
}  // namespace varnelo
