// Run-time errors: the error record and the one process-wide error hook.
//
// An operation that fails builds an Error and calls RaiseError where the
// failure happens, with the call levels still in place. The installed hook
// decides: it returns a Value that the raising operation uses (a division by
// zero takes it as its result; a table open or append that gets false gives
// up), or it does not return at all (a fatal error ends the process inside
// the hook). Nothing is unwound and nothing is retried.
//
// Until a hook is installed, an error prints one line to standard error and
// ends the process with exit code 1.
//
// An error raised while the hook runs enters the hook again with the new
// record; past kMaxErrorNesting nested raises the run time gives up with
// its own fatal line and exit code 1, so a failing hook cannot recurse
// without end.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_ERROR_H_
#define ORBENTA_RUNTIME_ERROR_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

// General codes: what kind of failure. Do not change: handlers decide on
// them and they are written into the error log.
inline constexpr int kGenArgument = 1;
inline constexpr int kGenBound = 2;
inline constexpr int kGenStringOverflow = 3;
inline constexpr int kGenNumericOverflow = 4;
inline constexpr int kGenZeroDivide = 5;
inline constexpr int kGenNumeric = 6;
inline constexpr int kGenSyntax = 7;
inline constexpr int kGenComplexity = 8;
inline constexpr int kGenMemory = 11;
inline constexpr int kGenNoFunction = 12;
inline constexpr int kGenNoMethod = 13;
inline constexpr int kGenNoVariable = 14;
inline constexpr int kGenNoAlias = 15;
inline constexpr int kGenCreate = 20;
inline constexpr int kGenOpen = 21;
inline constexpr int kGenClose = 22;
inline constexpr int kGenRead = 23;
inline constexpr int kGenWrite = 24;
inline constexpr int kGenPrint = 25;
inline constexpr int kGenUnsupported = 30;
inline constexpr int kGenLimit = 31;
inline constexpr int kGenCorruption = 32;
inline constexpr int kGenDataType = 33;
inline constexpr int kGenDataWidth = 34;
inline constexpr int kGenNoTable = 35;
inline constexpr int kGenNoOrder = 36;
inline constexpr int kGenShared = 37;
inline constexpr int kGenUnlocked = 38;
inline constexpr int kGenReadOnly = 39;
inline constexpr int kGenAppendLock = 40;
inline constexpr int kGenLock = 41;

// Severities: above kSeverityWarning an error is shown as "Error".
inline constexpr int kSeverityWarning = 1;
inline constexpr int kSeverityError = 2;
inline constexpr int kSeverityCatastrophic = 3;

// The subsystem of the run time's own errors.
inline constexpr std::string_view kSubsystemBase = "BASE";

// Subcodes of the run time's own (BASE) errors.
inline constexpr int kSubUndefinedVariable = 1003;
inline constexpr int kSubUndefinedFunction = 1001;
inline constexpr int kSubNoMethod = 1004;      // no such method (or class) of an object
inline constexpr int kSubArgumentText = 1099;  // a value used as a name is not a text
inline constexpr int kSubArgumentType = 1100;  // a value of the wrong type for the operation
inline constexpr int kSubCompareTypes = 1101;  // values of different types compared
inline constexpr int kSubArrayRead = 1132;     // index out of range on reading
inline constexpr int kSubArrayAssign = 1133;   // index out of range on assignment
inline constexpr int kSubDivideByZero = 1340;
inline constexpr int kSubModulusByZero = 1341;
inline constexpr int kSubSyntax = 1449;
inline constexpr int kSubNestedTooDeeply = 1450;  // evaluations nested past their limit
inline constexpr int kSubOutOfMemory = 1024;

// The run time's description of one error. Subsystem, subcode, description,
// operation and file name are Values so that a handler can tell "not given"
// (empty) from a text or a number.
struct Error {
  Value subsystem;       // text, such as "BASE" or the table engine's name
  int gen_code = 0;      // one of the kGen codes
  Value sub_code;        // number: the subsystem's own code
  uint32_t os_code = 0;  // Windows-numbered OS code, 0 when none
  int severity = kSeverityError;
  Value description;         // text, such as "Bound error"
  Value operation;           // text: what was being done, such as "array access"
  Value file_name;           // text: the file concerned, if any
  std::vector<Value> args;   // the values involved
  bool can_default = false;  // the operation can go on without its result
};

// A BASE error of severity kSeverityError.
Error BaseError(int gen_code, int sub_code, std::string_view description,
                std::string_view operation, std::vector<Value> args = {});

// What an index out of range was doing: its bound error's subcode and
// operation.
enum class Access {
  kReading,    // BASE/1132, "array access"
  kAssigning,  // BASE/1133, "array assign"
  kDeleting,   // BASE/1132, "array delete"
};

// Raises the bound error ("Bound error", arguments {array, index}) and
// returns the hook's answer.
Value RaiseBoundError(const Value& array, size_t index, Access access);
// The same with the index as the caller was given it, such as a fraction.
Value RaiseBoundError(const Value& array, const Value& index, Access access);

// Raises the argument error (BASE/1100, "Argument error") of `operation` on
// `args` and returns the hook's answer.
Value RaiseArgumentError(std::string_view operation, std::vector<Value> args);

// Raises the error of reading element `index`, which `array` lacks: the
// argument error ("array access", {array}) when it is no array, else the
// bound error of reading. Returns the hook's answer.
Value RaiseMissingElement(const Value& array, size_t index);

// RaiseMissingElement, answering as reading the element answers
// (Value::At): the hook's answer to the bound error, empty after the
// argument error.
Value RaiseMissingElementAsRead(const Value& array, size_t index);

// The element `index` of `array`, copied, or when it has none the answer
// of RaiseMissingElementAsRead: one error at most, as reading it raises.
Value ElementOrAnswer(const Value& array, size_t index);

// The element `index` of `array`, or nullptr after RaiseMissingElement when
// it has none (past its end, or 0). For an index other than 0 the length is
// read first, so no array raises the argument error of `Len` before that of
// reading. The hook's answers are dropped.
const Value* ElementOrRaise(const Value& array, size_t index);

// The hook: decides on one error; see the file comment.
using ErrorHook = std::function<Value(const Error&)>;

// Installs `hook` as the process-wide error hook and returns the one it
// replaces (empty when none was installed). An empty hook restores the
// default, which prints one line and exits with code 1. A hook may install
// another while it runs: the running one stays alive until it returns.
//
// From the first call on, running out of memory raises the out-of-memory
// error (BASE/1024) through the hook instead of throwing std::bad_alloc; a
// hook that returns from it ends the process with the fatal line.
ErrorHook SetErrorHook(ErrorHook hook);

// Hands `error` to the hook where the failure happens and returns the hook's
// value for the raising operation to use. May not return.
Value RaiseError(const Error& error);

// The number of errors raised so far in the process. A cache that saw it
// change while it built an entry does not keep the entry, so that the
// errors are raised again when the entry is next built.
uint64_t RaisedErrorCount();

// Raises the out-of-memory error from a record built in advance, so that the
// report itself needs no memory.
Value RaiseOutOfMemory();

// The run time's own unrecoverable error: prints "orbenta: fatal: " + what to
// standard error and ends the process with exit code 1, without the hook.
[[noreturn]] void FatalError(std::string_view what);

// Upper bound of errors raised inside the hook, one within another.
inline constexpr int kMaxErrorNesting = 8;

}  // namespace rt

#endif  // ORBENTA_RUNTIME_ERROR_H_
