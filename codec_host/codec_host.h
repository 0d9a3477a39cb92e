#pragma once
#include <atomic>
#include <csetjmp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "native/field_text.h"
#include "native/stop_request.h"

struct duk_hthread;

namespace varnelo {

// A script that defines large globals few calls need. A call's environment
// runs it only when the call first reads one of those globals, so calls that
// never touch them do not pay for loading them.
struct LazyScript {
  std::string_view source;
  std::vector<std::string> globals;
};

// Why a call gave no result.
enum class CallFailure {
  ScriptError,     // the script threw, the entry point is unknown or it returned no string
  TooLongForForm,  // the script threw a FormLimitError: its form cannot hold a text this long
  MemoryCap,       // the engine reached the memory it may take
  EngineFailure,   // the engine failed fatally
  Stopped,         // *stop was set while the call ran
};

// Runs one entry point of an ECMAScript library in a fresh global environment
// per call. The library is compiled once per heap; each call runs it on a new
// engine thread with a global object of its own. The built-in objects
// (String.prototype, Array.prototype, Math, ...) are made read-only once and
// shared by all calls: a call's changes to them fail, as they would on frozen
// objects. So nothing one call leaves behind is visible to the next.
class CodecHost {
 public:
  // Beyond memoryLimit bytes the engine's allocations fail, and the call with them.
  static constexpr size_t DEFAULT_MEMORY_LIMIT = size_t{4} << 30;
  // A fresh global environment for every call, as the program runs the
  // library; or one, made by the first call and kept, for a harness that
  // calls a library that changes none of its globals millions of times and
  // would otherwise spend most of its time executing the library again.
  enum class Environments { FreshPerCall, OneKept };
  explicit CodecHost(std::string_view librarySource, LazyScript lazyScript = {},
                     size_t memoryLimit = DEFAULT_MEMORY_LIMIT, Environments environments = Environments::FreshPerCall);
  ~CodecHost();
  CodecHost(const CodecHost&) = delete;
  // From the next call on.
  void setMemoryLimit(size_t memoryLimit);
  CodecHost& operator=(const CodecHost&) = delete;

  // The string the entry point returns, as UTF-16 units; nothing when the call
  // fails in any way (an error, an unknown name, a null result, the engine
  // running out of memory or failing fatally, *stop set while it runs).
  std::optional<std::u16string> runUnits(std::string_view entry, std::u16string_view text,
                                         std::u16string_view second, std::u16string_view third,
                                         const StopRequest* stop = nullptr);
  // runUnits, with the reason when the call fails.
  std::variant<std::u16string, CallFailure> call(std::string_view entry, std::u16string_view text,
                                                 std::u16string_view second, std::u16string_view third,
                                                 const StopRequest* stop = nullptr);

  // runUnits on field texts: arguments decoded from code page 936, the result
  // cut at its first U+0000 and encoded with "?" for what the code page lacks;
  // nothing when the call fails.
  std::optional<FieldText> run(std::string_view entry, const FieldText& text, const FieldText& second,
                               const FieldText& third);
  // run, on a text already decoded from code page 936.
  std::optional<FieldText> runDecoded(std::string_view entry, std::u16string_view text,
                                      const FieldText& second, const FieldText& third,
                                      const StopRequest* stop = nullptr);

  // The embedded codec library's host of the calling thread (each thread has
  // its own engine heap).
  static CodecHost& forThisThread();

  struct Engine;

 private:
  void startEngine();

  std::string source_;
  std::string lazySource_;
  std::vector<std::string> lazyGlobals_;
  std::vector<const char*> lazyGlobalNames_;
  size_t memoryLimit_;
  Environments environments_;
  std::unique_ptr<Engine> engine_;
};

// Runs an entry point of the embedded codec library (CODEC_LIBRARY_SOURCE), with
// the legacy charset tables (CODEC_MAP_SOURCE) loaded only by calls that read them.
// Each thread has a host of its own. Nothing when the call fails.
std::optional<FieldText> tryRunCodec(std::string_view entry, const FieldText& text,
                                     const FieldText& second = {}, const FieldText& third = {});

// tryRunCodec, with the empty text for a failed call (what a field then shows).
FieldText runCodec(std::string_view entry, const FieldText& text, const FieldText& second = {},
                   const FieldText& third = {});

}  // namespace varnelo
