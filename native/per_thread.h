#pragma once

namespace varnelo {

// The calling thread's own object, made on the thread's first call by `make`,
// which returns a std::unique_ptr to it (with any deleter). Each call site has
// its own: `make` is a lambda of its own type there. On Windows the object
// lives until the process ends, because MinGW-w64 frees a thread's
// thread_local storage before it runs their destructors: destroying it as the
// thread ends would read freed memory.
template <typename Make>
auto& perThread(Make make) {
#ifdef _WIN32
  thread_local auto* object = make().release();
  return *object;
#else
  thread_local auto object = make();
  return *object;
#endif
}

}  // namespace varnelo
