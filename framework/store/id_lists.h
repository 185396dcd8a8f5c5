// Id lists: lists of KV_VARS row indexes that a generated program keeps in
// its own named variables and opens by the variable's name (KV_SYSMEM cell
// 6; 0 while none is open). The framework never creates, copies or clears
// such a list: it appends to and removes from the list the variable holds,
// so every holder of that list sees the change (KV_SETDOMAIN can make it the
// electron domain). Entries are not adjusted when electron rows are removed
// or added elsewhere.
//
// KV_AETL and KV_DEFL need cell 6 to name an existing variable holding a
// list: a name that is not a text (0 while no list is open) raises the
// argument error (BASE/1099), a variable that does not exist the
// undefined-variable error (BASE/1003), a value that is not a list the
// argument error of the list operation; the list is then not touched.
#ifndef ORBENTA_FRAMEWORK_STORE_ID_LISTS_H_
#define ORBENTA_FRAMEWORK_STORE_ID_LISTS_H_

#include "runtime/value.h"

namespace kv {

// Cell 6 := name, unchanged; nothing is tested. Returns empty.
rt::Value KV_OEL(const rt::Value& name);
// Cell 6 := 0. Returns empty.
rt::Value KV_CEL();
// Appends the current row index (KV_EID; 0 without a current electron) to
// the open list; an index may stand in it several times. Returns empty.
rt::Value KV_AETL();
// Removes from the open list every entry equal to the current row index
// (KV_EID); the other entries keep their order. Returns empty.
rt::Value KV_DEFL();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_ID_LISTS_H_
