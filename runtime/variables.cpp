/*
 * Keeps the process-wide table of named variables: a map from each name to a stack of heap-held
 * values, plus lists of public and private names in creation order. Creating pushes onto the
 * name's stack and lookup reads its top. Releasing privates pops stacks in the reverse order of
 * the privates list and erases a name once its stack is empty. Every push, release and clear bumps
 * variables_version, and a missing name raises an error and yields a scratch value holding the
 * hook's answer.
 */
#include "runtime/variables.h"

#include <memory>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "runtime/name_map.h"

namespace rt {
namespace {

// Every name maps to the stack of its variables: a public one at the
// bottom (when it exists), privates above it, the visible one on top. Each
// variable is its own allocation so references survive later creations.
using Stack = std::vector<std::unique_ptr<Value>>;

struct Table {
  NameMap<Stack> by_name;
  std::vector<std::string> privates;  // names, in creation order
  std::vector<std::string> publics;   // names, in creation order
};

Table& Variables() {
  static Table table;
  return table;
}

// A single slot shared by every miss. Each miss overwrites it, so a reference kept from an earlier
// miss sees the later answer.
Value& Scratch() {
  static Value scratch;
  return scratch;
}

Value& Push(std::string_view name, Value initial) {
  Table& table = Variables();
  auto found = table.by_name.find(name);
  // The map keeps the name as first written; later spellings reach the same entry through
  // NameMap's comparison.
  if (found == table.by_name.end()) found = table.by_name.emplace(std::string(name), Stack()).first;
  auto& stack = found->second;
  stack.push_back(std::make_unique<Value>(std::move(initial)));
  ++internal::variables_version;
  return *stack.back();
}

}  // namespace

Value& CreatePublic(std::string_view name, Value initial) {
  if (Value* visible = FindVariable(name)) return *visible;
  Variables().publics.emplace_back(name);
  return Push(name, std::move(initial));
}

Value& CreatePrivate(std::string_view name, Value initial) {
  Variables().privates.emplace_back(name);
  return Push(name, std::move(initial));
}

Value* FindVariable(std::string_view name) {
  Table& table = Variables();
  const auto found = table.by_name.find(name);
  // Every entry in the map holds at least one variable, because Push adds one and ReleasePrivates
  // erases the entry when it pops the last.
  return found == table.by_name.end() ? nullptr : found->second.back().get();
}

Value RaiseUndefinedVariable(std::string_view name) {
  return RaiseError(BaseError(kGenNoVariable, kSubUndefinedVariable, "Variable does not exist",
                              name, {Value(name)}));
}

Value RaiseVariableNameError(const Value& name) {
  return RaiseError(
      BaseError(kGenArgument, kSubArgumentText, "Argument error", "variable name", {name}));
}

Value& Variable(std::string_view name) {
  if (Value* visible = FindVariable(name)) return *visible;
  Scratch() = RaiseUndefinedVariable(name);
  return Scratch();
}

Value& VariableByName(const Value& name) {
  if (!name.is_text()) {
    Scratch() = RaiseVariableNameError(name);
    return Scratch();
  }
  return Variable(name.text());
}

Value* FindVariableByName(const Value& name) {
  Value* found = name.is_text() ? FindVariable(name.text()) : nullptr;
  // Called only to raise the error that fits a non-text or missing name; its scratch result is
  // discarded.
  if (found == nullptr) VariableByName(name);
  return found;
}

void Assign(std::string_view name, Value value) {
  if (Value* visible = FindVariable(name)) {
    *visible = std::move(value);
  } else {
    CreatePrivate(name, std::move(value));
  }
}

const std::vector<std::string>& PublicNames() { return Variables().publics; }

void ClearVariables() {
  Table& table = Variables();
  table.by_name.clear();
  table.privates.clear();
  table.publics.clear();
  ++internal::variables_version;
}

namespace internal {

uint64_t variables_version = 0;

size_t PrivateMark() { return Variables().privates.size(); }

void ReleasePrivates(size_t mark) {
  Table& table = Variables();
  // The version moves once for the whole release, and only when something is actually released.
  if (table.privates.size() > mark) ++internal::variables_version;
  while (table.privates.size() > mark) {
    const auto found = table.by_name.find(table.privates.back());
    if (found != table.by_name.end()) {
      found->second.pop_back();
      if (found->second.empty()) table.by_name.erase(found);
    }
    table.privates.pop_back();
  }
}

}  // namespace internal
}  // namespace rt
