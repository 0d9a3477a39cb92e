// Writes every row of the command line's cases into a folder of its own under
// the directory in the first argument, for running a varnelo-convert built
// for another system on them (tests/windows/compare_convert.sh):
//   NNN-Name/args     the arguments, each ended by a NUL byte
//   NNN-Name/stdin    standard input
//   NNN-Name/raw      present when the arguments ask for --raw
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/convert_cli.h"
#include "tests/cli/convert_cli_cases.h"

namespace {

void writeCase(const std::filesystem::path& root, int number, const char* name,
               const std::vector<std::string>& args, const std::string& input) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%03d-", number);
  const std::filesystem::path folder = root / (prefix + std::string(name));
  std::filesystem::create_directories(folder);
  std::ofstream argsFile(folder / "args", std::ios::binary);
  for (const std::string& arg : args) argsFile << arg << '\0';
  std::ofstream(folder / "stdin", std::ios::binary) << input;
  if (varnelo::rawBytesRequested(args)) std::ofstream(folder / "raw");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: print_convert_cases DIRECTORY\n", stderr);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  int number = 0;
  for (const auto& c : varnelo::SUCCESSES) writeCase(root, ++number, c.name, c.args, c.input);
  for (const auto& c : varnelo::REFUSALS) writeCase(root, ++number, c.name, c.args, c.input);
  for (const auto& c : varnelo::FAILURES) writeCase(root, ++number, c.name, c.args, c.input);
  return 0;
}
