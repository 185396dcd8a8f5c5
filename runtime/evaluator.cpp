#include "runtime/evaluator.h"

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/parser.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace rt {
namespace {

// Heterogeneous lookup: the cache is searched with the caller's string_view
// without building a std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct Cache {
  std::unordered_map<std::string, std::shared_ptr<Expression>, TextHash, std::equal_to<>> by_text;
  size_t text_bytes = 0;  // the parsed form grows with the text, so this bounds memory
  uint64_t parses = 0;
};

Cache& Expressions() {
  static Cache cache;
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

Expression* Lookup(std::string_view text) {
  Cache& cache = Expressions();
  const auto found = cache.by_text.find(text);
  if (found != cache.by_text.end()) return found->second.get();
  const bool full = cache.by_text.size() >= kMaxCachedExpressions ||
                    cache.text_bytes + text.size() > kMaxCachedTextBytes;
  if (full && evaluating == 0) {
    cache.by_text.clear();
    cache.text_bytes = 0;
  }
  ++cache.parses;
  cache.text_bytes += text.size();
  auto parsed = std::make_shared<Expression>(Parse(text));
  Expression* expression = parsed.get();
  cache.by_text.emplace(std::string(text), std::move(parsed));
  return expression;
}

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

class Evaluator {
 public:
  explicit Evaluator(Expression& expression) : e_(expression) {}

  Value Run() {
    if (!e_.valid) {
      return RaiseError(BaseError(kGenSyntax, kSubSyntax, "Syntax error", e_.text,
                                  {Value(e_.text), Value(e_.problem)}));
    }
    return Eval(e_.root);
  }

 private:
  Value Eval(uint32_t index) {
    const Node& node = e_.nodes[index];
    switch (node.op) {
      case Op::kConstant:
        return e_.constants[node.index];
      case Op::kVariable:
        return NamedVariable(node.index);
      case Op::kCall:
        return Call(e_.calls[node.index]);
      case Op::kIndex:
        return Index(node);
      case Op::kNegate: {
        const Value operand = Eval(node.left);
        if (operand.is_number()) return -operand.number();
        return RaiseError(
            BaseError(kGenArgument, kSubArgumentType, "Argument error", "-", {operand}));
      }
      case Op::kNot: {
        const Value operand = Eval(node.left);
        if (operand.is_logical()) return !operand.logical();
        return RaiseError(
            BaseError(kGenArgument, kSubArgumentType, "Argument error", ".NOT.", {operand}));
      }
      case Op::kAnd:
      case Op::kOr:
        return Logic(node);
      default: {
        // Constants and existing variables are compared where they are:
        // reading them runs no code, so nothing can change them meanwhile.
        if (const Value* left = Peek(node.left)) {
          if (const Value* right = Peek(node.right)) return Binary(node.op, *left, *right);
        }
        return Binary(node.op, Eval(node.left), Eval(node.right));
      }
    }
  }

  // The value of a constant, or of a variable that exists; else nullptr.
  const Value* Peek(uint32_t index) {
    const Node& node = e_.nodes[index];
    if (node.op == Op::kConstant) return &e_.constants[node.index];
    if (node.op != Op::kVariable) return nullptr;
    Value*& variable = KeptVariable(node.index);
    if (variable == nullptr) variable = FindVariable(e_.names[node.index]);
    return variable;
  }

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

  Value Call(CallSite& call) {
    if (call.version != ProcedureTableVersion()) {
      call.procedure = FindProcedure(call.name);
      call.version = ProcedureTableVersion();
    }
    if (call.procedure == nullptr) {
      return RaiseError(BaseError(kGenNoFunction, kSubUndefinedFunction, "Undefined function",
                                  call.name, {Value(call.name)}));
    }
    if (call.constant_args) return call.procedure(Args(call.fixed_args));
    constexpr size_t kInline = 8;
    const size_t count = call.args.size();
    if (count <= kInline) {
      std::array<Value, kInline> args;
      for (size_t i = 0; i < count; ++i) args[i] = Eval(call.args[i]);
      return call.procedure(Args(args.data(), count));
    }
    std::vector<Value> args;
    args.reserve(count);
    for (uint32_t arg : call.args) args.push_back(Eval(arg));
    return call.procedure(Args(args));
  }

  Value Index(const Node& node) {
    Value value = Eval(node.left);
    for (uint32_t i = 0; i < node.count; ++i) {
      const Value position = Eval(e_.lists[node.first + i]);
      if (!position.is_number()) {
        value = RaiseError(BaseError(kGenArgument, kSubArgumentType, "Argument error",
                                     "array access", {value, position}));
        continue;
      }
      const Value element = value.At(ToIndex(position.number()));
      value = element;
    }
    return value;
  }

  Value Logic(const Node& node) {
    const bool is_and = node.op == Op::kAnd;
    const char* operation = is_and ? ".AND." : ".OR.";
    const Value left = Eval(node.left);
    if (!left.is_logical()) return ArgumentError(operation, left, Value());
    if (left.logical() != is_and) return left;  // decided without the right side
    const Value right = Eval(node.right);
    if (!right.is_logical()) return ArgumentError(operation, left, right);
    return right;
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
};

}  // namespace

Value Evaluate(std::string_view text) {
  Expression* expression = Lookup(text);
  return Evaluate(*expression);
}

std::shared_ptr<Expression> Compile(std::string_view text) {
  Lookup(text);
  return Expressions().by_text.find(text)->second;
}

Value Evaluate(Expression& expression) {
  if (evaluating >= kMaxEvaluationNesting) {
    return RaiseError(BaseError(kGenLimit, kSubNestedTooDeeply, "Evaluation nested too deeply",
                                expression.text, {Value(expression.text)}));
  }
  Running running;
  return Evaluator(expression).Run();
}

uint64_t ParseCount() { return Expressions().parses; }

void ClearExpressionCache() {
  if (evaluating != 0) return;
  Expressions().by_text.clear();
  Expressions().text_bytes = 0;
}

}  // namespace rt
