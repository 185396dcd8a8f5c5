// Conditions that only compare variables and constants, evaluated without
// the evaluator's stack machine and without copying their operands: a
// search that tests the same condition over many records runs them.
//
// Such a condition calls no procedure, so evaluating it runs no code unless
// it raises an error. PlainConditionHolds never raises: where Evaluate
// would raise, it answers nothing and the caller evaluates the condition
// with Evaluate, which raises the error as usual.
#ifndef ORBENTA_RUNTIME_PLAIN_CONDITION_H_
#define ORBENTA_RUNTIME_PLAIN_CONDITION_H_

#include <optional>

#include "runtime/expression.h"
#include "runtime/value.h"

namespace rt {

// True when `expression` is valid and made only of constants, variables,
// the comparisons (=, ==, !=, <>, #, <, <=, >, >=, $), .NOT., .AND. and
// .OR., needing a stack of at most a few values.
bool IsPlainCondition(const Expression& expression);

// The logical that Evaluate(expression) gives when the variable
// expression.names[n] holds *operands[n] (nullptr: no such variable), or
// nullopt when Evaluate would raise an error (a missing variable, operands
// of the wrong types, the nesting limit) or give anything but a logical.
// REQUIRES: IsPlainCondition(expression); operands has expression.names.size()
// elements.
std::optional<bool> PlainConditionHolds(const Expression& expression, const Value* const* operands);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_PLAIN_CONDITION_H_
