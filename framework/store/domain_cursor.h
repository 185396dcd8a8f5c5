// The domain cursor and the current electron: the entry of the electron
// domain (framework/store/electron_domain.h) at the cursor, a KV_VARS row index.
//
// The framework keeps 0 <= cursor <= number of entries, and the cursor at 0
// on an empty domain; only a list that is the domain and is shortened by
// other means (an id list given to KV_SETDOMAIN that KV_DEFL then shortens)
// leaves the cursor past the end. Then KV_EID, KV_ENAME, KV_EVALUE and
// KV_SEVALUE raise the bound error (BASE/1132) and do nothing more; the
// readers answer with the hook's answer.
#ifndef ORBENTA_FRAMEWORK_STORE_DOMAIN_CURSOR_H_
#define ORBENTA_FRAMEWORK_STORE_DOMAIN_CURSOR_H_

#include "runtime/value.h"

namespace kv {

// The cursor, as stored.
rt::Value KV_ENUM();
// The number of domain entries.
rt::Value KV_AEC();

// The current entry, the row index of the current electron; 0 when the
// cursor is 0.
rt::Value KV_EID();
// The name (cell 7) of the row the current entry names; "" when the cursor
// is 0 or the entry is 0. An entry past KV_VARS raises the bound error.
rt::Value KV_ENAME();
// The value (cell 8) of that row; "" when the cursor is 0, the entry is 0
// or the entry lies past KV_VARS.
rt::Value KV_EVALUE();
// Sets the value (cell 8) of that row; nothing when the cursor is 0 or the
// entry is 0. An entry past KV_VARS raises the bound error. Returns empty.
rt::Value KV_SEVALUE(const rt::Value& value);

// The moves; each returns empty.
// cursor := 1, or 0 on an empty domain.
rt::Value KV_GTFE();
// cursor := the number of entries.
rt::Value KV_GTLE();
// cursor := cursor + 1 unless it stands at the number of entries (the last
// entry, or 0 on an empty domain); from 0 it moves to 1.
rt::Value KV_GTNE();
// cursor := cursor - 1 when it is above 1; it never moves from 1 to 0.
rt::Value KV_GTPE();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_DOMAIN_CURSOR_H_
