/*
 * Tests CodecHost, which runs a named function of a JavaScript library with three text arguments.
 * run takes and returns field texts and reports any failure as nullopt. runUnits works on UTF-16
 * units. call returns either the units or a CallFailure that names the cause. Each call starts
 * from a fresh global environment unless Environments::OneKept is chosen. A lazy script, given
 * with the global names it defines, runs only when a call reads one of those names.
 */
#include "codec_host/codec_host.h"

#include "tests/table_test.h"

#include <gtest/gtest.h>

#include <string>

namespace varnelo {
namespace {

// Each function here ends a call in one particular way: throwing, returning a non-string or
// nothing, leaving global state behind, overflowing the stack, exhausting the heap, or returning
// text with a NUL or an unpaired surrogate. fromCharCodes returns a length, not text, so the count
// of units it builds can be checked.
const char* const TEST_LIBRARY = R"js(
var leftBehind;
function leaveState() { leftBehind = "x"; String.prototype.extra = 1; return "left"; }
function seeState() {
  return typeof leftBehind === "undefined" && typeof "".extra === "undefined" ? "fresh" : "stale";
}
function echo(a, b, c) { return a + "|" + b + "|" + c + "|" + typeof c; }
function throws() { throw new Error("broken"); }
function returnsNull() { return null; }
function returnsNothing() {}
function returnsNumber() { return 42; }
function badToString() { return { toString: function () { throw 1; }, valueOf: function () { throw 2; } }; }
function withNul() { return "A\u0000B"; }
function loneSurrogate() { return "A" + String.fromCharCode(0xD800) + "B"; }
function outsideCodePage() { return "\u00e9\uac00\u4e2d"; }
function fromCharCodes() { return String.fromCharCode(65536 + 65, -1, 55360.0107421875, NaN).length; }
function unitsOf(s) { var r = []; for (var i = 0; i < s.length; i++) r.push(s.charCodeAt(i)); return r.join(","); }
function recurse() { return recurse() + 1; }
function exhaust() { var kept = [], s = "x"; for (;;) { s = s + s; kept.push(s); } }
function tooLong() { var e = new RangeError("too long"); Object.defineProperty(e, "name", {value: "FormLimitError"}); throw e; }
function nameThrows() { var e = {}; Object.defineProperty(e, "name", {get: function () { throw 1; }}); throw e; }
)js";

// The third argument is passed as an empty text, so c arrives as the string "" and typeof c is
// "string", not undefined. In the runCodec lines, the field text bytes "\xD6\xD0" cross as one
// UTF-16 unit: escape writes that unit as %u4E2D, and unescape turns it back into the same two
// bytes.
TEST(CodecHost, ArgumentsArriveAsStringsAndAbsentOnesAsEmpty) {
  CodecHost host(TEST_LIBRARY);
  EXPECT_EQ(host.run("echo", "t", "UTF-8", ""), "t|UTF-8||string");
  EXPECT_EQ(runCodec("escape", "a b\xD6\xD0"), "a%20b%u4E2D");
  EXPECT_EQ(runCodec("unescape", "%u4E2D%41"), "\xD6\xD0" "A");
}

TEST(CodecHost, EveryFailureGivesNothingAndTheNextCallWorks) {
  // The third argument is the heap limit, here 32 << 20 bytes (32 MiB), so exhaust ends at that
  // cap rather than at the machine's memory.
  CodecHost host(TEST_LIBRARY, {}, size_t{32} << 20);
  // leftBehind names a variable, not a function, and noSuchFunction names nothing. Both fail like
  // a throw does. After every failure echo must still work, so no kind of failure leaves the host
  // unusable.
  for (const char* entry : {"throws", "returnsNull", "badToString", "noSuchFunction", "leftBehind",
                            "recurse", "exhaust"}) {
    EXPECT_EQ(host.run(entry, "x", "", ""), std::nullopt) << entry;
    EXPECT_EQ(host.run("echo", "a", "b", "c"), "a|b|c|string") << "after " << entry;
  }
  // A function that returns undefined gives an empty text, not a failure. A number result is
  // turned into its string form.
  EXPECT_EQ(host.run("returnsNothing", "", "", ""), "");
  EXPECT_EQ(host.run("returnsNumber", "", "", ""), "42");
}

// A failure names its cause: the form's limit apart from the script's faults.
TEST(CodecHost, AFailureSaysWhy) {
  CodecHost host(TEST_LIBRARY, {}, size_t{32} << 20);
  // An error whose name is FormLimitError maps to TooLongForForm. An error whose name getter
  // throws is still a ScriptError. Heap exhaustion under the cap is MemoryCap.
  const struct {
    const char* entry;
    CallFailure failure;
  } cases[] = {
      {"throws", CallFailure::ScriptError},    {"noSuchFunction", CallFailure::ScriptError},
      {"nameThrows", CallFailure::ScriptError}, {"tooLong", CallFailure::TooLongForForm},
      {"exhaust", CallFailure::MemoryCap},
  };
  for (const auto& c : cases) {
    const auto result = host.call(c.entry, u"x", u"", u"");
    ASSERT_TRUE(std::holds_alternative<CallFailure>(result)) << c.entry;
    EXPECT_EQ(std::get<CallFailure>(result), c.failure) << c.entry;
  }
  // A StopRequest built with true is a stop already asked for, so the same endless exhaust now
  // ends as Stopped instead of MemoryCap.
  const StopRequest stopped(true);
  const auto result = host.call("exhaust", u"x", u"", u"", &stopped);
  ASSERT_TRUE(std::holds_alternative<CallFailure>(result));
  EXPECT_EQ(std::get<CallFailure>(result), CallFailure::Stopped);
}

// leaveState sets a global and a property on String.prototype. seeState, in the next call, must
// find neither of them.
TEST(CodecHost, NoStateSurvivesACall) {
  CodecHost host(TEST_LIBRARY);
  EXPECT_EQ(host.run("leaveState", "", "", ""), "left");
  EXPECT_EQ(host.run("seeState", "", "", ""), "fresh");
}

// A finalizer would run whenever the collector reaches its object: in a
// later call, or while the heap is destroyed, after every call has ended.
TEST(CodecHost, AKeptEnvironmentRunsTheLibraryOnceForEveryCall) {
  // With OneKept the environment survives between calls. The first seeState is still "fresh", but
  // after leaveState it reports "stale".
  CodecHost host(TEST_LIBRARY, {}, CodecHost::DEFAULT_MEMORY_LIMIT, CodecHost::Environments::OneKept);
  EXPECT_EQ(host.run("seeState", "", "", ""), "fresh");
  EXPECT_EQ(host.run("leaveState", "", "", ""), "left");
  EXPECT_EQ(host.run("seeState", "", "", ""), "stale");
  EXPECT_EQ(host.run("echo", "t", "UTF-8", ""), "t|UTF-8||string");
  // Failure causes and the field-text cut at the NUL behave the same in a kept environment as in
  // fresh ones.
  EXPECT_EQ(host.call("tooLong", u"", u"", u""), (std::variant<std::u16string, CallFailure>(CallFailure::TooLongForForm)));
  EXPECT_EQ(host.run("withNul", "", "", ""), "A");
}

TEST(CodecHost, NoCallCanLeaveAFinalizerBehind) {
  {
    // The second argument pairs a lazy script with the global names it defines. (0, eval) is an
    // indirect eval, so the code runs in the global scope.
    CodecHost host("function evaluate(code) { return String((0, eval)(code)); }", {"var LAZY_TEXT = 'lazy';", {"LAZY_TEXT"}});
    // Attaching a finalizer that reads a lazy global makes the call fail. The next calls show a
    // new object with no finalizer and LAZY_TEXT still loading as "lazy".
    EXPECT_EQ(host.run("evaluate", "Duktape.fin({}, function () { return LAZY_TEXT; }); 'set'", "", ""),
              std::nullopt);
    EXPECT_EQ(host.run("evaluate", "typeof Duktape.fin({})", "", ""), "undefined");
    EXPECT_EQ(host.run("evaluate", "LAZY_TEXT", "", ""), "lazy");
  }  // destroyed: no finalizer of any call runs now
}

// A library with state of its own at the top level, and a lazy script whose
// globals it reads; "evaluate" runs any code in the call's global scope.
const char* const STATEFUL_LIBRARY = R"js(
function evaluate(code) { return String((0, eval)(code)); }
function libraryFunction() {}
var LIBRARY_TABLE = {a: 1};
var nextNumber = (function () { var n = 0; return function () { return ++n; }; })();
var MATCH_LETTER = /[a-z]/;
)js";
// Defines both names that the rows list with it, so reading either of them loads this script.
const char* const STATEFUL_LAZY_SCRIPT = "var LAZY_TABLE = {a: 1}, LAZY_TEXT = 'lazy';";

// Code that changes something in one call, and code that reads it back, which
// must read the same before the change and in the next call.
struct LeftBehindCase {
  const char* name;
  const char* change;
  const char* probe;
  // The text evaluate returns for probe in an untouched environment. String() is applied, so NaN,
  // undefined and true appear as words.
  const char* fresh;
};

class NothingLeftBehind : public testing::TestWithParam<LeftBehindCase> {};

TEST_P(NothingLeftBehind, TheNextCallSeesAFreshEnvironment) {
  const LeftBehindCase& row = GetParam();
  // Each row gets a new host, so the first probe sees an untouched environment. The change's own
  // result is ignored; only what the next call sees is checked.
  CodecHost host(STATEFUL_LIBRARY, {STATEFUL_LAZY_SCRIPT, {"LAZY_TABLE", "LAZY_TEXT"}});
  EXPECT_EQ(host.run("evaluate", row.probe, "", ""), row.fresh) << "before the change";
  host.run("evaluate", row.change, "", "");
  EXPECT_EQ(host.run("evaluate", row.probe, "", ""), row.fresh) << "after the change";
}

// Rows are grouped by what the change touches: globals, built-in objects and their prototypes, the
// library's own objects and closures, and the lazy globals before and after their first read.
// fresh is what a new environment gives. For example, the closure's counter starts again, so
// nextNumber() returns 1, and Date.prototype's time reads NaN.
INSTANTIATE_TEST_SUITE_P(
    CodecHost, NothingLeftBehind,
    testing::Values(
        // Globals.
        LeftBehindCase{"DeclaredGlobal", "var leftBehind = 1", "typeof leftBehind", "undefined"},
        LeftBehindCase{"AssignedGlobal", "leftBehind = 1", "typeof leftBehind", "undefined"},
        LeftBehindCase{"GlobalThroughThis", "this.leftBehind = 1", "typeof leftBehind", "undefined"},
        LeftBehindCase{"GlobalThroughGlobalThis", "globalThis.leftBehind = 1", "typeof leftBehind",
                       "undefined"},
        LeftBehindCase{"GlobalFromAFunctionConstructor", "Function('leftBehind = 1')()",
                       "typeof leftBehind", "undefined"},
        LeftBehindCase{"GlobalFromAnotherThread",
                       "Duktape.Thread.resume(new Duktape.Thread(function () { leftBehind = 1; }))",
                       "typeof leftBehind", "undefined"},
        LeftBehindCase{"ReplacedBuiltInGlobal", "String = null", "typeof String", "function"},
        LeftBehindCase{"DeletedBuiltInGlobal", "delete Math", "typeof Math", "object"},
        LeftBehindCase{"GlobalThisItself", "globalThis = null", "globalThis === this", "true"},
        // Built-in objects.
        LeftBehindCase{"PropertyAddedToStringPrototype", "String.prototype.extra = 1", "typeof ''.extra",
                       "undefined"},
        LeftBehindCase{"StringMethodReplaced", "String.prototype.charCodeAt = function () { return 0; }",
                       "'A'.charCodeAt(0)", "65"},
        LeftBehindCase{"ArrayMethodReplaced", "Array.prototype.join = function () { return 'x'; }",
                       "[1, 2].join('-')", "1-2"},
        LeftBehindCase{"ElementAddedToArrayPrototype", "Array.prototype[0] = 'x'", "[][0]", "undefined"},
        LeftBehindCase{"PropertyDefinedOnObjectPrototype",
                       "Object.defineProperty(Object.prototype, 'extra', {value: 1})", "typeof {}.extra",
                       "undefined"},
        LeftBehindCase{"PrototypeOfAPrototypeChanged", "Object.setPrototypeOf(Array.prototype, null)",
                       "typeof [].hasOwnProperty", "function"},
        LeftBehindCase{"FromCharCodeReplaced", "String.fromCharCode = function () { return 'x'; }",
                       "String.fromCharCode(65)", "A"},
        LeftBehindCase{"MathFunctionReplaced", "Math.max = Math.min", "Math.max(1, 2)", "2"},
        LeftBehindCase{"ErrorNameChanged", "Error.prototype.name = 'Changed'", "new Error('m').name", "Error"},
        LeftBehindCase{"ErrorHookInstalled", "Duktape.errCreate = function (e) { e.extra = 1; return e; }",
                       "typeof new Error().extra", "undefined"},
        LeftBehindCase{"DatePrototypeTimeSet", "Date.prototype.setTime(0)", "Date.prototype.getTime()", "NaN"},
        LeftBehindCase{"FinalizerSetOnABuiltIn", "Duktape.fin(Object.prototype, function () {})",
                       "typeof Duktape.fin(Object.prototype)", "undefined"},
        LeftBehindCase{"PropertyAddedToAFunctionPrototype", "Function.prototype.extra = 1",
                       "typeof evaluate.extra", "undefined"},
        // The library's own functions and objects.
        LeftBehindCase{"PropertyAddedToALibraryFunction", "libraryFunction.extra = 1",
                       "typeof libraryFunction.extra", "undefined"},
        LeftBehindCase{"PropertyAddedToALibraryPrototype", "libraryFunction.prototype.extra = 1",
                       "typeof new libraryFunction().extra", "undefined"},
        LeftBehindCase{"LibraryTableChanged", "LIBRARY_TABLE.b = 2", "typeof LIBRARY_TABLE.b", "undefined"},
        LeftBehindCase{"LibraryGlobalReplaced", "LIBRARY_TABLE = null", "typeof LIBRARY_TABLE", "object"},
        LeftBehindCase{"LibraryFunctionReplaced", "evaluate = null", "typeof evaluate", "function"},
        LeftBehindCase{"StateInALibraryClosure", "nextNumber(); nextNumber()", "nextNumber()", "1"},
        LeftBehindCase{"LastIndexOfALibraryPattern", "MATCH_LETTER.lastIndex = 5", "MATCH_LETTER.lastIndex",
                       "0"},
        // The lazily loaded globals, before and after their first read.
        LeftBehindCase{"LazyTableChanged", "LAZY_TABLE.b = 2", "typeof LAZY_TABLE.b", "undefined"},
        LeftBehindCase{"LazyGlobalReplacedUnread", "LAZY_TEXT = null", "LAZY_TEXT", "lazy"},
        LeftBehindCase{"LazyGlobalReplacedAfterARead", "LAZY_TABLE.a; LAZY_TEXT = null", "LAZY_TEXT", "lazy"},
        LeftBehindCase{"LazyGlobalDeleted", "delete LAZY_TEXT", "LAZY_TEXT", "lazy"}),
    RowName());

// TIMES_LOADED counts how often the lazy script has run in the current environment. readTable
// reads two lazy names and still sees 1, and readTwice reads one name twice and also sees 1.
// loadCount reads no listed name, so it sees "not loaded" even after those calls; TIMES_LOADED is
// not in the list, so reading it never triggers a load.
TEST(CodecHost, ALazyScriptRunsOnlyWhenACallReadsOneOfItsGlobals) {
  const char* library = R"js(
    function loadCount() { return typeof TIMES_LOADED === "undefined" ? "not loaded" : String(TIMES_LOADED); }
    function readTable(s) { return TABLE + "," + OTHER_TABLE + "," + loadCount(); }
    function readTwice(s) { return TABLE + TABLE + loadCount(); }
  )js";
  const char* lazy = R"js(
    var TIMES_LOADED = (typeof TIMES_LOADED === "undefined" ? 0 : TIMES_LOADED) + 1;
    var TABLE = "t", OTHER_TABLE = "o";
  )js";
  CodecHost host(library, {lazy, {"TABLE", "OTHER_TABLE"}});
  EXPECT_EQ(host.run("loadCount", "", "", ""), "not loaded");
  EXPECT_EQ(host.run("readTable", "", "", ""), "t,o,1");
  EXPECT_EQ(host.run("readTwice", "", "", ""), "tt1");
  EXPECT_EQ(host.run("loadCount", "", "", ""), "not loaded");
}

TEST(CodecHost, ALibraryThatDoesNotCompileFailsEveryCall) {
  // The library does not compile, so even the engine's built-in escape, which needs no library
  // function, gives nullopt.
  CodecHost host("function (");
  EXPECT_EQ(host.run("escape", "a b", "", ""), std::nullopt);
}

TEST(CodecHost, ResultsBecomeFieldTexts) {
  CodecHost host(TEST_LIBRARY);
  // The field text ends at the NUL, so only "A" survives, and a lone surrogate becomes "?". In
  // outsideCodePage the first and last characters have bytes in the field's code page, while the
  // middle one becomes "?".
  EXPECT_EQ(host.run("withNul", "", "", ""), "A");
  EXPECT_EQ(host.run("loneSurrogate", "", "", ""), "A?B");
  EXPECT_EQ(host.run("outsideCodePage", "", "", ""), "\xA8\xA6?\xD6\xD0");
}

TEST(CodecHost, TextsCrossTheBridgeUnitForUnit) {
  CodecHost host(TEST_LIBRARY);
  // The explicit length 4 keeps the embedded NUL. A surrogate pair and then a lone low surrogate
  // are appended unit by unit.
  std::u16string text(u"A\u0000\u00e9\u4e2d", 4);
  text += char16_t(0xD83D);
  text += char16_t(0xDE00);
  text += char16_t(0xDC00);
  // unitsOf lists each unit's value, so equal numbers show that runUnits passes NULs and unpaired
  // surrogates through unchanged in both directions.
  EXPECT_EQ(host.runUnits("unitsOf", text, u"", u""), u"65,0,233,20013,55357,56832,56320");
  EXPECT_EQ(host.runUnits("withNul", u"", u"", u""), std::u16string(u"A\u0000B", 3));
}

TEST(CodecHost, FromCharCodeReducesEveryValueToOneUnit) {
  CodecHost host(TEST_LIBRARY);
  // Four arguments give length 4: 65601, -1, a fraction and NaN each become exactly one unit.
  EXPECT_EQ(host.run("fromCharCodes", "", "", ""), "4");
}

}  // namespace
}  // namespace varnelo
