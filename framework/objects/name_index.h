// An index beside a framework table that finds the first row of a server
// whose name cell matches a wanted name, without walking the table: the
// object lookup of the dotted-text walk (trimmed and upper-cased, exact) and
// the class lookup of KV_NOBJECT (trimmed, the stored name beginning with
// the wanted one).
//
// The answer is always the one of the walk from the top, FindNamed(rows,
// name_cell, wanted, rule, Pick::kFirst, &server). The index watches the
// table (framework/core/table_watch.h): it takes in rows appended since it last
// looked, and starts again when the table is another array, has fewer rows
// than it knew, or was changed otherwise.
//
// Rows the index cannot key (not an array holding the name cell, a server
// that is not a number, a name that is not a text) are kept aside and tested
// as the walk tests them, in their place, so that the errors the walk raises
// on them are raised the same. A table that is not an array, a server that
// is not a number or a wanted name that is not a text makes the lookup walk.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_OBJECTS_NAME_INDEX_H_
#define ORBENTA_FRAMEWORK_OBJECTS_NAME_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/table_watch.h"
#include "runtime/value.h"

namespace kv {

class NameIndex {
 public:
  // The rules an index can answer.
  enum class Rule {
    kTrimmedUpperExact,  // kv::kExactTrimmedUpper
    kTrimmedPrefix,      // kv::kPrefixTrimmed: every beginning of a name is a key
  };

  // An index of cell `name_cell` of the framework table `table`.
  NameIndex(const VarName& table, int name_cell, Rule rule)
      : name_cell_(name_cell),
        rule_(rule),
        watch_(table, rt::CellBit(1) | rt::CellBit(static_cast<size_t>(name_cell))) {}

  // FindNamed(rows, name_cell, wanted, rule, Pick::kFirst, &server), in
  // time independent of the table's size.
  size_t Find(const rt::Value& rows, const rt::Value& server, const rt::Value& wanted);

 private:
  // One key: a name in the index's form together with a server, hashed, and
  // the first row holding it. Keys are not kept as texts: a found row is
  // compared with the wanted name, and a hash that two keys share makes the
  // lookup walk.
  struct Slot {
    uint64_t key = 0;
    size_t row = 0;  // 0: a free slot
  };

  NameRule name_rule() const;
  void CatchUp(const rt::Value& rows);
  void Take(const rt::Value& row, size_t number);
  // Keeps `row` for `key` unless a row came in for it before.
  void Insert(uint64_t key, size_t row);
  void Grow();
  void Key(std::string_view name, std::string* key) const;
  static uint64_t HashOf(double server, std::string_view name);

  int name_cell_;
  Rule rule_;
  TableWatch watch_;
  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  size_t used_ = 0;
  std::vector<size_t> unkeyed_rows_;  // ascending
  std::string key_;                   // the wanted name in the index's form, its storage reused
  std::string row_key_;               // a found row's name in that form, likewise
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_OBJECTS_NAME_INDEX_H_
