#include "runtime/error.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace rt {
namespace {

// Shared so that a raise keeps the hook it calls alive: a hook may install
// another one (or itself again) while it runs. Taking a reference is a
// counter increment, so raising the out-of-memory error needs no memory.
std::shared_ptr<const ErrorHook>& InstalledHook() {
  static std::shared_ptr<const ErrorHook> hook;
  return hook;
}

int nesting = 0;
uint64_t raised = 0;

// Built at start-up: raising it later must not need memory.
const Error kOutOfMemory = BaseError(kGenMemory, kSubOutOfMemory, "Not enough memory", "");

std::string Describe(const Error& error) {
  std::string line = error.subsystem.is_text() ? error.subsystem.text() : std::string("???");
  line += '/';
  line += error.sub_code.is_number() ? NumberText(error.sub_code.number()) : std::string("???");
  if (error.description.is_text()) line += " " + error.description.text();
  if (error.file_name.is_text() && !error.file_name.text().empty()) {
    line += ": " + error.file_name.text();
  } else if (error.operation.is_text() && !error.operation.text().empty()) {
    line += ": " + error.operation.text();
  }
  if (error.os_code != 0) line += " (OS error " + std::to_string(error.os_code) + ")";
  return line;
}

[[noreturn]] void Exit(std::string_view line) {
  std::fflush(stdout);
  std::fprintf(stderr, "orbenta: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  // No exit handlers: the error may sit deep inside operations whose state
  // static destructors would tear down under them.
  std::_Exit(1);
}

// Counts one nesting level of the hook for as long as it runs.
class NestingGuard {
 public:
  NestingGuard() { ++nesting; }
  ~NestingGuard() { --nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// Called by operator new when memory runs out: the error goes to the hook
// where the allocation failed. The hook cannot make memory available, so
// if it returns the run time gives up.
void OnOutOfMemory() {
  RaiseOutOfMemory();
  FatalError("out of memory");
}

}  // namespace

Error BaseError(int gen_code, int sub_code, std::string_view description,
                std::string_view operation, std::vector<Value> args) {
  Error error;
  error.subsystem = kSubsystemBase;
  error.gen_code = gen_code;
  error.sub_code = sub_code;
  error.description = description;
  error.operation = operation;
  error.args = std::move(args);
  return error;
}

Value RaiseBoundError(const Value& array, size_t index, Access access) {
  return RaiseBoundError(array, Value(static_cast<double>(index)), access);
}

Value RaiseBoundError(const Value& array, const Value& index, Access access) {
  const bool assigning = access == Access::kAssigning;
  const char* operation = assigning                     ? "array assign"
                          : access == Access::kDeleting ? "array delete"
                                                        : "array access";
  return RaiseError(BaseError(kGenBound, assigning ? kSubArrayAssign : kSubArrayRead, "Bound error",
                              operation, {array, index}));
}

Value RaiseArgumentError(std::string_view operation, std::vector<Value> args) {
  return RaiseError(
      BaseError(kGenArgument, kSubArgumentType, "Argument error", operation, std::move(args)));
}

Value RaiseMissingElement(const Value& array, size_t index) {
  if (!array.is_array()) return RaiseArgumentError("array access", {array});
  return RaiseBoundError(array, index, Access::kReading);
}

Value RaiseMissingElementAsRead(const Value& array, size_t index) {
  const bool is_array = array.is_array();
  Value answer = RaiseMissingElement(array, index);
  return is_array ? answer : Value();
}

Value ElementOrAnswer(const Value& array, size_t index) {
  const Value::ArrayData* elements = array.ElementsIfArray();
  // Index 0 wraps past any array's end.
  if (elements != nullptr && index - 1 < elements->size()) return (*elements)[index - 1];
  return RaiseMissingElementAsRead(array, index);
}

const Value* ElementOrRaise(const Value& array, size_t index) {
  if (index != 0 && index <= array.Len()) return &array.At(index);
  RaiseMissingElement(array, index);
  return nullptr;
}

ErrorHook SetErrorHook(ErrorHook hook) {
  std::set_new_handler(OnOutOfMemory);
  std::shared_ptr<const ErrorHook> previous = std::exchange(
      InstalledHook(), hook ? std::make_shared<const ErrorHook>(std::move(hook)) : nullptr);
  return previous ? *previous : ErrorHook();
}

Value RaiseError(const Error& error) {
  ++raised;
  const std::shared_ptr<const ErrorHook> hook = InstalledHook();
  if (!hook) Exit("run-time error before an error handler was installed: " + Describe(error));
  if (nesting >= kMaxErrorNesting) {
    Exit("run-time error inside the error handler, nested " + std::to_string(nesting) +
         " deep; giving up: " + Describe(error));
  }
  NestingGuard guard;
  return (*hook)(error);
}

uint64_t RaisedErrorCount() { return raised; }

Value RaiseOutOfMemory() { return RaiseError(kOutOfMemory); }

void FatalError(std::string_view what) { Exit("fatal: " + std::string(what)); }

}  // namespace rt
