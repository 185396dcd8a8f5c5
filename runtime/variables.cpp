#include "runtime/variables.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/compare.h"
#include "runtime/error.h"

namespace rt {
namespace {

// Every name maps to the stack of its variables: a public one at the
// bottom (when it exists), privates above it, the visible one on top. Each
// variable is its own allocation so references survive later creations.
struct Table {
  std::unordered_map<std::string, std::vector<std::unique_ptr<Value>>> by_name;
  std::vector<std::string> privates;  // upper-cased names, in creation order
};

Table& Variables() {
  static Table table;
  return table;
}

Value& Scratch() {
  static Value scratch;
  return scratch;
}

Value& Push(std::string key, Value initial) {
  auto& stack = Variables().by_name[std::move(key)];
  stack.push_back(std::make_unique<Value>(std::move(initial)));
  return *stack.back();
}

}  // namespace

Value& CreatePublic(std::string_view name, Value initial) {
  if (Value* visible = FindVariable(name)) return *visible;
  return Push(UpperCased(name), std::move(initial));
}

Value& CreatePrivate(std::string_view name, Value initial) {
  std::string key = UpperCased(name);
  Variables().privates.push_back(key);
  return Push(std::move(key), std::move(initial));
}

Value* FindVariable(std::string_view name) {
  Table& table = Variables();
  const auto found = table.by_name.find(UpperCased(name));
  return found == table.by_name.end() ? nullptr : found->second.back().get();
}

Value& Variable(std::string_view name) {
  if (Value* visible = FindVariable(name)) return *visible;
  Scratch() = RaiseError(BaseError(kGenNoVariable, kSubUndefinedVariable, "Variable does not exist",
                                   name, {Value(name)}));
  return Scratch();
}

Value& VariableByName(const Value& name) {
  if (!name.is_text()) {
    Scratch() = RaiseError(
        BaseError(kGenArgument, kSubArgumentText, "Argument error", "variable name", {name}));
    return Scratch();
  }
  return Variable(name.text());
}

void Assign(std::string_view name, Value value) {
  if (Value* visible = FindVariable(name)) {
    *visible = std::move(value);
  } else {
    CreatePrivate(name, std::move(value));
  }
}

void ClearVariables() {
  Table& table = Variables();
  table.by_name.clear();
  table.privates.clear();
}

namespace internal {

size_t PrivateMark() { return Variables().privates.size(); }

void ReleasePrivates(size_t mark) {
  Table& table = Variables();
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
