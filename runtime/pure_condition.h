// Conditions without side effects, evaluated without the evaluator's stack
// machine over operands read in place: a search that tests the same
// condition over many records runs them.
//
// Such a condition is made of constants, variables, the operators, element
// reads and calls of the run time's functions without side effects
// (runtime/pure_functions.h), so evaluating it runs no code unless it
// raises an error. Holds never raises: where Evaluate would raise, it
// answers nothing and the caller evaluates the condition with Evaluate,
// which raises the error as usual.
#ifndef ORBENTA_RUNTIME_PURE_CONDITION_H_
#define ORBENTA_RUNTIME_PURE_CONDITION_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/expression.h"
#include "runtime/pure_functions.h"
#include "runtime/value.h"

namespace rt {

class PureCondition {
 public:
  // Binds the calls of `expression` to the procedures the table now gives
  // their names. The binding holds while the table does not change; as
  // evaluating a pure condition registers nothing, it holds for as long as
  // no other code runs.
  explicit PureCondition(const Expression& expression);
  PureCondition(const PureCondition&) = delete;
  PureCondition& operator=(const PureCondition&) = delete;

  // True when the expression is valid, needs a stack of at most a few
  // values, and every procedure it calls is one of the run time's
  // functions without side effects, those with constant arguments giving
  // an answer.
  bool pure() const { return pure_; }

  // The logical that Evaluate(expression) gives when the variable
  // expression.names[n] holds *operands[n] (nullptr: no such variable), or
  // nullopt when Evaluate would raise an error (a missing variable,
  // operands of the wrong types, a zero divisor, an index out of range, the
  // nesting limit) or give anything but a logical.
  // REQUIRES: pure(); operands has expression.names.size() elements; no
  // code has run since the binding.
  std::optional<bool> Holds(const Value* const* operands);

 private:
  // The stack's slot `slot` holding a value made here.
  Value* Made(uint32_t slot) {
    stack_[slot] = &made_[slot];
    return &made_[slot];
  }
  // The same with the number `number`, copied in place over a number.
  void SetNumber(uint32_t slot, double number) {
    const Value made(number);
    *Made(slot) = made;
  }

  const Expression& expression_;
  bool pure_ = false;
  std::vector<QuietFunction> functions_;  // by call site
  std::vector<Value> constant_calls_;     // the answers of calls with constant arguments
  // The stack: each slot points at a value read in place, or at its own
  // made value.
  std::vector<const Value*> stack_;
  std::vector<Value> made_;
  Value scratch_;  // a call's answer while its first argument holds the slot
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_PURE_CONDITION_H_
