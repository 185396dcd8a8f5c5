// An index beside the code registry KV_RESISTANCES that finds the first
// row of a server under an address without walking the table.
//
// The answer is always the one of the walk from the top (WalkFind): the
// first row whose server cell equals the server and whose address, in the
// index's form, equals the given address in that form. The index watches
// the table and the server and address cells of every row it took in
// (framework/core/table_watch.h): it takes in rows appended since it last looked
// (through KV_NEWR or straight onto the array), and starts again when the
// table is another array (KV_ON replaced it), has fewer rows than it knew,
// or a row, a server or an address changed in place, through a framework
// operation or any other holder of the arrays.
//
// Rows the index cannot key (not an array of three cells, a server that is
// not a number, an address that is not a text) are kept aside and compared
// as the walk would, in their place, so that the errors the walk raises on
// them are raised the same. A server that is not a number makes the lookup
// walk.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_REGISTRY_INDEX_H_
#define ORBENTA_FRAMEWORK_CORE_REGISTRY_INDEX_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "runtime/value.h"

namespace kv {

// How addresses are compared.
enum class AddressForm {
  kUpper,         // upper-cased (KV_GRFUNC)
  kTrimmedUpper,  // trimmed and upper-cased (KV_CALLR)
};

// The 1-based number of the first row of `table` whose server cell equals
// `server` and whose address cell in `form` equals `address` in `form`; 0
// when none does. Rows before `first` are not looked at.
size_t WalkFind(const rt::Value& table, const rt::Value& server, std::string_view address,
                AddressForm form, size_t first = 1);

class RegistryIndex {
 public:
  // An index of the framework table `table`.
  RegistryIndex(const VarName& table, AddressForm form);

  // WalkFind(table, server, address, form) in time independent of the
  // table's size.
  size_t Find(const rt::Value& table, const rt::Value& server, std::string_view address);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  // Addresses in the index's form.
  using AddressMap = std::unordered_map<std::string, size_t, TextHash, std::equal_to<>>;

  void CatchUp(const rt::Value& table);
  void Take(const rt::Value& row, size_t number);

  AddressForm form_;
  TableWatch watch_;
  std::unordered_map<double, AddressMap> first_row_;  // server -> address -> row
  std::vector<size_t> unkeyed_rows_;                  // ascending
  // The map of the server looked up last: most lookups are for the active
  // server, again and again.
  double last_server_ = 0;
  const AddressMap* last_map_ = nullptr;
  std::string key_;  // the looked-up address in the index's form, its storage reused
  // The last lookup, as given, and its answer, while no row has come in
  // since: the idle list and the run loop call the same addresses again and
  // again. Kept only while every row is keyed, as then a lookup raises
  // nothing that the memo would skip.
  bool memo_valid_ = false;
  double memo_server_ = 0;
  std::string memo_address_;
  size_t memo_row_ = 0;
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_REGISTRY_INDEX_H_
