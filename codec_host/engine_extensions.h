#pragma once
#include <duktape.h>

#if defined(__cplusplus)
extern "C" {
#endif

// Pushes a new instance of the compiled function at `index`, whose free names
// resolve in the calling thread's global environment: a script compiled once
// then runs in any number of fresh environments. Throws a TypeError when the
// value is not a compiled ECMAScript function.
void varnelo_push_function_in_global_env(duk_context* ctx, duk_idx_t index);

// Pushes every object the calling thread's built-ins consist of, its global
// object and global environment aside, and returns how many it pushed. Some of
// them (the thrower of strict functions' "caller", the error thrown when
// making an error fails) are reachable from no global name.
duk_idx_t varnelo_push_builtin_objects(duk_context* ctx);

#if defined(__cplusplus)
}
#endif
