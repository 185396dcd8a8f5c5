/*
 * Implements the operators that never raise. AddDays and TextMinus compute the date and text
 * results. QuietComparison answers with one of the two shared logical values, or nullptr.
 * QuietArithmetic writes *result, or returns false and leaves *result untouched. Where the
 * evaluator would raise, nothing here raises; nullptr or false says so instead.
 */
#include "runtime/quiet_operators.h"

#include <cmath>
#include <string>

#include "runtime/compare.h"

namespace rt {
namespace {

// The last day the calendar functions handle: 31 December 9999.
constexpr double kLastDayNumber = 5373484;

}  // namespace

Date AddDays(Date date, double days) {
  if (date.empty()) return date;
  // The sum is taken in double so that a huge day count cannot overflow int32 before the range
  // check; days are truncated first, so day 10 plus 2.9 gives 12 and plus -2.9 gives 8.
  const double day = static_cast<double>(date.day_number()) + std::trunc(days);
  // Written as a negation so that NaN days, which fail every comparison, also give the empty date.
  if (!(day >= 1 && day <= kLastDayNumber)) return Date();
  return Date::FromDayNumber(static_cast<int32_t>(day));
}

std::string TextMinus(const std::string& a, const std::string& b) {
  // When a is all blanks or empty, npos + 1 wraps to 0. For example, "ab  " minus "c" keeps 2
  // bytes and gives "abc  ", always a.size() + b.size() bytes long.
  const size_t kept = a.find_last_not_of(' ') + 1;  // 0 when all blanks
  return a.substr(0, kept) + b + std::string(a.size() - kept, ' ');
}

const Value* QuietComparison(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::kEqual:
    case Op::kExactEqual:
    case Op::kNotEqual: {
      // Two different types compare only when one of them is empty; ValuesEqual then decides.
      if (a.type() != b.type() && !a.is_empty() && !b.is_empty()) return nullptr;
      const bool equal =
          ValuesEqual(a, b, op == Op::kExactEqual ? Equality::kExact : Equality::kPrefix);
      return QuietLogical(op == Op::kNotEqual ? !equal : equal);
    }
    case Op::kContains:
      if (!a.is_text() || !b.is_text()) return nullptr;
      // True when a occurs in b, so 'a' $ 'abc' is true; an empty a is found at 0 and is always
      // contained.
      return QuietLogical(b.text().find(a.text()) != std::string::npos);
    default: {
      int order = 0;
      // OrderValues reports types it cannot order, and order carries the sign of a against b.
      if (!OrderValues(a, b, &order)) return nullptr;
      switch (op) {
        case Op::kLess:
          return QuietLogical(order < 0);
        case Op::kLessEqual:
          return QuietLogical(order <= 0);
        case Op::kGreater:
          return QuietLogical(order > 0);
        // Reached for >= and for any other op that falls through to ordering.
        default:
          return QuietLogical(order >= 0);
      }
    }
  }
}

bool QuietArithmetic(Op op, const Value& a, const Value& b, Value* result) {
  const bool numbers = a.is_number() && b.is_number();
  switch (op) {
    // Numbers add and texts join; a date plus a number adds days in either order; any other mix
    // returns false.
    case Op::kAdd:
      if (numbers)
        *result = a.number() + b.number();
      else if (a.is_text() && b.is_text())
        *result = a.text() + b.text();
      else if (a.is_date() && b.is_number())
        *result = AddDays(a.date(), b.number());
      else if (a.is_number() && b.is_date())
        *result = AddDays(b.date(), a.number());
      else
        return false;
      return true;
    // A date minus a date gives the difference of their day numbers as a number, e.g. day 12 minus
    // day 10 is 2. A number minus a date is refused.
    case Op::kSubtract:
      if (numbers)
        *result = a.number() - b.number();
      else if (a.is_text() && b.is_text())
        *result = TextMinus(a.text(), b.text());
      else if (a.is_date() && b.is_number())
        *result = AddDays(a.date(), -b.number());
      else if (a.is_date() && b.is_date())
        *result = static_cast<double>(a.date().day_number() - b.date().day_number());
      else
        return false;
      return true;
    case Op::kMultiply:
      if (!numbers) return false;
      *result = a.number() * b.number();
      return true;
    case Op::kDivide:
    case Op::kModulus:
      // A zero divisor is refused for both / and %; fmod keeps the sign of a, so -7 % 3 is -1.
      if (!numbers || b.number() == 0) return false;
      *result = op == Op::kDivide ? a.number() / b.number() : std::fmod(a.number(), b.number());
      return true;
    // Every op not handled above is computed as a power.
    default:  // kPower
      if (!numbers) return false;
      *result = std::pow(a.number(), b.number());
      return true;
  }
}

}  // namespace rt
