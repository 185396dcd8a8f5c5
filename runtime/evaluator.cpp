#include "runtime/evaluator.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/expression_cache.h"
#include "runtime/procedures.h"
#include "runtime/quiet_operators.h"
#include "runtime/value_stack.h"
#include "runtime/variables.h"

namespace rt {
namespace {

// Evaluations running, one within another; the cache is only cleared when
// none runs, so no running evaluation loses its expression.
int evaluating = 0;

class Running {
 public:
  Running() { ++evaluating; }
  ~Running() { --evaluating; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

Value ArgumentError(const char* operation, const Value& left, const Value& right) {
  return RaiseArgumentError(operation, {left, right});
}

// Out of line, so that the common case of Find saves no registers for it.
[[gnu::noinline]] void LookUpAgain(CallSite& call) {
  call.procedure = FindProcedure(call.name);
  call.version = ProcedureTableVersion();
}

// Finds the procedure a call site names, looking again only when the table
// has changed since the last lookup.
inline bool Find(CallSite& call) {
  if (call.version != ProcedureTableVersion()) [[unlikely]]
    LookUpAgain(call);
  return call.procedure != nullptr;
}

[[gnu::noinline]] Value NoFunction(const CallSite& call) {
  return RaiseError(BaseError(kGenNoFunction, kSubUndefinedFunction, "Undefined function",
                              call.name, {Value(call.name)}));
}

// Inlined into both of its callers: the common call text is this one call.
[[gnu::always_inline]] inline Value CallConstant(CallSite& call) {
  if (!Find(call)) return NoFunction(call);
  return call.procedure(Args(call.fixed_args.data(), call.arg_count));
}

class Evaluator {
 public:
  explicit Evaluator(Expression& expression) : e_(expression), stack_(expression.stack_size) {}

  Value Run() {
    const std::vector<Instruction>& code = e_.code;
    for (size_t next = 0; next < code.size();) {
      const Instruction& instruction = code[next++];
      switch (instruction.op) {
        case Op::kConstant:
          stack_.Push(e_.constants[instruction.a]);
          break;
        case Op::kVariable:
          stack_.Push(NamedVariable(instruction.a));
          break;
        case Op::kCallee: {
          CallSite& call = e_.calls[instruction.a];
          if (!Find(call)) {
            stack_.PushMade([&] { return NoFunction(call); });
            next = instruction.b;
          }
          break;
        }
        case Op::kCall:
          Call(e_.calls[instruction.a]);
          break;
        case Op::kCallConstant:
          stack_.PushMade([&] { return CallConstant(e_.calls[instruction.a]); });
          break;
        case Op::kIndex:
          stack_.Replace(2, [&] { return Index(stack_.Top(1), stack_.Top()); });
          break;
        case Op::kNegate:
          stack_.Replace(1, [&] { return Negate(stack_.Top()); });
          break;
        case Op::kNot:
          stack_.Replace(1, [&] { return Not(stack_.Top()); });
          break;
        case Op::kAndLeft:
        case Op::kOrLeft:
          if (Decided(instruction.op == Op::kAndLeft)) {
            next = instruction.a;
          } else {
            stack_.Drop(1);
          }
          break;
        case Op::kAndRight:
        case Op::kOrRight:
          RightSide(instruction.op == Op::kAndRight);
          break;
        default:
          BinaryOperator(instruction);
          break;
      }
    }
    return stack_.Pop();
  }

 private:
  // The slot of the variable that name `name` found, good while no variable
  // is created or released.
  Value*& KeptVariable(uint32_t name) {
    if (e_.variables_version != VariablesVersion()) {
      e_.variables.assign(e_.names.size(), nullptr);
      e_.variables_version = VariablesVersion();
    }
    return e_.variables[name];
  }

  const Value& NamedVariable(uint32_t name) {
    Value*& variable = KeptVariable(name);
    if (variable == nullptr) {
      variable = FindVariable(e_.names[name]);
      if (variable == nullptr) return UndefinedVariable(name);
    }
    return *variable;
  }

  // After the undefined-variable error, the hook's answer: reading goes on
  // with it.
  [[gnu::cold]] const Value& UndefinedVariable(uint32_t name) {
    static Value answer;
    answer = RaiseUndefinedVariable(e_.names[name]);
    return answer;
  }

  // The value of a constant, or of a variable that exists; else nullptr.
  const Value* Peek(Source source, uint32_t index) {
    if (source == Source::kConstant) return &e_.constants[index];
    Value*& variable = KeptVariable(index);
    if (variable == nullptr) variable = FindVariable(e_.names[index]);
    return variable;
  }

  const Value& Load(Source source, uint32_t index) {
    return source == Source::kConstant ? e_.constants[index] : NamedVariable(index);
  }

  // The arguments are on the stack, above them nothing. The procedure is
  // looked up again when the table changed while they were evaluated.
  void Call(CallSite& call) {
    stack_.Replace(call.arg_count, [&] {
      return Find(call) ? call.procedure(stack_.Arguments(call.arg_count)) : NoFunction(call);
    });
  }

  static Value Index(const Value& value, const Value& position) {
    if (!position.is_number()) {
      return RaiseArgumentError("array access", {value, position});
    }
    return value.At(ToIndex(position.number()));
  }

  static Value Negate(const Value& operand) {
    if (operand.is_number()) return -operand.number();
    return RaiseArgumentError("-", {operand});
  }

  static Value Not(const Value& operand) {
    if (operand.is_logical()) return !operand.logical();
    return RaiseArgumentError(".NOT.", {operand});
  }

  // The left side of .AND. (`is_and`) or .OR. on top: true when it decides
  // alone, with the result on top (the side itself, or the hook's answer to
  // a side that is not logical).
  bool Decided(bool is_and) {
    const Value& left = stack_.Top();
    if (left.is_logical()) return left.logical() != is_and;
    stack_.Replace(1, [&] { return ArgumentError(is_and ? ".AND." : ".OR.", left, Value()); });
    return true;
  }

  // The right side on top, after a left side that did not decide: so it
  // was `is_and` itself.
  void RightSide(bool is_and) {
    const Value& right = stack_.Top();
    if (right.is_logical()) return;
    stack_.Replace(1,
                   [&] { return ArgumentError(is_and ? ".AND." : ".OR.", Value(is_and), right); });
  }

  // Constants and existing variables are read where they are: reading them
  // runs no code, so nothing can change them meanwhile.
  void BinaryOperator(const Instruction& instruction) {
    const Op op = instruction.op;
    if (instruction.right != Source::kStack) {
      if (instruction.left == Source::kStack) {
        if (const Value* right = Peek(instruction.right, instruction.b)) {
          stack_.Replace(1, [&] { return Binary(op, stack_.Top(), *right); });
          return;
        }
      } else if (const Value* left = Peek(instruction.left, instruction.a)) {
        if (const Value* right = Peek(instruction.right, instruction.b)) {
          stack_.PushMade([&] { return Binary(op, *left, *right); });
          return;
        }
      }
      // A variable that does not exist: reading it raises the error.
      if (instruction.left != Source::kStack) stack_.Push(Load(instruction.left, instruction.a));
      stack_.Push(Load(instruction.right, instruction.b));
    }
    stack_.Replace(2, [&] { return Binary(op, stack_.Top(1), stack_.Top()); });
  }

  static Value Binary(Op op, const Value& a, const Value& b) {
    switch (op) {
      case Op::kAdd:
        return Add(a, b);
      case Op::kSubtract:
        if (a.is_number() && b.is_number()) return a.number() - b.number();
        if (a.is_text() && b.is_text()) return TextMinus(a.text(), b.text());
        if (a.is_date() && b.is_number()) return AddDays(a.date(), -b.number());
        if (a.is_date() && b.is_date()) {
          return static_cast<double>(a.date().day_number() - b.date().day_number());
        }
        return ArgumentError("-", a, b);
      case Op::kMultiply:
        if (a.is_number() && b.is_number()) return a.number() * b.number();
        return ArgumentError("*", a, b);
      case Op::kDivide:
      case Op::kModulus:
        return Divide(op, a, b);
      case Op::kPower:
        if (a.is_number() && b.is_number()) return std::pow(a.number(), b.number());
        return ArgumentError("**", a, b);
      case Op::kEqual:
        return ValuesEqual(a, b, Equality::kPrefix);
      case Op::kExactEqual:
        return ValuesEqual(a, b, Equality::kExact);
      case Op::kNotEqual:
        return !ValuesEqual(a, b, Equality::kPrefix);
      case Op::kContains:
        if (a.is_text() && b.is_text()) return b.text().find(a.text()) != std::string::npos;
        return ArgumentError("$", a, b);
      default:
        return Compare(op, a, b);
    }
  }

  static Value Divide(Op op, const Value& a, const Value& b) {
    const bool divide = op == Op::kDivide;
    const char* operation = divide ? "/" : "%";
    if (!a.is_number() || !b.is_number()) return ArgumentError(operation, a, b);
    if (b.number() == 0) {
      return RaiseError(BaseError(kGenZeroDivide, divide ? kSubDivideByZero : kSubModulusByZero,
                                  "Zero divisor", operation, {a, b}));
    }
    return divide ? a.number() / b.number() : std::fmod(a.number(), b.number());
  }

  static Value Compare(Op op, const Value& a, const Value& b) {
    const char* operation = op == Op::kLess        ? "<"
                            : op == Op::kLessEqual ? "<="
                            : op == Op::kGreater   ? ">"
                                                   : ">=";
    int order = 0;
    if (!OrderValues(a, b, &order)) return ArgumentError(operation, a, b);
    switch (op) {
      case Op::kLess:
        return order < 0;
      case Op::kLessEqual:
        return order <= 0;
      case Op::kGreater:
        return order > 0;
      default:
        return order >= 0;
    }
  }

  Expression& e_;
  ValueStack stack_;
};

// Kept out of Evaluate, so that the common call pays for none of them.
[[gnu::noinline]] Value NestedTooDeeply(const Expression& expression) {
  return RaiseError(BaseError(kGenLimit, kSubNestedTooDeeply, "Evaluation nested too deeply",
                              expression.text, {Value(expression.text)}));
}

[[gnu::noinline]] Value Run(Expression& expression) {
  if (!expression.valid) {
    return RaiseError(BaseError(kGenSyntax, kSubSyntax, "Syntax error", expression.text,
                                {Value(expression.text), Value(expression.problem)}));
  }
  return Evaluator(expression).Run();
}

// Evaluate(expression), inlined into the evaluation of a cached text too:
// the common call text is one call, which costs little more than the call.
[[gnu::always_inline]] inline Value EvaluateParsed(Expression& expression) {
  if (evaluating >= kMaxEvaluationNesting) return NestedTooDeeply(expression);
  Running running;
  // A call with constant arguments, the most common text, needs no stack.
  if (expression.only_call >= 0) return CallConstant(expression.calls[expression.only_call]);
  return Run(expression);
}

// A text the cache does not hold: parsed now.
[[gnu::noinline]] Value EvaluateUnseen(std::string_view text) {
  return Evaluate(*CachedExpression(text, /*may_clear=*/evaluating == 0));
}

}  // namespace

Value Add(const Value& left, const Value& right) {
  if (left.is_number() && right.is_number()) return left.number() + right.number();
  if (left.is_text() && right.is_text()) return left.text() + right.text();
  if (left.is_date() && right.is_number()) return AddDays(left.date(), right.number());
  if (left.is_number() && right.is_date()) return AddDays(right.date(), left.number());
  return ArgumentError("+", left, right);
}

Value Evaluate(std::string_view text) {
  if (Expression* cached = FindCachedExpression(text)) return EvaluateParsed(*cached);
  return EvaluateUnseen(text);
}

std::shared_ptr<Expression> Compile(std::string_view text) {
  return CachedExpression(text, /*may_clear=*/evaluating == 0);
}

Value Evaluate(Expression& expression) { return EvaluateParsed(expression); }

bool AtEvaluationLimit() { return evaluating >= kMaxEvaluationNesting; }

bool EvaluationRunning() { return evaluating != 0; }

uint64_t ParseCount() { return CachedExpressionParses(); }

void ClearExpressionCache() {
  if (evaluating == 0) ClearCachedExpressions();
}

}  // namespace rt
