// Servers: KV_NEWSERVER appends a server row and makes it the active one.
#ifndef ORBENTA_FRAMEWORK_CORE_SERVERS_H_
#define ORBENTA_FRAMEWORK_CORE_SERVERS_H_

#include "runtime/value.h"

namespace kv {

// Appends a SERVER_ROW whose cells 1 to 3 are the arguments unchanged (no
// check of any kind, a duplicate name included) and whose other cells hold
// their initial values, and makes it the active server (KV_AS := its row
// number). On server level 2 (KV_SYSMEM cell 28) the installed level-2
// registrar records the server in the shared tables. With the trace on,
// shows the new row. Returns empty.
rt::Value KV_NEWSERVER(const rt::Value& name, const rt::Value& type, const rt::Value& eigenvalue);

// Server level 2 (KV_SYSMEM cell 28), where servers exchange requests
// through the shared tables.
inline constexpr double kServerLevelTwo = 2;

// True when cell 28 holds the number 2. A cell that a program set to a
// value of another type (not a number, not empty) raises the argument error
// of comparing it and counts as another level.
bool OnServerLevelTwo();

// What KV_NEWSERVER does with a new server on level 2; it gets the new row.
// The message queue installs it; until then level 2 records nothing.
using LevelTwoRegistrar = void (*)(const rt::Value& server_row);
// Installs `registrar` (nullptr: none) and returns the previous one.
LevelTwoRegistrar SetLevelTwoRegistrar(LevelTwoRegistrar registrar);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_SERVERS_H_
