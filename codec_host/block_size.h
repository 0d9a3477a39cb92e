#pragma once
#include <malloc.h>

#include <cstddef>

namespace varnelo {

// The usable size of a block from malloc or realloc: what the block really
// takes from the heap, which the engine's memory cap counts.
inline std::size_t blockSize(void* block) {
#ifdef _WIN32
  return _msize(block);
#else
  return malloc_usable_size(block);
#endif
}

}  // namespace varnelo
