/* The engine, built as one unit with the two functions below, which need its
 * internals: the engine's API can run a compiled script only in the global
 * environment of the thread that loads it. */
#include "duktape.c"

#include "engine_extensions.h"

void varnelo_push_function_in_global_env(duk_context *ctx, duk_idx_t index) {
	duk_hthread *thr = (duk_hthread *) ctx;
	duk_hobject *function = duk_require_hobject(thr, index);
	if (!DUK_HOBJECT_IS_COMPFUNC(function)) {
		DUK_ERROR_TYPE(thr, "not a compiled function");
	}
	duk_js_push_closure(thr,
	                    (duk_hcompfunc *) function,
	                    thr->builtins[DUK_BIDX_GLOBAL_ENV],
	                    thr->builtins[DUK_BIDX_GLOBAL_ENV],
	                    1 /*add_auto_proto*/);
}

duk_idx_t varnelo_push_builtin_objects(duk_context *ctx) {
	duk_hthread *thr = (duk_hthread *) ctx;
	duk_idx_t pushed = 0;
	duk_small_uint_t i;
	duk_require_stack(thr, DUK_NUM_BUILTINS);
	for (i = 0; i < DUK_NUM_BUILTINS; i++) {
		if (i == DUK_BIDX_GLOBAL || i == DUK_BIDX_GLOBAL_ENV || thr->builtins[i] == NULL) {
			continue;
		}
		duk_push_hobject(thr, thr->builtins[i]);
		pushed++;
	}
	return pushed;
}
