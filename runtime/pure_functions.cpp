/*
 * Defines text and number functions in a quiet form that returns false instead of raising and
 * writes its answer into *result. kFunctions pairs each one with its name. Called wraps a quiet
 * form as a Procedure that raises the argument error where the quiet form declines, and
 * RegisterRuntimeFunctions puts those wrappers in the procedure table. QuietFormOf maps a
 * registered procedure back to its quiet form by pointer, which is how a pure condition recognises
 * the calls it may run without raising.
 */
#include "runtime/pure_functions.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_rules.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace rt {
namespace {

// No text or array holds more; larger counts are cut to it, so that no
// count overflows.
constexpr double kMostBytes = 4294967295.0;

// A number as a count of bytes: the fraction cut off, NaN as 0.
double Whole(double number) {
  // Only NaN differs from itself.
  if (!(number == number)) return 0;
  // The number is clamped, then truncated: 2.9 gives 2, and -1e12 gives -4294967295.
  return std::trunc(std::fmax(-kMostBytes, std::fmin(kMostBytes, number)));
}

// *to := value. A text or number over one of its own type is copied in
// place: a condition's slots take one answer per record.
void Put(Value* to, const Value& value) { *to = value; }

bool TextAndCount(const Value* const* args, uint32_t count, std::string_view* text, double* n) {
  // Requires exactly two arguments, a text then a number.
  if (count != 2 || !args[0]->is_text() || !args[1]->is_number()) return false;
  *text = args[0]->text();
  *n = Whole(args[1]->number());
  return true;
}

bool Left(const Value* const* args, uint32_t count, Value* result) {
  std::string_view text;
  double n = 0;
  if (!TextAndCount(args, count, &text, &n)) return false;
  // A count below 1 gives empty text. substr shortens a larger count to the text, so LEFT('SMITH',
  // 9) is 'SMITH'.
  Put(result, n < 1 ? std::string_view() : text.substr(0, static_cast<size_t>(n)));
  return true;
}

bool Right(const Value* const* args, uint32_t count, Value* result) {
  std::string_view text;
  double n = 0;
  if (!TextAndCount(args, count, &text, &n)) return false;
  if (n < 1) {
    Put(result, std::string_view());
  } else {
    // kept is the smaller of n and the length, so RIGHT('SMITH', 2) keeps 2 and gives 'TH'.
    const size_t kept = n < static_cast<double>(text.size()) ? static_cast<size_t>(n) : text.size();
    Put(result, text.substr(text.size() - kept));
  }
  return true;
}

bool Substr(const Value* const* args, uint32_t count, Value* result) {
  if (count < 2 || count > 3 || !args[0]->is_text() || !args[1]->is_number()) return false;
  if (count == 3 && !args[2]->is_number()) return false;
  const std::string_view text = args[0]->text();
  const double size = static_cast<double>(text.size());
  const double start = Whole(args[1]->number());
  // start counts from 1, and 0 acts as 1. A negative start counts back from the end, never before
  // 0. SUBSTR('SMITH', 2) starts at offset 1 for 'MITH', and SUBSTR('SMITH', -2) at offset 3 for
  // 'TH'.
  double from = start > 0 ? start - 1 : start < 0 ? std::fmax(0, size + start) : 0;
  // A start past the end gives empty text, since substr would throw at an offset beyond the size.
  if (from > size) from = size;
  // Without a third argument, the rest of the text is taken.
  const double length = count == 3 ? Whole(args[2]->number()) : size;
  Put(result, length < 1 ? std::string_view()
                         : text.substr(static_cast<size_t>(from), static_cast<size_t>(length)));
  return true;
}

bool OneText(const Value* const* args, uint32_t count) { return count == 1 && args[0]->is_text(); }

bool Upper(const Value* const* args, uint32_t count, Value* result) {
  if (!OneText(args, count)) return false;
  Put(result, UpperCased(args[0]->text()));
  return true;
}

bool Lower(const Value* const* args, uint32_t count, Value* result) {
  if (!OneText(args, count)) return false;
  Put(result, platform::LowerCased(args[0]->text()));
  return true;
}

bool Trim(const Value* const* args, uint32_t count, Value* result) {
  if (!OneText(args, count)) return false;
  const std::string_view text = args[0]->text();
  Put(result, text.substr(0, text.find_last_not_of(' ') + 1));  // npos + 1: nothing kept
  return true;
}

bool AllTrim(const Value* const* args, uint32_t count, Value* result) {
  if (!OneText(args, count)) return false;
  std::string_view text = args[0]->text();
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  const size_t first = text.find_first_not_of(' ');
  // An empty or all-space text has no non-space character and gives empty text.
  Put(result, first == std::string_view::npos ? std::string_view() : text.substr(first));
  return true;
}

bool Len(const Value* const* args, uint32_t count, Value* result) {
  // LEN takes a text's length or an array's element count; anything else declines.
  if (count != 1) return false;
  if (args[0]->is_text()) {
    Put(result, static_cast<double>(args[0]->text().size()));
  } else if (const Value::ArrayData* elements = args[0]->ElementsIfArray()) {
    Put(result, static_cast<double>(elements->size()));
  } else {
    return false;
  }
  return true;
}

bool Abs(const Value* const* args, uint32_t count, Value* result) {
  if (count != 1 || !args[0]->is_number()) return false;
  Put(result, std::fabs(args[0]->number()));
  return true;
}

bool Int(const Value* const* args, uint32_t count, Value* result) {
  if (count != 1 || !args[0]->is_number()) return false;
  Put(result, std::trunc(args[0]->number()));
  return true;
}

struct Function {
  const char* name;
  QuietFunction quiet;
};

constexpr Function kFunctions[] = {
    {"LEFT", Left}, {"RIGHT", Right},     {"SUBSTR", Substr}, {"UPPER", Upper}, {"LOWER", Lower},
    {"TRIM", Trim}, {"ALLTRIM", AllTrim}, {"LEN", Len},       {"ABS", Abs},     {"INT", Int},
};

// The most arguments any of them takes.
constexpr size_t kMostArguments = 3;

// The function kFunctions[kIndex] as a procedure, which raises where its
// quiet form declines.
template <size_t kIndex>
Value Called(Args args) {
  const Function& function = kFunctions[kIndex];
  // Calls with more than kMostArguments arguments skip the quiet form and raise, since the
  // operands array holds no more.
  if (args.count() <= kMostArguments) {
    const Value* operands[kMostArguments] = {};
    for (size_t i = 0; i < args.count(); ++i) operands[i] = args.begin() + i;
    Value result;
    if (function.quiet(operands, static_cast<uint32_t>(args.count()), &result)) return result;
  }
  // Raises with the function's name and a copy of its arguments, and returns the error's answer.
  return RaiseArgumentError(function.name, std::vector<Value>(args.begin(), args.end()));
}

// Instantiates Called once per table index, so each function gets its own procedure pointer for
// QuietFormOf to tell apart.
template <size_t... kIndexes>
constexpr std::array<Procedure, sizeof...(kIndexes)> ProceduresOf(
    std::index_sequence<kIndexes...>) {
  return {Called<kIndexes>...};
}

constexpr auto kProcedures = ProceduresOf(std::make_index_sequence<std::size(kFunctions)>());

}  // namespace

void RegisterRuntimeFunctions() {
  for (size_t i = 0; i < kProcedures.size(); ++i) {
    // RegisterProcedure keeps a name's first procedure. A program procedure registered earlier
    // under LEFT therefore stays, and QuietFormOf then finds no quiet form for it.
    RegisterProcedure(kFunctions[i].name, kProcedures[i]);
  }
}

QuietFunction QuietFormOf(Procedure procedure) {
  for (size_t i = 0; i < kProcedures.size(); ++i) {
    // Matched by pointer, not by name.
    if (kProcedures[i] == procedure) return kFunctions[i].quiet;
  }
  return nullptr;
}

}  // namespace rt
