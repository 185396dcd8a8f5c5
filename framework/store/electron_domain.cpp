/*
 * Reads and moves the electron domain and its cursor, which are kept in KV_SYSMEM, and changes
 * KV_VARS through them. KV_CNELE appends a row and its index, KV_DAE removes the current entry and
 * its row, and KV_DAAE removes every row the domain names. RowNamed turns an entry into a KV_VARS
 * row index, so that entries which name no row remove nothing.
 */
#include "framework/store/electron_domain.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/store/subshell_loading.h"
#include "runtime/error.h"

namespace kv {
namespace {

// The KV_VARS row that a domain entry names, or 0 when it names none (not a
// number, below 1, past the table); a fraction is cut off, as an index is.
size_t RowNamed(const rt::Value& entry, size_t row_count) {
  if (!entry.is_number()) return 0;
  const size_t row = ToIndex(entry);
  return row <= row_count ? row : 0;
}

}  // namespace

rt::Value Domain() { return Sysmem(sysmem::kElectronDomain); }

size_t Cursor() { return ToIndex(Sysmem(sysmem::kDomainCursor)); }

void SetCursor(size_t position) { Sysmem(sysmem::kDomainCursor) = position; }

rt::Value KV_CNELE(const rt::Value& name, const rt::Value& type) {
  const SubshellIds ids = ActiveSubshellIds(ActiveMatch::kPrefix);
  const rt::Value id = NextId(server_row::kElectronCounter);
  AppendRow(var::kVars, {StateVar(var::kActiveServer), ids.atom, ids.shell, ids.subshell, id, type,
                         name, "NULL"});
  const rt::Value domain = Domain();
  // The new row's index is the table's length after the append; the shared domain list receives
  // it, and the cursor moves onto it.
  domain.Append(StateVar(var::kVars).Len());
  SetCursor(domain.Len());
  return rt::Value();
}

rt::Value KV_SETDOMAIN(const rt::Value& list) {
  if (!list.is_array()) {
    rt::RaiseArgumentError("array expected", {list});  // a domain is a list
    return rt::Value();
  }
  Sysmem(sysmem::kElectronDomain) = list;
  SetCursor(0);
  return rt::Value();
}

rt::Value KV_CLOSEDOMAIN() {
  Sysmem(sysmem::kElectronDomain) = rt::Value::NewArray();
  SetCursor(0);
  return rt::Value();
}

rt::Value KV_DAE() {
  const size_t position = Cursor();
  if (position == 0) return rt::Value();
  const rt::Value domain = Domain();
  // A cursor past the end raises and returns before the domain or the store changes.
  if (position > domain.Len()) {
    rt::RaiseMissingElement(domain, position);
    return rt::Value();
  }
  const rt::Value rows = StateVar(var::kVars);
  const size_t row = RowNamed(domain.At(position), rows.Len());
  domain.Delete(position);
  if (row != 0) DeleteRow(var::kVars, row);
  // Example: a cursor of 1 becomes 0, so nothing is current after the first entry goes.
  SetCursor(position - 1);
  if (row == 0) return rt::Value();
  for (rt::Value& entry : domain.MutableElements()) {
    // The entries above the removed row follow their rows: with {3,9,9} and the cursor at 1, row 3
    // goes and the domain becomes {8,8}.
    if (entry.is_number() && entry.number() > static_cast<double>(row)) entry = entry.number() - 1;
  }
  return rt::Value();
}

rt::Value KV_DAAE() {
  const rt::Value domain = Domain();
  if (domain.Len() == 0) return rt::Value();
  const rt::Value rows = StateVar(var::kVars);
  const size_t count = rows.Len();
  // Indexed by row with slot 0 unused; a repeated entry only sets the same slot again.
  std::vector<bool> named(count + 1, false);
  bool any = false;
  for (const rt::Value& entry : domain.Elements()) {
    if (const size_t row = RowNamed(entry, count)) {
      named[row] = true;
      any = true;
    }
  }
  // When no entry names a row, KV_VARS is left untouched.
  if (any) {
    EditRows(var::kVars, [&rows, &named] {
      rt::Value::ArrayData& elements = rows.MutableElements();
      size_t kept = 0;
      // Compacts in place: unnamed rows slide down over named ones and keep their order, then the
      // tail is cut off.
      for (size_t offset = 0; offset < elements.size(); ++offset) {
        if (named[offset + 1]) continue;
        if (kept != offset) elements[kept] = std::move(elements[offset]);
        ++kept;
      }
      elements.resize(kept);
    });
  }
  KV_CLOSEDOMAIN();
  return rt::Value();
}

}  // namespace kv
