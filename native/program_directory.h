#pragma once
#include <filesystem>

namespace varnelo {

// The folder that holds the running program's executable file (Windows only:
// there the program's data files are installed beside it).
std::filesystem::path programDirectory();

}  // namespace varnelo
