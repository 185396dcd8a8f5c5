/*
 * Creates vetos and channels in the veto section and connections in the connection section, then
 * fills in the last row of each table. Each creator returns at once outside its section, takes an
 * id from the active server's counter and appends a row. The row's unset cells wait for later
 * setters. Setters reach the last row through SetLastCell, or through LastRow with SetCell, or
 * with EditRows when the change is to the list inside a row.
 */
#include "framework/verbs/link_verbs.h"

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/trace.h"

namespace kv {
namespace {

using flag_mode::kConnectionSection;
using flag_mode::kVetoSection;

// With this base, k 1 lands in cell 5 and k 8 in cell 12. The matter verbs pass 5, 6 and 7 to
// reach cells 9, 10 and 11.
constexpr int kConsetBase = 4;  // KV_CONSET's k counts from cell 4

}  // namespace

rt::Value KV_NEWVETO(const rt::Value& name) {
  if (Flag3() != kVetoSection) return rt::Value();
  const rt::Value id = NextId(server_row::kVetoCounter);
  const rt::Value row =
      AppendRow(var::kVetos, {StateVar(var::kActiveServer), id, name, {}, {}, {}, {}});
  if (TraceOn()) {
    ShowTrace(" Creating New VETO...",
              {{" VETO NAME       : ", row.At(veto_row::kName), Field::kText},
               {" VETO ID         : ", row.At(veto_row::kVetoId), Field::kNumber}});
  }
  return rt::Value();
}

rt::Value KV_VTYPE(const rt::Value& type) {
  if (Flag3() == kVetoSection) SetLastCell(var::kVetos, veto_row::kType, type);
  return rt::Value();
}

rt::Value KV_NEWCHANNEL(const rt::Value& name) {
  if (Flag3() != kVetoSection) return rt::Value();
  const rt::Value id = NextId(server_row::kChannelCounter);
  const rt::Value row =
      AppendRow(var::kChannels, {StateVar(var::kActiveServer), id, name, {}, {}, {}, {}});
  if (TraceOn()) {
    ShowTrace(" Creating New CHANNEL...",
              {{" CHANNEL NAME       : ", row.At(channel_row::kName), Field::kText},
               {" CHANNEL ID         : ", row.At(channel_row::kChannelId), Field::kNumber}});
  }
  return rt::Value();
}

rt::Value KV_CHTYPE(const rt::Value& type) {
  if (Flag3() == kVetoSection) SetLastCell(var::kChannels, channel_row::kType, type);
  return rt::Value();
}

rt::Value KV_NEWCONNECTION(const rt::Value& name) {
  if (Flag3() != kConnectionSection) return rt::Value();
  const rt::Value id = NextId(server_row::kConnectionCounter);
  // Cells 4 to 12 start at 0, so a slot never written by KV_CONSET shows 0 rather than an empty
  // value. Each call makes a new list for the target servers in cell 13.
  const rt::Value row = AppendRow(var::kConnections, {StateVar(var::kActiveServer), id, name, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0, rt::Value::NewArray()});
  if (TraceOn()) {
    ShowTrace(
        " Creating New CONNECTION...",
        {{" CONNECTION NAME       : ", row.At(connection_row::kName), Field::kText},
         {" CONNECTION ID         : ", row.At(connection_row::kConnectionId), Field::kNumber}});
  }
  return rt::Value();
}

rt::Value KV_CONTYPE(const rt::Value& type) {
  if (Flag3() == kConnectionSection) SetLastCell(var::kConnections, connection_row::kType, type);
  return rt::Value();
}

rt::Value KV_CONSET(const rt::Value& value, const rt::Value& k) {
  if (Flag3() != kConnectionSection) return rt::Value();
  // A null row means the connection table is empty; nothing is written then. The tests show the
  // bound error is raised in that case.
  if (const rt::Value* row = LastRow(var::kConnections)) {
    // The index is checked by SetCell, not here. With the row's 13 cells, k 10 (cell 14) and k -4
    // (cell 0) both raise the bound error and leave the row at 13 cells.
    SetCell(var::kConnections, *row, ToIndex(kConsetBase + k.number()), value);
  }
  return rt::Value();
}

rt::Value KV_CONSERVER(const rt::Value& server_name) {
  if (Flag3() != kConnectionSection) return rt::Value();
  if (const rt::Value* row = LastRow(var::kConnections)) {
    // The target-server list in cell 13 is grown in place within EditRows. The row keeps its 13
    // cells, and names are not deduplicated: appending A, B, A gives {A,B,A}.
    EditRows(var::kConnections,
             [row, &server_name] { row->At(connection_row::kTargetServers).Append(server_name); });
  }
  return rt::Value();
}

}  // namespace kv
