#include "runtime/evaluator.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/expression_cache.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace rt {
namespace {

ExpressionCache& Expressions() {
  static ExpressionCache cache;
  return cache;
}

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
  return RaiseError(
      BaseError(kGenArgument, kSubArgumentType, "Argument error", operation, {left, right}));
}

// Orders two values of one type: negative, 0 or positive. Texts compare by
// their bytes, a left text that begins with the right one counting as equal.
bool Order(const Value& left, const Value& right, int* order) {
  if (left.type() != right.type()) return false;
  switch (left.type()) {
    case Type::kText: {
      const std::string& a = left.text();
      const std::string& b = right.text();
      *order = TextEquals(a, b, Equality::kPrefix) ? 0 : a.compare(b);
      return true;
    }
    case Type::kNumber: {
      const double a = left.number();
      const double b = right.number();
      *order = a < b ? -1 : (a > b ? 1 : 0);
      return true;
    }
    case Type::kDate: {
      const Date a = left.date();
      const Date b = right.date();
      *order = a < b ? -1 : (a > b ? 1 : 0);
      return true;
    }
    case Type::kLogical:
      *order = static_cast<int>(left.logical()) - static_cast<int>(right.logical());
      return true;
    default:
      return false;
  }
}

// The last day the calendar functions handle: 31 December 9999.
constexpr double kLastDayNumber = 5373484;

// Date plus days; the empty date stays empty, and a day outside the
// calendar gives the empty date.
Date AddDays(Date date, double days) {
  if (date.empty()) return date;
  const double day = static_cast<double>(date.day_number()) + std::trunc(days);
  if (!(day >= 1 && day <= kLastDayNumber)) return Date();
  return Date::FromDayNumber(static_cast<int32_t>(day));
}

// Finds the procedure a call site names, looking again only when the table
// has changed since the last lookup.
bool Find(CallSite& call) {
  if (call.version != ProcedureTableVersion()) {
    call.procedure = FindProcedure(call.name);
    call.version = ProcedureTableVersion();
  }
  return call.procedure != nullptr;
}

Value NoFunction(const CallSite& call) {
  return RaiseError(BaseError(kGenNoFunction, kSubUndefinedFunction, "Undefined function",
                              call.name, {Value(call.name)}));
}

Value CallConstant(CallSite& call) {
  if (!Find(call)) return NoFunction(call);
  return call.procedure(Args(call.fixed_args.data(), call.fixed_args.size()));
}

// The values of one evaluation. Its size is fixed before the first push, so
// the arguments handed to a procedure stay where they are while it runs,
// whatever it evaluates meanwhile.
class Stack {
 public:
  explicit Stack(uint32_t size) {
    if (size > kInline) {
      heap_ = std::make_unique<Value[]>(size);
      values_ = heap_.get();
    }
  }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  void Push(const Value& value) { values_[size_++] = value; }
  void Push(Value&& value) { values_[size_++] = std::move(value); }
  Value Pop() { return std::move(values_[--size_]); }
  Value& Top() { return values_[size_ - 1]; }
  // The top `count` values, the first of them lowest.
  Args Top(uint32_t count) const { return Args(values_ + size_ - count, count); }
  void Drop(uint32_t count) {
    for (; count > 0; --count) values_[--size_] = Value();
  }

 private:
  static constexpr uint32_t kInline = 8;
  std::array<Value, kInline> inline_;
  std::unique_ptr<Value[]> heap_;
  Value* values_ = inline_.data();
  uint32_t size_ = 0;
};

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
            stack_.Push(NoFunction(call));
            next = instruction.b;
          }
          break;
        }
        case Op::kCall:
          Call(e_.calls[instruction.a]);
          break;
        case Op::kCallConstant:
          stack_.Push(CallConstant(e_.calls[instruction.a]));
          break;
        case Op::kIndex:
          Index();
          break;
        case Op::kNegate: {
          Value& operand = stack_.Top();
          operand = operand.is_number() ? Value(-operand.number())
                                        : RaiseError(BaseError(kGenArgument, kSubArgumentType,
                                                               "Argument error", "-", {operand}));
          break;
        }
        case Op::kNot: {
          Value& operand = stack_.Top();
          operand = operand.is_logical()
                        ? Value(!operand.logical())
                        : RaiseError(BaseError(kGenArgument, kSubArgumentType, "Argument error",
                                               ".NOT.", {operand}));
          break;
        }
        case Op::kAndLeft:
        case Op::kOrLeft:
          if (Decided(instruction.op == Op::kAndLeft)) next = instruction.a;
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
      if (variable == nullptr) return Variable(e_.names[name]);  // raises
    }
    return *variable;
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
    Value result = Find(call) ? call.procedure(stack_.Top(call.arg_count)) : NoFunction(call);
    stack_.Drop(call.arg_count);
    stack_.Push(std::move(result));
  }

  // The position on top, the value it indexes below it.
  void Index() {
    const Value position = stack_.Pop();
    Value& value = stack_.Top();
    if (!position.is_number()) {
      value = RaiseError(BaseError(kGenArgument, kSubArgumentType, "Argument error", "array access",
                                   {value, position}));
      return;
    }
    const Value element = value.At(ToIndex(position.number()));
    value = element;
  }

  // The left side of .AND. (`is_and`) or .OR. on top: true when it decides
  // alone, with the result on top (the side itself, or the hook's answer to
  // a side that is not logical).
  bool Decided(bool is_and) {
    Value& left = stack_.Top();
    if (!left.is_logical()) {
      left = ArgumentError(is_and ? ".AND." : ".OR.", left, Value());
      return true;
    }
    return left.logical() != is_and;
  }

  // The right side on top of the left one, which did not decide.
  void RightSide(bool is_and) {
    const Value right = stack_.Pop();
    Value& left = stack_.Top();
    left = right.is_logical() ? right : ArgumentError(is_and ? ".AND." : ".OR.", left, right);
  }

  void BinaryOperator(const Instruction& instruction) {
    if (instruction.left != Source::kStack) {
      // Constants and existing variables are compared where they are:
      // reading them runs no code, so nothing can change them meanwhile.
      if (const Value* left = Peek(instruction.left, instruction.a)) {
        if (const Value* right = Peek(instruction.right, instruction.b)) {
          stack_.Push(Binary(instruction.op, *left, *right));
          return;
        }
      }
      stack_.Push(Load(instruction.left, instruction.a));
      stack_.Push(Load(instruction.right, instruction.b));
    }
    const Value right = stack_.Pop();
    Value& left = stack_.Top();
    left = Binary(instruction.op, left, right);
  }

  static Value Binary(Op op, const Value& a, const Value& b) {
    switch (op) {
      case Op::kAdd:
        if (a.is_number() && b.is_number()) return a.number() + b.number();
        if (a.is_text() && b.is_text()) return a.text() + b.text();
        if (a.is_date() && b.is_number()) return AddDays(a.date(), b.number());
        if (a.is_number() && b.is_date()) return AddDays(b.date(), a.number());
        return ArgumentError("+", a, b);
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
    if (!Order(a, b, &order)) return ArgumentError(operation, a, b);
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

  // Text minus text: the left's trailing blanks move to the end of the result.
  static Value TextMinus(const std::string& a, const std::string& b) {
    const size_t kept = a.find_last_not_of(' ') + 1;  // 0 when all blanks
    return a.substr(0, kept) + b + std::string(a.size() - kept, ' ');
  }

  Expression& e_;
  Stack stack_;
};

}  // namespace

Value Evaluate(std::string_view text) {
  return Evaluate(Expressions().Find(text, /*may_clear=*/evaluating == 0));
}

std::shared_ptr<Expression> Compile(std::string_view text) {
  return Expressions().Shared(text, /*may_clear=*/evaluating == 0);
}

Value Evaluate(Expression& expression) {
  if (evaluating >= kMaxEvaluationNesting) {
    return RaiseError(BaseError(kGenLimit, kSubNestedTooDeeply, "Evaluation nested too deeply",
                                expression.text, {Value(expression.text)}));
  }
  Running running;
  if (!expression.valid) {
    return RaiseError(BaseError(kGenSyntax, kSubSyntax, "Syntax error", expression.text,
                                {Value(expression.text), Value(expression.problem)}));
  }
  // A call with constant arguments, the most common text, needs no stack.
  if (expression.code.size() == 1 && expression.code[0].op == Op::kCallConstant) {
    return CallConstant(expression.calls[expression.code[0].a]);
  }
  return Evaluator(expression).Run();
}

uint64_t ParseCount() { return Expressions().parses(); }

void ClearExpressionCache() {
  if (evaluating == 0) Expressions().Clear();
}

}  // namespace rt
