#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace varnelo {

// With --raw, the bytes a TEXT argument stands for. Where arguments come as
// characters (Windows), that is their code page 936 form; where they come
// as bytes (Linux), the bytes themselves.
using RawTextArgument = std::function<std::string(const std::string& argument)>;

// The varnelo-convert command: the window's field conversions without a window.
// args are the command-line arguments after the program name, as UTF-8 (or
// bytes); commands, options and FIELD are read as characters. in is read only
// when the text is not given as an argument. Returns the exit status.
int runConvertCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err, const RawTextArgument& rawTextArgument = {});

// Whether the arguments ask for --raw, where an option may stand (before "--"):
// the streams then carry code page 936 bytes rather than UTF-8 text.
bool rawBytesRequested(const std::vector<std::string>& args);

}  // namespace varnelo
