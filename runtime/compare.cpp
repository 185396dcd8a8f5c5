/*
 * Implements equality, ordering and emptiness for Values, plus the trimming and upper-casing
 * helpers that lookups share. ValuesEqual hands mismatched non-empty types to the error hook.
 * OrderValues never raises and returns false when there is no order. Both compare texts through
 * TextEquals, so a prefix match also orders as equal.
 */
#include "runtime/compare.h"

#include "runtime/error.h"

namespace rt {

bool TextEquals(std::string_view left, std::string_view right, Equality equality) {
  if (equality == Equality::kExact) return left == right;
  // substr clips to the left side's length, so a right side longer than the left never matches and
  // an empty one always does. For example, "ABC" against "AB" compares "AB" with "AB".
  return left.substr(0, right.size()) == right;
}

bool ValuesEqual(const Value& left, const Value& right, Equality equality) {
  if (left.type() != right.type()) {
    // A mismatch that involves an empty value is plain inequality; only two non-empty types raise.
    if (left.is_empty() || right.is_empty()) return false;
    const Value answer = RaiseError(
        BaseError(kGenArgument, kSubCompareTypes, "Argument error", "==", {left, right}));
    // Only a logical answer from the hook counts; any other answer means not equal.
    return answer.is_logical() && answer.logical();
  }
  switch (left.type()) {
    case Type::kEmpty:
      return true;
    case Type::kText:
      return TextEquals(left.text(), right.text(), equality);
    case Type::kNumber:
      return left.number() == right.number();
    case Type::kDate:
      return left.date() == right.date();
    case Type::kLogical:
      return left.logical() == right.logical();
    case Type::kArray:
    case Type::kBlock:
      return left.SameReference(right);
  }
  return false;
}

bool OrderValues(const Value& left, const Value& right, int* order) {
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

std::string Trimmed(std::string_view text) { return std::string(platform::TrimmedView(text)); }

std::string TrimmedUpper(std::string_view text) {
  return platform::UpperCased(platform::TrimmedView(text));
}

bool IsBlank(std::string_view text) { return platform::WithoutLeadingSpace(text).empty(); }

bool IsEmpty(const Value& value) {
  switch (value.type()) {
    case Type::kEmpty:
      return true;
    case Type::kText:
      return IsBlank(value.text());
    case Type::kNumber:
      return value.number() == 0;
    case Type::kDate:
      return value.date().empty();
    case Type::kLogical:
      return !value.logical();
    case Type::kArray:
      return value.Len() == 0;
    case Type::kBlock:
      return false;
  }
  return false;
}

}  // namespace rt
