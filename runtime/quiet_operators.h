// The evaluator's binary operators in a form that never raises: each
// answers what the evaluator's operator gives, or says that the evaluator
// raises an error there. The evaluator applies the same rules (AddDays and
// TextMinus are its own), and the quick passes of conditions
// (plain_condition.h, pure_condition.h) use the quiet forms, so that every
// way of evaluating an operator gives one answer.
#ifndef ORBENTA_RUNTIME_QUIET_OPERATORS_H_
#define ORBENTA_RUNTIME_QUIET_OPERATORS_H_

#include <string>

#include "runtime/date.h"
#include "runtime/expression.h"
#include "runtime/value.h"

namespace rt {

// Date plus days: the empty date stays empty, and a day outside the
// calendar (after 31 December 9999 or before its first day) gives the
// empty date. Days are truncated towards zero.
Date AddDays(Date date, double days);

// Text minus text: the left's trailing blanks move to the end of the result.
std::string TextMinus(const std::string& a, const std::string& b);

namespace internal {
inline const Value kQuietTrue(true);
inline const Value kQuietFalse(false);
}  // namespace internal

// The logical true or false, as values that live as long as the program.
inline const Value* QuietLogical(bool value) {
  return value ? &internal::kQuietTrue : &internal::kQuietFalse;
}

// The comparison `op` (=, ==, !=, <, <=, >, >=, $) of a and b, or nullptr
// where the evaluator raises the argument error: equality of two types
// neither of them empty, an order of two types or of arrays or code blocks,
// $ of anything but two texts.
const Value* QuietComparison(Op op, const Value& a, const Value& b);

// The arithmetic operator `op` (+, -, *, /, %, **) of a and b in *result,
// or false where the evaluator raises (operands of the wrong types, a zero
// divisor).
bool QuietArithmetic(Op op, const Value& a, const Value& b, Value* result);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_QUIET_OPERATORS_H_
