/*
 * Writers change the array first and only then call NoteAppended or NoteChanged, so a watcher that
 * checks later meets the change already made; readers go straight to the state variables and the
 * active server's row.
 */
#include "framework/core/rows.h"

#include <utility>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "runtime/error.h"

namespace kv {

double Flag() { return StateVar(var::kFlag).number(); }
double Flag2() { return StateVar(var::kFlag2).number(); }
double Flag3() { return StateVar(var::kFlag3).number(); }

rt::Value Counter(int cell) { return ActiveServerRow().At(cell); }

rt::Value NextId(int cell) {
  rt::Value& counter = ActiveServerRow().MutableAt(cell);
  counter = counter.number() + 1;
  rt::Value id = counter;
  // The counter cell changes in place, so the watchers of KV_SERVERS are told. A counter at 1
  // becomes 2, and 2 is returned.
  NoteChanged(var::kServers);
  return id;
}

rt::Value AppendRow(const VarName& table, std::vector<rt::Value> cells) {
  rt::Value row = rt::Value::ArrayOf(std::move(cells));
  StateVar(table).Append(row);
  NoteAppended(table);
  return row;
}

const rt::Value* LastRow(const VarName& table) {
  const rt::Value& rows = StateVar(table);
  // On an empty table Len() is 0, so element 0 is asked for; that raises the bound error and gives
  // nullptr.
  return rt::ElementOrRaise(rows, rows.Len());
}

void SetLastCell(const VarName& table, int cell, const rt::Value& value) {
  // With no last row the error is already raised, and nothing is set or told.
  if (const rt::Value* row = LastRow(table)) SetCell(table, *row, cell, value);
}

void SetCell(const VarName& table, const rt::Value& row, size_t cell, const rt::Value& value) {
  row.Set(cell, value);
  NoteChanged(table);
}

void SetServerCell(int cell, const rt::Value& value) {
  SetCell(var::kServers, ActiveServerRow(), cell, value);
}

void SetActiveSwitch(ServerSwitch cell, const rt::Value& value) {
  SetSwitch(ActiveServerRow(), cell, value);
}

void DeleteRow(const VarName& table, size_t row) {
  StateVar(table).Delete(row);
  NoteChanged(table);
}

}  // namespace kv
