// KV_CALLR written as the walk from the top, for tests that hold the
// registry's caches to it.
#ifndef ORBENTA_FRAMEWORK_TESTING_REGISTRY_WALK_H_
#define ORBENTA_FRAMEWORK_TESTING_REGISTRY_WALK_H_

#include <string>

#include "framework/core/layout.h"
#include "framework/core/registry_index.h"
#include "framework/core/state.h"
#include "runtime/compare.h"
#include "runtime/evaluator.h"
#include "runtime/value.h"

namespace kv::testing {

// The first row of the active server under the address trimmed and
// upper-cased, its call text run with the argument list in place of its
// "()".
inline rt::Value Walked(const std::string& address) {
  const size_t paren = address.find('(');
  const std::string target = address.substr(0, paren);
  const rt::Value& table = StateVar(var::kResistances);
  if (table.Len() == 0) return rt::Value();
  const size_t row =
      WalkFind(table, StateVar(var::kActiveServer), target, AddressForm::kTrimmedUpper);
  if (row == 0) return rt::Value();
  std::string text = table.At(row).At(code_row::kCallText).text();
  if (paren != std::string::npos) {
    text.resize(text.size() < 2 ? 0 : text.size() - 2);
    text += rt::Trimmed(address.substr(paren));
  }
  return rt::Evaluate(text);
}

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_REGISTRY_WALK_H_
