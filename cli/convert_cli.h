#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace varnelo {

// The varnelo-convert command: the window's field conversions without a window.
// args are the command-line arguments after the program name; in is read only
// when the text is not given as an argument. Returns the exit status.
int runConvertCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err);

// Whether the arguments ask for --raw, where an option may stand (before "--"):
// the streams then carry code page 936 bytes rather than UTF-8 text.
bool rawBytesRequested(const std::vector<std::string>& args);

}  // namespace varnelo
