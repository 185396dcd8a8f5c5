/*
 * Keeps the call levels as a stack linked through the CallLevel objects. Each constructor pushes
 * itself onto the file-level innermost pointer, and each destructor releases its privates and then
 * pops itself.
 */
#include "runtime/call_levels.h"

#include "runtime/variables.h"

namespace rt {
namespace {

CallLevel* innermost = nullptr;

}  // namespace

CallLevel::CallLevel(std::string_view name)
    : name_(name), outer_(innermost), privates_mark_(internal::PrivateMark()) {
  innermost = this;
}

CallLevel::~CallLevel() {
  internal::ReleasePrivates(privates_mark_);
  innermost = outer_;
}

const CallLevel* InnermostLevel() { return innermost; }

void MarkLine(int line) {
  if (innermost != nullptr) innermost->Line(line);
}

}  // namespace rt
