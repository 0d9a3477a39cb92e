#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "registry/field_registry.h"

namespace varnelo {

// The field and direction that VARNELO_FUZZ_TARGET names, read with
// `format` (an int and the direction, such as "%d-%15s"); without one, the
// usage line and exit status 2.
struct FieldTarget {
  int field;
  bool encode;
};

inline FieldTarget fieldTargetFromEnvironment(const char* format, const char* usage) {
  const char* name = std::getenv("VARNELO_FUZZ_TARGET");
  int field = 0;
  char direction[16] = {};
  if (!name || std::sscanf(name, format, &field, direction) != 2 || field < 2 || field > FIELD_COUNT) {
    std::fprintf(stderr, "%s\n", usage);
    std::exit(2);
  }
  return {field, std::string(direction) == "encode"};
}

}  // namespace varnelo
