#include "codec_host/codec_host.h"

#include <duktape.h>

#include <cstdlib>
#include <cstring>

#include "codec_host/block_size.h"
#include "codec_host/cesu8.h"
#include "codec_host/engine_extensions.h"
#include "codec_library/codec_library_source.h"
#include "native/codepage936.h"
#include "native/per_thread.h"

namespace varnelo {

// Everything the engine callbacks touch is plain data: engine errors unwind
// with longjmp, which must not skip a C++ destructor.
struct CodecHost::Engine {
  duk_context* heap = nullptr;
  size_t allocated = 0;
  size_t limit = 0;
  bool prepared = false;          // the library compiled and the shared built-ins made read-only
  bool hasLazyScript = false;
  std::jmp_buf* fatalExit = nullptr;
  bool broken = false;            // a fatal error left the heap unusable
  const StopRequest* stop = nullptr;  // the running call's; once set, the call fails
  bool refused = false;               // an allocation of the running call reached the limit
};

}  // namespace varnelo

// Asked by the interpreter every few thousand instructions.
extern "C" int varnelo_script_should_stop(void* udata) {
  const auto* engine = static_cast<const varnelo::CodecHost::Engine*>(udata);
  return engine->stop && engine->stop->load(std::memory_order_relaxed);
}

namespace varnelo {
namespace {

void* engineAlloc(void* udata, duk_size_t size) {
  auto* engine = static_cast<CodecHost::Engine*>(udata);
  if (engine->allocated + size > engine->limit) {
    engine->refused = true;
    return nullptr;
  }
  void* block = std::malloc(size);
  if (block) engine->allocated += blockSize(block);
  return block;
}

void engineFree(void* udata, void* block) {
  if (!block) return;
  static_cast<CodecHost::Engine*>(udata)->allocated -= blockSize(block);
  std::free(block);
}

void* engineRealloc(void* udata, void* block, duk_size_t size) {
  auto* engine = static_cast<CodecHost::Engine*>(udata);
  if (size == 0) {
    engineFree(udata, block);
    return nullptr;
  }
  size_t old = block ? blockSize(block) : 0;
  if (engine->allocated - old + size > engine->limit) {
    engine->refused = true;
    return nullptr;
  }
  void* moved = std::realloc(block, size);
  if (moved) engine->allocated += blockSize(moved) - old;
  return moved;
}

[[noreturn]] void engineFatal(void* udata, const char*) {
  auto* engine = static_cast<CodecHost::Engine*>(udata);
  engine->broken = true;
  if (engine->fatalExit) std::longjmp(*engine->fatalExit, 1);
  std::abort();
}

// String.fromCharCode with the standard ToUint16 of every argument (the
// engine's own keeps values above 0xFFFF).
duk_ret_t standardFromCharCode(duk_context* ctx) {
  duk_idx_t count = duk_get_top(ctx);
  auto* units = static_cast<char16_t*>(duk_push_fixed_buffer(ctx, count * sizeof(char16_t)));
  for (duk_idx_t i = 0; i < count; ++i) units[i] = duk_to_uint16(ctx, i);
  size_t length = cesu8Length(units, count);
  auto* bytes = static_cast<char*>(duk_push_fixed_buffer(ctx, length));
  writeCesu8(units, count, bytes);
  duk_buffer_to_string(ctx, -1);
  return 1;
}

struct Call {
  bool hasLazyScript;
  const char* const* lazyGlobals;
  size_t lazyGlobalCount;
  const char* entry;
  const std::string* arguments[3];
};

// What the heap stash keeps for every call: the compiled scripts, the names
// of the lazy script's globals and the global object's own properties as the
// engine made them. Nothing in the heap points at a call.
constexpr const char* LIBRARY = "library";
constexpr const char* LAZY_SCRIPT = "lazyScript";
constexpr const char* LAZY_GLOBALS = "lazyGlobals";
constexpr const char* GLOBAL_NAMES = "globalNames";
constexpr const char* GLOBAL_VALUES = "globalValues";
constexpr const char* GLOBAL_ATTRIBUTES = "globalAttributes";
constexpr const char* DATE_PROTOTYPE = "datePrototype";
// Beside a global's attributes: its value is the global object itself.
constexpr duk_uint_t NAMES_GLOBAL_OBJECT = 1u << 30;

// Makes every object reachable from the built-ins and the global object's
// properties (through properties, accessors and prototypes) read-only, the
// global object aside: all calls share them, and what one call could change
// there the next would see.
constexpr const char* FREEZE_REACHABLE = R"js((function (builtins, globalObject) {
  var pending = builtins.slice();
  var names = Object.getOwnPropertyNames(globalObject);
  for (var n = 0; n < names.length; n++) {
    pending.push(globalObject[names[n]]);
  }
  while (pending.length > 0) {
    var object = pending.pop();
    if (object === null || object === globalObject ||
        (typeof object !== 'object' && typeof object !== 'function') || Object.isFrozen(object)) {
      continue;
    }
    Object.freeze(object);
    pending.push(Object.getPrototypeOf(object));
    var keys = Object.getOwnPropertyNames(object).concat(Object.getOwnPropertySymbols(object));
    for (var i = 0; i < keys.length; i++) {
      var property = Object.getOwnPropertyDescriptor(object, keys[i]);
      pending.push(property.value, property.get, property.set);
    }
  }
}))js";

duk_uint_t definitionFlags(duk_context* ctx, duk_idx_t descriptor) {
  descriptor = duk_require_normalize_index(ctx, descriptor);
  duk_uint_t flags = DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_HAVE_WRITABLE | DUK_DEFPROP_HAVE_ENUMERABLE |
                     DUK_DEFPROP_HAVE_CONFIGURABLE;
  if (duk_get_prop_string(ctx, descriptor, "writable") && duk_to_boolean(ctx, -1)) flags |= DUK_DEFPROP_WRITABLE;
  if (duk_get_prop_string(ctx, descriptor, "enumerable") && duk_to_boolean(ctx, -1))
    flags |= DUK_DEFPROP_ENUMERABLE;
  if (duk_get_prop_string(ctx, descriptor, "configurable") && duk_to_boolean(ctx, -1))
    flags |= DUK_DEFPROP_CONFIGURABLE;
  duk_pop_3(ctx);
  return flags;
}

// Keeps the names, values and attributes of the global object's own
// properties in the heap stash, from which each call's global object is made.
void keepGlobalProperties(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_push_global_object(ctx);
  void* globalObject = duk_get_heapptr(ctx, -1);
  duk_idx_t global = duk_get_top_index(ctx);
  duk_idx_t names = duk_push_array(ctx);
  duk_idx_t values = duk_push_array(ctx);
  duk_idx_t attributes = duk_push_array(ctx);
  duk_enum(ctx, global, DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_INCLUDE_NONENUMERABLE | DUK_ENUM_INCLUDE_SYMBOLS);
  for (duk_uarridx_t i = 0; duk_next(ctx, -1, 0); ++i) {
    duk_dup_top(ctx);
    duk_put_prop_index(ctx, names, i);
    duk_get_prop_desc(ctx, global, 0);
    if (duk_has_prop_string(ctx, -1, "get")) duk_type_error(ctx, "global accessor");
    duk_uint_t flags = definitionFlags(ctx, -1);
    duk_get_prop_string(ctx, -1, "value");
    if (duk_get_heapptr(ctx, -1) == globalObject) flags |= NAMES_GLOBAL_OBJECT;
    duk_put_prop_index(ctx, values, i);
    duk_push_uint(ctx, flags);
    duk_put_prop_index(ctx, attributes, i);
    duk_pop(ctx);
  }
  duk_pop(ctx);
  duk_put_prop_string(ctx, -5, GLOBAL_ATTRIBUTES);
  duk_put_prop_string(ctx, -4, GLOBAL_VALUES);
  duk_put_prop_string(ctx, -3, GLOBAL_NAMES);
  duk_pop_2(ctx);
}

void freezeBuiltins(duk_context* ctx) {
  duk_push_string(ctx, FREEZE_REACHABLE);
  duk_push_string(ctx, "freeze");
  duk_compile(ctx, DUK_COMPILE_EVAL);
  duk_call(ctx, 0);
  duk_push_array(ctx);
  duk_idx_t count = varnelo_push_builtin_objects(ctx);
  for (duk_idx_t i = count - 1; i >= 0; --i) duk_put_prop_index(ctx, -2 - i, static_cast<duk_uarridx_t>(i));
  duk_push_global_object(ctx);
  duk_call(ctx, 2);
  duk_pop(ctx);
}

// Compiles `source` into the heap stash under `key`; false when it does not compile.
bool compileInto(duk_context* ctx, std::string_view source, const char* key) {
  duk_push_heap_stash(ctx);
  duk_push_lstring(ctx, source.data(), source.size());
  duk_push_string(ctx, "codec_library");
  bool compiled = duk_pcompile(ctx, 0) == 0;
  if (compiled) duk_put_prop_string(ctx, -2, key);
  else duk_pop(ctx);
  duk_pop(ctx);
  return compiled;
}

// Duktape.fin without finalizers: reading an object's finalizer finds none,
// setting one fails. A finalizer runs whenever the collector gets to its
// object, in a later call or while the heap is destroyed, on the engine's own
// thread: one call's code would run in another's, or in none.
duk_ret_t noFinalizers(duk_context* ctx) {
  if (duk_get_top(ctx) < 2) return 0;
  return duk_type_error(ctx, "finalizers are not supported");
}

// Runs once per heap, in a protected call, before any script: installs the
// standard String.fromCharCode, takes finalizers away, keeps the global
// properties for the calls' global objects and makes the built-ins read-only.
duk_ret_t prepareBuiltins(duk_context* ctx, void*) {
  duk_get_global_string(ctx, "String");
  duk_push_c_function(ctx, standardFromCharCode, DUK_VARARGS);
  duk_put_prop_string(ctx, -2, "fromCharCode");
  duk_pop(ctx);
  duk_get_global_string(ctx, "Duktape");
  duk_push_c_function(ctx, noFinalizers, DUK_VARARGS);
  duk_put_prop_string(ctx, -2, "fin");
  duk_pop(ctx);
  keepGlobalProperties(ctx);
  freezeBuiltins(ctx);
  duk_push_heap_stash(ctx);
  duk_eval_string(ctx, "Date.prototype");
  duk_put_prop_string(ctx, -2, DATE_PROTOTYPE);
  duk_pop(ctx);
  return 0;
}

// Date.prototype is a Date, whose setters change its time even when it is
// frozen: each call finds it at its first time, NaN.
void resetDatePrototype(duk_context* ctx) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, DATE_PROTOTYPE);
  duk_get_prop_string(ctx, -1, "setTime");
  duk_swap_top(ctx, -2);
  duk_push_nan(ctx);
  duk_call_method(ctx, 1);
  duk_pop_2(ctx);
}

// Gives the calling thread a new global object, with the properties the
// engine's global object had before any script ran.
void enterFreshGlobal(duk_context* ctx) {
  duk_idx_t global = duk_push_object(ctx);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, GLOBAL_NAMES);
  duk_get_prop_string(ctx, -2, GLOBAL_VALUES);
  duk_get_prop_string(ctx, -3, GLOBAL_ATTRIBUTES);
  const duk_idx_t names = global + 2, values = global + 3, attributes = global + 4;
  const duk_size_t count = duk_get_length(ctx, names);
  for (duk_uarridx_t i = 0; i < count; ++i) {
    duk_get_prop_index(ctx, names, i);
    duk_get_prop_index(ctx, attributes, i);
    const duk_uint_t flags = duk_get_uint(ctx, -1);
    duk_pop(ctx);
    if (flags & NAMES_GLOBAL_OBJECT) duk_dup(ctx, global);
    else duk_get_prop_index(ctx, values, i);
    duk_def_prop(ctx, global, flags & ~NAMES_GLOBAL_OBJECT);
  }
  duk_pop_n(ctx, 4);
  duk_set_global_object(ctx);
}

// Runs the script compiled into the heap stash under `key` in the calling
// thread's global environment.
void runCompiled(duk_context* ctx, const char* key) {
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, key);
  varnelo_push_function_in_global_env(ctx, -1);
  duk_remove(ctx, -2);
  duk_remove(ctx, -2);
  duk_call(ctx, 0);
  duk_pop(ctx);
}

// The getter that stands in for each lazy global until one is read: it removes
// all of them, runs the lazy script, which defines the real ones, and returns
// the value of the global that was read (its index is the function's magic).
duk_ret_t loadLazyScript(duk_context* ctx) {
  duk_push_global_object(ctx);
  const duk_idx_t global = duk_get_top_index(ctx);
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, LAZY_GLOBALS);
  const duk_idx_t names = duk_get_top_index(ctx);
  const duk_size_t count = duk_get_length(ctx, names);
  for (duk_uarridx_t i = 0; i < count; ++i) {
    duk_get_prop_index(ctx, names, i);
    duk_del_prop(ctx, global);
  }
  runCompiled(ctx, LAZY_SCRIPT);
  duk_get_prop_index(ctx, names, static_cast<duk_uarridx_t>(duk_get_current_magic(ctx)));
  duk_get_prop(ctx, global);
  return 1;
}

void installLazyGlobals(duk_context* ctx, const Call& call) {
  if (!call.hasLazyScript) return;
  duk_push_global_object(ctx);
  for (size_t i = 0; i < call.lazyGlobalCount; ++i) {
    duk_push_string(ctx, call.lazyGlobals[i]);
    duk_push_c_function(ctx, loadLazyScript, 0);
    duk_set_magic(ctx, -1, static_cast<duk_int_t>(i));
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE);
  }
  duk_pop(ctx);
}

// Runs inside a protected call on a new thread: gives it a global environment
// of its own, executes the library there, calls the entry point and leaves its
// string result.
// The name of the error on the stack top; protected, as a script's getter may throw.
duk_ret_t readErrorName(duk_context* ctx, void*) {
  duk_get_prop_string(ctx, -1, "name");
  return 1;
}

// Calls the entry point in the calling thread's global environment and
// leaves its string result.
duk_ret_t callEntry(duk_context* ctx, void* udata) {
  const Call* call = static_cast<const Call*>(udata);
  duk_get_global_string(ctx, call->entry);
  if (!duk_is_callable(ctx, -1)) return DUK_RET_TYPE_ERROR;
  for (const std::string* argument : call->arguments)
    duk_push_lstring(ctx, argument->data(), argument->size());
  duk_call(ctx, 3);
  if (duk_is_null(ctx, -1)) return DUK_RET_TYPE_ERROR;
  if (duk_is_undefined(ctx, -1)) {
    duk_pop(ctx);
    duk_push_string(ctx, "");
  }
  duk_to_string(ctx, -1);
  return 1;
}

duk_ret_t callEntryPoint(duk_context* ctx, void* udata) {
  const Call* call = static_cast<const Call*>(udata);
  enterFreshGlobal(ctx);
  resetDatePrototype(ctx);
  installLazyGlobals(ctx, *call);

  // Like a script host's "execute statement", a library that throws part way
  // still leaves whatever it defined before the throw.
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, LIBRARY);
  varnelo_push_function_in_global_env(ctx, -1);
  duk_pcall(ctx, 0);
  duk_pop_3(ctx);
  return callEntry(ctx, udata);
}

// Where a host with one kept environment keeps the thread that holds it.
constexpr const char* KEPT_THREAD = "keptThread";

}  // namespace

CodecHost::CodecHost(std::string_view librarySource, LazyScript lazyScript, size_t memoryLimit,
                     Environments environments)
    : source_(librarySource),
      lazySource_(lazyScript.source),
      lazyGlobals_(std::move(lazyScript.globals)),
      memoryLimit_(memoryLimit),
      environments_(environments) {
  for (const std::string& name : lazyGlobals_) lazyGlobalNames_.push_back(name.c_str());
  startEngine();
}

CodecHost::~CodecHost() {
  if (engine_ && !engine_->broken) duk_destroy_heap(engine_->heap);
}

void CodecHost::setMemoryLimit(size_t memoryLimit) {
  memoryLimit_ = memoryLimit;
  engine_->limit = memoryLimit;
}

void CodecHost::startEngine() {
  // A heap that failed fatally may be inconsistent: it is abandoned, not
  // destroyed; the rest of the engine's state is freed.
  if (engine_ && !engine_->broken) duk_destroy_heap(engine_->heap);
  engine_ = std::make_unique<Engine>();
  engine_->limit = memoryLimit_;
  engine_->heap = duk_create_heap(engineAlloc, engineRealloc, engineFree, engine_.get(), engineFatal);
  if (!engine_->heap) {
    engine_->broken = true;
    return;
  }
  duk_context* heap = engine_->heap;
  engine_->prepared = duk_safe_call(heap, prepareBuiltins, nullptr, 0, 1) == DUK_EXEC_SUCCESS &&
                      compileInto(heap, source_, LIBRARY);
  duk_pop(heap);
  engine_->hasLazyScript = !lazySource_.empty() && compileInto(heap, lazySource_, LAZY_SCRIPT);
  if (engine_->hasLazyScript) {
    duk_push_heap_stash(heap);
    duk_idx_t names = duk_push_array(heap);
    for (duk_uarridx_t i = 0; i < lazyGlobalNames_.size(); ++i) {
      duk_push_string(heap, lazyGlobalNames_[i]);
      duk_put_prop_index(heap, names, i);
    }
    duk_put_prop_string(heap, -2, LAZY_GLOBALS);
    duk_pop(heap);
  }
}

std::optional<std::u16string> CodecHost::runUnits(std::string_view entry, std::u16string_view text,
                                                  std::u16string_view second,
                                                  std::u16string_view third, const StopRequest* stop) {
  std::variant<std::u16string, CallFailure> result = call(entry, text, second, third, stop);
  if (auto* units = std::get_if<std::u16string>(&result)) return std::move(*units);
  return std::nullopt;
}

std::variant<std::u16string, CallFailure> CodecHost::call(std::string_view entry, std::u16string_view text,
                                                          std::u16string_view second, std::u16string_view third,
                                                          const StopRequest* stop) {
  if (engine_->broken) startEngine();
  if (engine_->broken || !engine_->prepared) return CallFailure::EngineFailure;

  const std::string entryName(entry);
  const std::string arguments[3] = {utf16ToCesu8(text), utf16ToCesu8(second), utf16ToCesu8(third)};
  const Call call{engine_->hasLazyScript,
                  lazyGlobalNames_.data(),
                  lazyGlobalNames_.size(),
                  entryName.c_str(),
                  {&arguments[0], &arguments[1], &arguments[2]}};

  std::string resultBytes;
  volatile bool succeeded = false;
  volatile bool formLimit = false;
  std::jmp_buf fatalExit;
  engine_->fatalExit = &fatalExit;
  engine_->stop = stop;
  engine_->refused = false;
  if (setjmp(fatalExit) == 0) {
    duk_context* heap = engine_->heap;
    // The new thread shares the heap's read-only built-ins; the call gives it
    // a global object of its own before anything else runs. A kept thread
    // has one already, with the library executed in it.
    duk_push_heap_stash(heap);
    bool kept = false;
    if (environments_ == Environments::OneKept) {
      kept = duk_get_prop_string(heap, -1, KEPT_THREAD);
      if (!kept) {
        duk_pop(heap);
        duk_push_thread(heap);
        duk_dup_top(heap);
        duk_put_prop_string(heap, -3, KEPT_THREAD);
      }
    } else {
      duk_push_thread(heap);
    }
    duk_remove(heap, -2);
    duk_context* thread = duk_get_context(heap, -1);
    if (duk_safe_call(thread, kept ? callEntry : callEntryPoint, const_cast<Call*>(&call), 0, 1) ==
        DUK_EXEC_SUCCESS) {
      duk_size_t size = 0;
      const char* data = duk_get_lstring(thread, -1, &size);
      resultBytes.assign(data, size);
      succeeded = true;
    } else if (duk_is_object(thread, -1) &&
               duk_safe_call(thread, readErrorName, nullptr, 1, 1) == DUK_EXEC_SUCCESS) {
      formLimit = duk_is_string(thread, -1) && std::string_view(duk_get_string(thread, -1)) == "FormLimitError";
    }
    duk_pop(thread);
    duk_pop(heap);
  }
  engine_->fatalExit = nullptr;
  engine_->stop = nullptr;
  if (succeeded) return cesu8ToUtf16(resultBytes);
  if (engine_->broken) return CallFailure::EngineFailure;
  if (stop && stop->load(std::memory_order_relaxed)) return CallFailure::Stopped;
  if (engine_->refused) return CallFailure::MemoryCap;
  return formLimit ? CallFailure::TooLongForForm : CallFailure::ScriptError;
}

std::optional<FieldText> CodecHost::run(std::string_view entry, const FieldText& text,
                                        const FieldText& second, const FieldText& third) {
  return runDecoded(entry, decodeCp936(text), second, third);
}

std::optional<FieldText> CodecHost::runDecoded(std::string_view entry, std::u16string_view text,
                                               const FieldText& second, const FieldText& third,
                                               const StopRequest* stop) {
  std::optional<std::u16string> result =
      runUnits(entry, text, decodeCp936(second), decodeCp936(third), stop);
  if (!result) return std::nullopt;
  std::u16string_view units(*result);
  return encodeCp936(units.substr(0, units.find(u'\0')));
}

CodecHost& CodecHost::forThisThread() {
  return perThread([] {
    return std::make_unique<CodecHost>(
        CODEC_LIBRARY_SOURCE, LazyScript{CODEC_MAP_SOURCE, {std::begin(CODEC_MAP_GLOBALS), std::end(CODEC_MAP_GLOBALS)}});
  });
}

std::optional<FieldText> tryRunCodec(std::string_view entry, const FieldText& text,
                                     const FieldText& second, const FieldText& third) {
  return CodecHost::forThisThread().run(entry, text, second, third);
}

FieldText runCodec(std::string_view entry, const FieldText& text, const FieldText& second,
                   const FieldText& third) {
  return tryRunCodec(entry, text, second, third).value_or(FieldText{});
}

}  // namespace varnelo
