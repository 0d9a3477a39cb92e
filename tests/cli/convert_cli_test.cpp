/*
 * Runs varnelo-convert's logic inside the process through runConvertCli, with string streams for
 * standard input, output and error, and checks the status and both outputs for each row of the
 * shared case tables. Further tests cover where rawBytesRequested sees an option, which topics the
 * help names, and whether every key and alias that list shows reaches its field. They also check
 * that all equals each field's encode in order, and that a RawTextArgument converter touches only
 * the TEXT argument. listedFields parses list's output, so the later tests follow whatever fields
 * list reports.
 */
#include "cli/convert_cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>
#include "tests/cli/convert_cli_cases.h"
#include "tests/table_test.h"

namespace varnelo {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Input defaults to empty, so rows without standard input still hand the command a stream, already
// at its end.
Outcome convert(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  int status = runConvertCli(args, in, out, err);
  return {status, out.str(), err.str()};
}

// Standard output alone, for comparing one run with another.
std::string runConvertCliOutput(const std::vector<std::string>& args) { return convert(args).out; }

class ConvertCliSuccess : public testing::TestWithParam<Success> {};

TEST_P(ConvertCliSuccess, PrintsTheResult) {
  const Success& c = GetParam();
  Outcome run = convert(c.args, c.input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, c.out);
  // With no warning, standard error must be empty. With one, it must hold the warning on a single
  // line whose only newline is the last character.
  if (c.warning.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertCliSuccess, testing::ValuesIn(SUCCESSES),
                         RowName{});

class ConvertCliRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ConvertCliRefusal, SaysWhyInOneLineAndPrintsNothing) {
  const Refusal& c = GetParam();
  Outcome run = convert(c.args, c.input);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // rfind from position 0 checks that the line begins with the program's prefix.
  EXPECT_EQ(run.err.rfind("varnelo-convert: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertCliRefusal, testing::ValuesIn(REFUSALS),
                         RowName{});

class ConvertCliFailure : public testing::TestWithParam<Failure> {};

TEST_P(ConvertCliFailure, ExitsWithStatusOne) {
  const Failure& c = GetParam();
  Outcome run = convert(c.args, c.input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, c.err);
  if (c.printsFields) {
    // Field 6's header is followed by an empty line for its failed result and the blank line that
    // separates blocks, then field 7's header; field 18 shows the run went on to the end.
    EXPECT_NE(run.out.find("[6] punycode  Punycode\n\n\n[7]"), std::string::npos);  // the empty text
    EXPECT_NE(run.out.find("[18] "), std::string::npos);
  } else {
    EXPECT_EQ(run.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ConvertCliFailure, testing::ValuesIn(FAILURES), RowName{});

// What the Windows program asks before it sets up its streams: the same
// places where the command counts an option.
TEST(ConvertCli, RawBytesRequestedWhereAnOptionStands) {
  const struct {
    std::vector<std::string> args;
    bool raw;
  } cases[] = {
      {{"--raw", "encode", "15", "x"}, true},
      {{"decode", "15", "x", "-n", "--raw"}, true},
      {{"encode", "15", "x"}, false},
      {{"encode", "15", "--", "--raw"}, false},
      {{"--", "--raw"}, false},
      {{}, false},
  };
  // An option counts before the command and after TEXT but not after --, and an empty command line
  // requests nothing.
  for (const auto& c : cases) EXPECT_EQ(rawBytesRequested(c.args), c.raw) << testing::PrintToString(c.args);
}

TEST(ConvertCli, HelpDocumentsTheCommandsOptionsAndRules) {
  // Help wins wherever an option is read, even after TEXT or beside other options, but only before
  // --: in the last case -h comes first.
  for (const auto& args : {std::vector<std::string>{"--help"}, {"-h"}, {"--raw", "--help", "encode"},
                           {"encode", "13", "--help"}, {"decode", "9", "x", "-h", "--", "y"}}) {
    Outcome run = convert(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Each topic is a phrase the help text must contain; every run exits 0 and writes nothing to
    // standard error.
    for (const char* topic : {"Usage:", "list", "encode FIELD [TEXT]", "decode FIELD", "all [TEXT]", "mark FIELD START LENGTH",
                              "detect [TEXT]", "layers [TEXT]", "unwrap [TEXT]", "--raw", "-n", "'--'", "any letter case", "standard input", "NUL",
                              "decode 6", "Exit status", "conversion fails"})
      EXPECT_NE(run.out.find(topic), std::string::npos) << topic;
  }
}

struct ListedField {
  std::string number, key, label;
};

// Splits each line of list's output at its first two tabs into number, key column and label; the
// key column may hold several names separated by commas.
std::vector<ListedField> listedFields() {
  Outcome run = convert({"list"});
  EXPECT_EQ(run.status, 0);
  std::vector<ListedField> fields;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    fields.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  return fields;
}

TEST(ConvertCli, EveryListedKeyAndAliasNamesItsField) {
  std::vector<ListedField> fields = listedFields();
  // 17 fields, numbered 2 to 18 in order.
  ASSERT_EQ(fields.size(), 17u);
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].number, std::to_string(i + 2));
    std::string byNumber = convert({"encode", fields[i].number, "中 A"}).out;
    std::istringstream names(fields[i].key);
    // Each comma-separated name, its leading space removed, must encode exactly as the field's
    // number does.
    for (std::string name; std::getline(names, name, ',');) {
      if (name.starts_with(' ')) name.erase(0, 1);
      Outcome byName = convert({"encode", name, "中 A"});
      EXPECT_EQ(byName.status, 0) << name;
      EXPECT_EQ(byName.out, byNumber) << name;
    }
  }
  // fields[2] is field 4 and fields[12] is field 14, whose key column puts a Chinese key before
  // its alias.
  EXPECT_EQ(fields[2].label, "&#XXXXX;");  // a stored "&&" is shown as "&"
  EXPECT_EQ(fields[12].key, "简繁转换, chinese");
}

// all is a header per field followed by exactly what encode prints for it.
TEST(ConvertCli, AllIsEveryFieldsEncodeInOrder) {
  // Builds what all should print from list and encode alone: a blank line between blocks, then a
  // header of number, first key and label, then encode's output for that field, with and without
  // --raw.
  for (bool raw : {false, true}) {
    const std::string text = raw ? "\xD6\xD0 A\n" : "中 A\n";
    std::string expected;
    for (const ListedField& field : listedFields()) {
      if (!expected.empty()) expected += "\n";
      std::string key = field.key.substr(0, field.key.find(','));
      expected += "[" + field.number + "] " + key + "  " + field.label + "\n";
      std::vector<std::string> args{"encode", field.number, text};
      if (raw) args.insert(args.begin(), "--raw");
      expected += convert(args).out;
    }
    std::vector<std::string> all{"all"};
    if (raw) all.insert(all.begin(), "--raw");
    // all must print the same whether the text comes from standard input or from a TEXT argument.
    Outcome fromStdin = convert(all, text);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, expected);
    all.push_back(text);
    EXPECT_EQ(convert(all).out, expected);
  }
  // Under --raw, field 15's block holds the converted bytes directly after its header.
  EXPECT_NE(convert({"--raw", "all", "\xD6\xD0"}).out.find("[15] gb2312/utf-8  GB2312/UTF-8\n\xE4\xB8\xAD\n"),
            std::string::npos);
}

// Where arguments come as characters (Windows), --raw applies to TEXT alone:
// the command, the options and a FIELD key in Chinese stay characters.
TEST(ConvertCli, RawTurnsOnlyATextArgumentIntoBytes) {
  // Wraps each argument it converts in raw(...), so the output shows which arguments went through
  // it.
  const RawTextArgument inCodePage936 = [](const std::string& argument) { return "raw(" + argument + ")"; };
  std::istringstream in("from input");
  std::ostringstream out, err;
  // The Chinese key 十六进制 still names field 18, while AB arrives converted as raw(AB).
  EXPECT_EQ(runConvertCli({"--raw", "-n", "encode", "十六进制", "AB"}, in, out, err, inCodePage936), 0) << err.str();
  EXPECT_EQ(out.str(), runConvertCliOutput({"--raw", "-n", "encode", "18", "raw(AB)"}));
  // Every run writes to the same out stream, so it is emptied between runs; err is never emptied,
  // so messages there pile up.
  out.str("");
  // With no TEXT, standard input is read as it stands; the converter is not applied to it.
  EXPECT_EQ(runConvertCli({"--raw", "-n", "encode", "字节集"}, in, out, err, inCodePage936), 0) << err.str();
  EXPECT_EQ(out.str(), runConvertCliOutput({"--raw", "-n", "encode", "17", "from input"}));
  out.str("");
  // Without --raw the converter is not used, and AB is hex-encoded as characters.
  EXPECT_EQ(runConvertCli({"-n", "encode", "十六进制", "AB"}, in, out, err, inCodePage936), 0) << err.str();
  EXPECT_EQ(out.str(), "4142");
}

}  // namespace
}  // namespace varnelo
