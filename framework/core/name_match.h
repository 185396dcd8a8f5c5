// The name tests of the framework's lookups, written once.
//
// Each lookup of the framework compares a name cell of its rows with a
// wanted name in one of a few ways: both sides put in one form (as stored,
// upper-cased, trimmed, or trimmed and upper-cased), then compared exactly
// or by the run time's prefix equality (the stored name begins with the
// wanted one; an empty wanted name matches every row). It takes the FIRST or
// the LAST matching row, of the active server only or of every server. A
// lookup reads as its rule:
//
//   FindNamed(StateVar(var::kVessels), vessel_row::kName, name,
//             kPrefixTrimmedUpper, Pick::kLast, &StateVar(var::kActiveServer));
//
// Trimming and upper-casing follow runtime/compare.h. A form other than "as
// stored" needs texts on both sides: a value that is not a text raises the
// run time's argument error at each comparison, as upper-casing or trimming
// it would, and is then compared as the hook's answer or "".
#ifndef ORBENTA_FRAMEWORK_CORE_NAME_MATCH_H_
#define ORBENTA_FRAMEWORK_CORE_NAME_MATCH_H_

#include <cstddef>

#include "runtime/compare.h"
#include "runtime/value.h"

namespace kv {

// The form both sides are put in before they are compared.
enum class NameForm {
  kAsStored,      // values compared with the run time's equality, any type
  kUpper,         // texts, a to z made capitals
  kTrimmed,       // texts, trimmed; letter case counts
  kTrimmedUpper,  // texts, trimmed and upper-cased
};

struct NameRule {
  NameForm form;
  rt::Equality equality;
};

inline constexpr NameRule kExactAsStored{NameForm::kAsStored, rt::Equality::kExact};
inline constexpr NameRule kPrefixAsStored{NameForm::kAsStored, rt::Equality::kPrefix};
inline constexpr NameRule kExactUpper{NameForm::kUpper, rt::Equality::kExact};
inline constexpr NameRule kPrefixUpper{NameForm::kUpper, rt::Equality::kPrefix};
inline constexpr NameRule kPrefixTrimmed{NameForm::kTrimmed, rt::Equality::kPrefix};
inline constexpr NameRule kExactTrimmedUpper{NameForm::kTrimmedUpper, rt::Equality::kExact};
inline constexpr NameRule kPrefixTrimmedUpper{NameForm::kTrimmedUpper, rt::Equality::kPrefix};

// True when `stored` (a row's name) matches `wanted` under `rule`.
bool NameMatches(const rt::Value& stored, const rt::Value& wanted, NameRule rule);

// Which of the matching rows a lookup takes.
enum class Pick { kFirst, kLast };

// Every server's rows take part.
inline constexpr const rt::Value* kAnyServer = nullptr;

// True when the row's server cell (cell 1 of every framework row) equals
// `server` by the run time's equality; always true for kAnyServer.
bool OfServer(const rt::Value& row, const rt::Value* server);

// The 1-based number of the FIRST or LAST row of `rows` for which
// `matches(row)` holds, or 0. Rows are tested in table order, also for
// kLast, so that the errors a test raises come in the same order either way;
// the table's length is read again after each test, as code run by a test
// may change it.
template <typename Matches>
size_t FindRow(const rt::Value& rows, Pick pick, Matches&& matches) {
  size_t found = 0;
  for (size_t number = 1; number <= rows.Len(); ++number) {
    if (!matches(rows.At(number))) continue;
    found = number;
    if (pick == Pick::kFirst) break;
  }
  return found;
}

// FindRow over the rows of `server` (or of every server) whose cell
// `name_cell` matches `wanted` under `rule`.
size_t FindNamed(const rt::Value& rows, int name_cell, const rt::Value& wanted, NameRule rule,
                 Pick pick, const rt::Value* server);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_NAME_MATCH_H_
