// Evaluates call texts and conditions: procedure calls whose arguments are
// expressions over constants, named variables and further calls (see
// runtime/parser.h for the grammar).
//
// Each distinct text is parsed once and kept; evaluating it again reuses the
// parsed form. Run-time faults raise their errors through the hook where
// they happen and go on with the hook's answer:
//   - a malformed text: the syntax error (BASE/1449), the text as the
//     operation, the text and what is wrong with it as the arguments; the
//     evaluation yields the hook's answer;
//   - an unknown procedure: the undefined-function error (BASE/1001);
//   - a missing variable: the undefined-variable error (BASE/1003);
//   - a division or modulus by zero: the zero-divide error (BASE/1340,
//     BASE/1341), the hook's answer being the result;
//   - operands of the wrong types: the argument error;
//   - an index out of range: the bound error (BASE/1132);
//   - evaluations nested more than kMaxEvaluationNesting deep (a call text
//     that reaches itself again): the limit error (BASE/1450), before the
//     stack runs out; the innermost evaluation yields the hook's answer.
//
// Operands and arguments are evaluated left to right; a call's procedure is
// looked up before its arguments, so an unknown procedure is reported before
// anything it was to be given is evaluated. An evaluation takes the same
// native stack however long its text is; only evaluations nested through
// procedures add to it, and their depth is bounded as above.
//
// "=" compares texts by prefix equality (the left begins with the right);
// "==" exactly; "!=", "<>" and "#" negate "=". Texts order by their bytes,
// a text that begins with the right one counting as equal to it.
//
// Reentrant: a procedure called from an evaluation may evaluate again.
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_EVALUATOR_H_
#define ORBENTA_RUNTIME_EVALUATOR_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/expression.h"
#include "runtime/value.h"

namespace rt {

// `left` + `right` as evaluated call texts add them: numbers add, texts
// join, a date and a number give the date that many days later; any other
// pair raises the argument error ("+", {left, right}) and gives the hook's
// answer.
Value Add(const Value& left, const Value& right);

// Evaluates `text`, parsing it only the first time it is seen.
Value Evaluate(std::string_view text);

// The parsed form of `text` from the cache, parsing it when it is new. The
// caller may keep it for as long as it likes.
std::shared_ptr<Expression> Compile(std::string_view text);

// Evaluates a parsed expression.
Value Evaluate(Expression& expression);

// True while kMaxEvaluationNesting evaluations run, one within another:
// Evaluate then raises the limit error instead of evaluating.
bool AtEvaluationLimit();

// True while an evaluation runs: a parse let go of now may be one that
// runs, and must be kept until none does.
bool EvaluationRunning();

// The number of texts parsed so far (each new text once).
uint64_t ParseCount();

// Forgets every parsed text. Ignored while an evaluation runs.
void ClearExpressionCache();

inline constexpr int kMaxEvaluationNesting = 200;

// The cache holds at most this many texts of at most this many bytes in
// all; past either, it starts afresh at the next outermost evaluation.
inline constexpr size_t kMaxCachedExpressions = 4096;
inline constexpr size_t kMaxCachedTextBytes = size_t{1} << 20;

}  // namespace rt

#endif  // ORBENTA_RUNTIME_EVALUATOR_H_
