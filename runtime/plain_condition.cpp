/*
 * Decides a condition of comparisons, .NOT., .AND. and .OR. over constants and variables by
 * walking its compiled instructions with a fixed array of pointers as the stack, so operands are
 * read where they lie. IsPlainCondition screens an expression first. PlainConditionHolds then runs
 * it and answers nullopt wherever a missing variable or a type check would make the evaluator
 * raise.
 */
#include "runtime/plain_condition.h"

#include <cstdint>
#include <string>

#include "runtime/evaluator.h"
#include "runtime/quiet_operators.h"

namespace rt {
namespace {

// The most values a plain condition's stack holds; longer conditions take
// the evaluator's way.
constexpr uint32_t kMaxStack = 16;

// Any op that is neither one of these nor a constant, variable or logic step makes
// IsPlainCondition reject the expression.
bool IsComparison(Op op) {
  switch (op) {
    case Op::kEqual:
    case Op::kExactEqual:
    case Op::kNotEqual:
    case Op::kLess:
    case Op::kLessEqual:
    case Op::kGreater:
    case Op::kGreaterEqual:
    case Op::kContains:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsPlainCondition(const Expression& expression) {
  // The stack in PlainConditionHolds is an array of kMaxStack slots, so an expression needing that
  // many or more is left to the evaluator.
  if (!expression.valid || expression.stack_size >= kMaxStack) return false;
  for (const Instruction& instruction : expression.code) {
    switch (instruction.op) {
      case Op::kConstant:
      case Op::kVariable:
      case Op::kNot:
      case Op::kAndLeft:
      case Op::kOrLeft:
      case Op::kAndRight:
      case Op::kOrRight:
        break;
      default:
        if (!IsComparison(instruction.op)) return false;
    }
  }
  return true;
}

std::optional<bool> PlainConditionHolds(const Expression& expression,
                                        const Value* const* operands) {
  // At the nesting limit the evaluator would raise, so nothing is answered here.
  if (AtEvaluationLimit()) return std::nullopt;
  const Value* stack[kMaxStack];
  uint32_t size = 0;
  auto operand = [&](Source source, uint32_t index) {
    return source == Source::kConstant ? &expression.constants[index] : operands[index];
  };
  const std::vector<Instruction>& code = expression.code;
  for (size_t next = 0; next < code.size();) {
    const Instruction& instruction = code[next++];
    switch (instruction.op) {
      case Op::kConstant:
        stack[size++] = &expression.constants[instruction.a];
        break;
      case Op::kVariable:
        // A nullptr operand means there is no such variable, which the evaluator raises on.
        if (operands[instruction.a] == nullptr) return std::nullopt;
        stack[size++] = operands[instruction.a];
        break;
      case Op::kNot:
        if (!stack[size - 1]->is_logical()) return std::nullopt;
        stack[size - 1] = QuietLogical(!stack[size - 1]->logical());
        break;
      // This is a short-circuit step. For .AND. a false left side decides the result, and for .OR.
      // a true one does: it stays on the stack and control jumps to instruction.a, past the right
      // side. Otherwise the left side is popped and the right side's value becomes the result. For
      // AGE > 50 .AND. NAME == 1 with AGE 42, the false is kept and the bad comparison never runs.
      case Op::kAndLeft:
      case Op::kOrLeft: {
        const Value& left = *stack[size - 1];
        if (!left.is_logical()) return std::nullopt;
        if (left.logical() != (instruction.op == Op::kAndLeft)) {
          next = instruction.a;
        } else {
          --size;
        }
        break;
      }
      case Op::kAndRight:
      case Op::kOrRight:
        if (!stack[size - 1]->is_logical()) return std::nullopt;
        break;
      // The right operand was pushed last, so it is popped before the left.
      default: {
        // A comparison: the operands that are not on the stack are named.
        const Value* right = instruction.right == Source::kStack
                                 ? stack[--size]
                                 : operand(instruction.right, instruction.b);
        const Value* left = instruction.left == Source::kStack
                                ? stack[--size]
                                : operand(instruction.left, instruction.a);
        if (left == nullptr || right == nullptr) return std::nullopt;
        const Value* result = QuietComparison(instruction.op, *left, *right);
        if (result == nullptr) return std::nullopt;
        stack[size++] = result;
        break;
      }
    }
  }
  // Only a single logical left on the stack is an answer. A condition such as NAME alone leaves a
  // text.
  if (size != 1 || !stack[0]->is_logical()) return std::nullopt;
  return stack[0]->logical();
}

}  // namespace rt
