// The chain of call levels: each running procedure that opens a CallLevel is
// known by its name and by the source line it is executing, and the chain
// can be walked from the innermost level outward (the error handler maps
// each level back to the program that generated it).
//
// A procedure opens its level as its first statement and marks its lines
// as it goes; marking is one store:
//
//   Value R5139381072_1(rt::Args) {
//     rt::CallLevel level("R5139381072_1");
//     level.Line(65);
//     ...
//
// Private named variables created while a level is the innermost one are
// released when it closes (runtime/variables.h).
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_CALL_LEVELS_H_
#define ORBENTA_RUNTIME_CALL_LEVELS_H_

#include <cstddef>
#include <string_view>

namespace rt {

class CallLevel {
 public:
  // Opens the innermost level. REQUIRES: `name` outlives the level (the
  // procedure's name as a literal, normally).
  explicit CallLevel(std::string_view name);
  // Closes the level and releases the private variables created in it.
  // REQUIRES: the level is the innermost one (levels close in reverse order).
  ~CallLevel();
  CallLevel(const CallLevel&) = delete;
  CallLevel& operator=(const CallLevel&) = delete;

  // Marks the source line now executing.
  void Line(int line) { line_ = line; }

  std::string_view name() const { return name_; }
  int line() const { return line_; }
  // The level that called this one; nullptr for the outermost.
  const CallLevel* outer() const { return outer_; }

 private:
  std::string_view name_;
  int line_ = 0;
  CallLevel* outer_;
  size_t privates_mark_;
};

// The innermost open level; nullptr when none is open.
const CallLevel* InnermostLevel();

// Marks `line` on the innermost level; does nothing when none is open.
void MarkLine(int line);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_CALL_LEVELS_H_
