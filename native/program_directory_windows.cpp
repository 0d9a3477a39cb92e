#include "native/program_directory.h"

#include <windows.h>

#include <string>

namespace varnelo {

std::filesystem::path programDirectory() {
  // The buffer grows until the whole name fits: a truncated name fills it
  // completely.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace varnelo
