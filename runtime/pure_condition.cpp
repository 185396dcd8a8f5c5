/*
 * Evaluates side-effect-free conditions, including arithmetic, element reads and calls of the run
 * time's quiet functions, over operands read in place. The constructor binds each call site to a
 * quiet form found through the procedure table and works out calls with constant arguments once.
 * Only if all of that succeeds is the condition pure. Holds then walks the instructions with
 * stack_, where each slot's pointer aims either at a value read in place or at the slot's own
 * made_ value. The answers of arithmetic and calls are built in that per-slot storage, which is
 * reused from record to record.
 */
#include "runtime/pure_condition.h"

#include <cmath>
#include <string>
#include <utility>

#include "runtime/evaluator.h"
#include "runtime/quiet_operators.h"

namespace rt {
namespace {

// Counts every Op declared from kAdd through kPower as arithmetic.
bool IsArithmetic(Op op) { return op >= Op::kAdd && op <= Op::kPower; }

// A binary operator over two numbers, as Arithmetic and Compared apply it
// to them: a number in *number, or a logical in *logical. False where the
// evaluator raises (a zero divisor, $).
bool OnNumbers(Op op, double a, double b, double* number, const Value** logical) {
  switch (op) {
    case Op::kAdd:
      *number = a + b;
      return true;
    case Op::kSubtract:
      *number = a - b;
      return true;
    case Op::kMultiply:
      *number = a * b;
      return true;
    case Op::kDivide:
    case Op::kModulus:
      if (b == 0) return false;
      *number = op == Op::kDivide ? a / b : std::fmod(a, b);
      return true;
    case Op::kPower:
      *number = std::pow(a, b);
      return true;
    case Op::kEqual:
    case Op::kExactEqual:
      *logical = QuietLogical(a == b);
      return true;
    case Op::kNotEqual:
      *logical = QuietLogical(!(a == b));
      return true;
    case Op::kLess:
      *logical = QuietLogical(a < b);
      return true;
    case Op::kLessEqual:
      *logical = QuietLogical(!(a > b));  // NaN orders as equal
      return true;
    case Op::kGreater:
      *logical = QuietLogical(a > b);
      return true;
    case Op::kGreaterEqual:
      *logical = QuietLogical(!(a < b));
      return true;
    default:  // kContains
      return false;
  }
}

}  // namespace

PureCondition::PureCondition(const Expression& expression)
    : expression_(expression),
      functions_(expression.calls.size(), nullptr),
      constant_calls_(expression.calls.size()),
      stack_(expression.stack_size + 1, nullptr),
      made_(expression.stack_size + 1) {
  if (!expression.valid) return;
  for (size_t i = 0; i < expression.calls.size(); ++i) {
    const CallSite& call = expression.calls[i];
    // QuietFormOf gives nullptr for any procedure that is not one of the run time's functions,
    // such as a program's own LEFT registered first. The binding then stops and pure_ stays false.
    functions_[i] = QuietFormOf(FindProcedure(call.name));
    if (functions_[i] == nullptr) return;
    if (!call.constant_args) continue;
    std::vector<const Value*> args;
    for (const Value& arg : call.fixed_args) args.push_back(&arg);
    // A constant-argument call is answered here once, into constant_calls_. One that declines,
    // such as LEFT(1, 2), makes the condition impure.
    if (!functions_[i](args.data(), call.arg_count, &constant_calls_[i])) return;
  }
  pure_ = true;
}

std::optional<bool> PureCondition::Holds(const Value* const* operands) {
  // The evaluator would raise its nesting-limit error here.
  if (AtEvaluationLimit()) return std::nullopt;
  const Expression& e = expression_;
  auto operand = [&](Source source, uint32_t index) {
    return source == Source::kConstant ? &e.constants[index] : operands[index];
  };
  uint32_t size = 0;
  const std::vector<Instruction>& code = e.code;
  for (size_t next = 0; next < code.size();) {
    const Instruction& instruction = code[next++];
    switch (instruction.op) {
      case Op::kConstant:
        stack_[size++] = &e.constants[instruction.a];
        break;
      case Op::kVariable:
        if (operands[instruction.a] == nullptr) return std::nullopt;
        stack_[size++] = operands[instruction.a];
        break;
      case Op::kCallee:  // bound: the procedure is there
        break;
      case Op::kCall: {
        const uint32_t count = e.calls[instruction.a].arg_count;
        // The call's arguments are the top count slots, so size drops to the first argument's
        // slot, where the answer goes.
        size -= count;
        // The answer goes into its slot, unless the first argument is there.
        const bool in_place = stack_[size] != &made_[size];
        // When the first argument is this slot's own made value, as UPPER's answer is in
        // LEFT(UPPER(NAME), 2), writing there would overwrite it while the function still reads
        // it. So the answer goes through scratch_.
        Value* result = in_place ? &made_[size] : &scratch_;
        if (!functions_[instruction.a](&stack_[size], count, result)) return std::nullopt;
        if (!in_place) made_[size] = scratch_;
        stack_[size] = &made_[size];
        ++size;
        break;
      }
      case Op::kCallConstant:
        // Pushes the answer the constructor worked out.
        stack_[size++] = &constant_calls_[instruction.a];
        break;
      case Op::kIndex: {
        const Value& position = *stack_[--size];
        const Value::ArrayData* elements = stack_[size - 1]->ElementsIfArray();
        if (!position.is_number() || elements == nullptr) return std::nullopt;
        const size_t index = ToIndex(position.number());
        // Positions count from 1, so LIST[0], and LIST[4] over three elements, answer nothing.
        if (index == 0 || index > elements->size()) return std::nullopt;
        // An element of an array this pass made is kept before the array goes.
        if (stack_[size - 1] == &made_[size - 1]) {
          Value element = (*elements)[index - 1];
          made_[size - 1] = std::move(element);
        } else {
          // An element of an array read in place is itself read in place, as in LIST[2][2].
          stack_[size - 1] = &(*elements)[index - 1];
        }
        break;
      }
      case Op::kNegate: {
        const Value& top = *stack_[size - 1];
        if (!top.is_number()) return std::nullopt;
        // -AGE writes the negated number into the slot's made value and points the slot there,
        // leaving AGE's own value untouched.
        SetNumber(size - 1, -top.number());
        break;
      }
      case Op::kNot:
        if (!stack_[size - 1]->is_logical()) return std::nullopt;
        stack_[size - 1] = QuietLogical(!stack_[size - 1]->logical());
        break;
      case Op::kAndLeft:
      case Op::kOrLeft: {
        const Value& left = *stack_[size - 1];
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
        if (!stack_[size - 1]->is_logical()) return std::nullopt;
        break;
      default: {
        // A binary operator: the operands that are not on the stack are named.
        const Value* right = instruction.right == Source::kStack
                                 ? stack_[--size]
                                 : operand(instruction.right, instruction.b);
        const Value* left = instruction.left == Source::kStack
                                ? stack_[--size]
                                : operand(instruction.left, instruction.a);
        if (left == nullptr || right == nullptr) return std::nullopt;
        // Two numbers go straight through OnNumbers, without QuietArithmetic or QuietComparison.
        if (left->is_number() && right->is_number()) {
          double number = 0;
          const Value* logical = nullptr;
          if (!OnNumbers(instruction.op, left->number(), right->number(), &number, &logical)) {
            return std::nullopt;
          }
          if (logical != nullptr) {
            stack_[size++] = logical;
          } else {
            SetNumber(size++, number);
          }
        } else if (instruction.op == Op::kExactEqual && left->is_text() && right->is_text()) {
          // Exact equality of two texts compares the whole texts directly.
          stack_[size++] = QuietLogical(left->text() == right->text());
        } else if (IsArithmetic(instruction.op)) {
          Value result;
          if (!QuietArithmetic(instruction.op, *left, *right, &result)) return std::nullopt;
          *Made(size++) = std::move(result);
        } else {
          const Value* result = QuietComparison(instruction.op, *left, *right);
          if (result == nullptr) return std::nullopt;
          stack_[size++] = result;
        }
        break;
      }
    }
  }
  // Only a single logical left on the stack is an answer; AGE + 1 leaves a number.
  if (size != 1 || !stack_[0]->is_logical()) return std::nullopt;
  return stack_[0]->logical();
}

}  // namespace rt
