// The electron domain as a whole: KV_SYSMEM cell 4, an ordered list of
// KV_VARS row indexes (not electron ids), with the cursor in cell 5 (the
// 1-based position of the current entry, 0 = none). Creating an electron in
// the active subshell, replacing or closing the domain, and deleting the
// current electron or every electron of the domain.
//
// The domain is a list value and is shared: KV_SETDOMAIN puts the caller's
// list itself into cell 4, so KV_CNELE and KV_DAE then change the caller's
// list too. KV_LOADSUBSHELL, KV_UPLOADSUBSHELL, KV_DAAE and KV_CLOSEDOMAIN
// put a new empty list there and leave the list that stood before as it
// was.
//
// Only KV_DAE and KV_DAAE keep the domain aligned with KV_VARS when they
// remove rows; no other list of row indexes (the id lists) is adjusted, and
// rows removed in other ways leave the domain's entries behind them naming
// the next electron or nothing.
#ifndef ORBENTA_FRAMEWORK_STORE_ELECTRON_DOMAIN_H_
#define ORBENTA_FRAMEWORK_STORE_ELECTRON_DOMAIN_H_

#include <cstddef>

#include "runtime/value.h"

namespace kv {

// The list in cell 4, shared.
rt::Value Domain();
// The cursor as a position; 0 for none.
size_t Cursor();
void SetCursor(size_t position);

// Creates an electron in the active subshell, found by the upper-cased
// prefix rule among the active server's rows (empty ids from the first step
// that finds nothing): appends to KV_VARS the row {KV_AS, the three ids, the
// active server's next electron id, type, name, "NULL"}, name and type as
// given, then appends its row index to the domain and makes it current.
// Makes no named variable, whatever the type, and reads no mode flag.
// Returns empty.
rt::Value KV_CNELE(const rt::Value& name, const rt::Value& type);

// Cell 4 := `list` itself, not a copy; cursor := 0, also when the list has
// entries. Anything but a list raises the argument error and changes
// nothing. Returns empty.
rt::Value KV_SETDOMAIN(const rt::Value& list);

// Cell 4 := a new empty list; cursor := 0. Returns empty.
rt::Value KV_CLOSEDOMAIN();

// With the cursor at p (nothing when it is 0): removes entry p from the
// domain and row r, the entry's value, from KV_VARS (no row when r is 0 or
// past the table); the cursor := p - 1, so the previous entry is current (0
// after the first, although entries may remain); when a row went, every
// domain entry above r is lowered by 1 and names the same electron as
// before. A cursor past the end of the domain raises the bound error and
// changes nothing. One pass over the domain and one over KV_VARS. Returns
// empty.
rt::Value KV_DAE();

// Removes from KV_VARS every row that the domain names, each once, whatever
// the order or repetition of the entries; entries that are not a row index
// of KV_VARS remove nothing. The other rows keep their order. Then cell 4 :=
// a new empty list (a list given to KV_SETDOMAIN keeps its entries) and the
// cursor := 0. On an empty domain nothing at all changes. One pass over the
// domain and one over KV_VARS. Returns empty.
rt::Value KV_DAAE();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_ELECTRON_DOMAIN_H_
