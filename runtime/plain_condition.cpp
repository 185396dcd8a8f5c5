#include "runtime/plain_condition.h"

#include <cstdint>
#include <string>

#include "runtime/compare.h"
#include "runtime/evaluator.h"

namespace rt {
namespace {

// The most values a plain condition's stack holds; longer conditions take
// the evaluator's way.
constexpr uint32_t kMaxStack = 16;

const Value kTrue(true);
const Value kFalse(false);

const Value* Logical(bool value) { return value ? &kTrue : &kFalse; }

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

// The comparison as the evaluator makes it, or nullptr where the evaluator
// raises the argument error: equality of two types neither of them empty,
// an order of two types or of arrays or code blocks, $ of anything but two
// texts.
const Value* Compared(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::kEqual:
    case Op::kExactEqual:
    case Op::kNotEqual: {
      if (a.type() != b.type() && !a.is_empty() && !b.is_empty()) return nullptr;
      const bool equal =
          ValuesEqual(a, b, op == Op::kExactEqual ? Equality::kExact : Equality::kPrefix);
      return Logical(op == Op::kNotEqual ? !equal : equal);
    }
    case Op::kContains:
      if (!a.is_text() || !b.is_text()) return nullptr;
      return Logical(b.text().find(a.text()) != std::string::npos);
    default: {
      int order = 0;
      if (!OrderValues(a, b, &order)) return nullptr;
      switch (op) {
        case Op::kLess:
          return Logical(order < 0);
        case Op::kLessEqual:
          return Logical(order <= 0);
        case Op::kGreater:
          return Logical(order > 0);
        default:
          return Logical(order >= 0);
      }
    }
  }
}

}  // namespace

bool IsPlainCondition(const Expression& expression) {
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
        if (operands[instruction.a] == nullptr) return std::nullopt;
        stack[size++] = operands[instruction.a];
        break;
      case Op::kNot:
        if (!stack[size - 1]->is_logical()) return std::nullopt;
        stack[size - 1] = Logical(!stack[size - 1]->logical());
        break;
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
      default: {
        // A comparison: the operands that are not on the stack are named.
        const Value* right = instruction.right == Source::kStack
                                 ? stack[--size]
                                 : operand(instruction.right, instruction.b);
        const Value* left = instruction.left == Source::kStack
                                ? stack[--size]
                                : operand(instruction.left, instruction.a);
        if (left == nullptr || right == nullptr) return std::nullopt;
        const Value* result = Compared(instruction.op, *left, *right);
        if (result == nullptr) return std::nullopt;
        stack[size++] = result;
        break;
      }
    }
  }
  if (size != 1 || !stack[0]->is_logical()) return std::nullopt;
  return stack[0]->logical();
}

}  // namespace rt
