#include "framework/messaging/queue/queue_poll.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/work_area.h"
#include "framework/messaging/channels.h"
#include "framework/messaging/queue/queue_connections.h"
#include "framework/messaging/queue/queue_locks.h"
#include "framework/messaging/queue/queue_records.h"
#include "framework/messaging/queue/shared_tables.h"
#include "framework/messaging/veto_handler.h"
#include "runtime/compare.h"

namespace kv {
namespace {

using namespace message_record;

dbf::Engine& Engine() { return dbf::DefaultEngine(); }

bool AddressedBy(const char* field) {
  return NameMatches(ReadField(field), ActiveServerRow().At(server_row::kName),
                     kPrefixTrimmedUpper);
}

double CarriedId() { return ConnectionIdOf(Engine().GetField(kR4)); }

// Closes the table around the handler of veto row `veto` and goes back to
// the current record after it. False when the table cannot be opened again:
// the poll ends there.
bool AroundHandler(size_t veto) {
  const uint32_t noted = Engine().RecordNumber();
  KV_CVFILE();
  RunVetoHandler(veto);
  if (!OpenSharedTable(shared_table::kMessageFile)) return false;
  Engine().GoTo(noted);
  return true;
}

// Calls `visit` with each receive veto of the active server, in table
// order, reading the table afresh at each step as handlers may define
// vetos; stops when `visit` answers false, and then answers false itself.
template <typename Visit>
bool ForEachReceiveVeto(Visit&& visit) {
  for (size_t row = 1; row <= StateVar(var::kVetos).Len(); ++row) {
    const rt::Value veto = StateVar(var::kVetos).At(row);
    if (!OfServer(veto, &StateVar(var::kActiveServer))) continue;
    const rt::Value wanted = ActiveServerRow().At(server_row::kReceiveVeto);
    if (!NameMatches(veto.At(veto_row::kName), wanted, kExactTrimmedUpper)) continue;
    if (!visit(row)) return false;
  }
  return true;
}

bool RunReceiveVetos(int request_type) {
  return ForEachReceiveVeto([&](size_t veto) {
    SetServerCell(server_row::kRequestType, request_type);
    return AroundHandler(veto);
  });
}

void MarkHandled() {
  if (!TakeRecordLock()) {
    ReportLockFailure();
    return;
  }
  Engine().Delete();
  Engine().Unlock();
}

void Connect() {
  Sysmem(sysmem::kSourceServerName) = ReadField(kR1);
  Sysmem(sysmem::kSourceServerType) = ReadField(kR2);
  Sysmem(sysmem::kSourceServerEigenvalue) = ReadField(kR3);
  SetServerCell(server_row::kPendingConnect, Engine().RecordNumber());
  // The connect record stays as it is: it holds the connection id until
  // the disconnect. The handlers answer it themselves.
  ForEachReceiveVeto([](size_t veto) {
    SetServerCell(server_row::kRequestType, server_row::kRequestConnect);
    KV_CVFILE();
    RunVetoHandler(veto);
    return true;
  });
}

void TakeConnection() {
  SetServerCell(server_row::kCurrentConnection, CarriedId());
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({ReadField(kR1)});
}

void Veto() {
  TakeConnection();
  if (!RunReceiveVetos(server_row::kRequestVeto)) return;
  const size_t named =
      FindNamed(StateVar(var::kVetos), veto_row::kName, rt::Trimmed(ReadField(kR3)), kPrefixUpper,
                Pick::kLast, &StateVar(var::kActiveServer));
  if (named != 0 && !AroundHandler(named)) return;
  MarkHandled();
}

void Data() {
  TakeConnection();
  if (!RunReceiveVetos(server_row::kRequestData)) return;
  StoreReceivedData(rt::Trimmed(ReadField(kR3)));
  MarkHandled();
}

void Disconnect() {
  KV_VSL2DFCA(CarriedId());
  MarkHandled();
}

// The current record, cases A to E.
void Examine() {
  const std::string op_code = ReadField(kOpCode);
  auto is = [&](const char* code) { return rt::TextEquals(op_code, code, rt::Equality::kPrefix); };
  if (is(kOpConnect)) {
    if (AddressedBy(kR4)) Connect();
    return;
  }
  if (!is(kOpVeto) && !is(kOpData) && !is(kOpDisconnect)) return;
  if (!AddressedBy(kR2) || !KV_VSL2ICA(CarriedId()).logical()) return;
  if (is(kOpVeto)) {
    Veto();
  } else if (is(kOpData)) {
    Data();
  } else {
    Disconnect();
  }
}

// Opens the table, goes past the mark to the next record and examines it.
// Handlers run only then, so only then is the poll marked as running.
void PollOnce(UserWorkAreaDuringPoll& user_work_area) {
  if (!OpenSharedTable(shared_table::kMessageFile)) return;
  StartPollingHere();
  const uint32_t count = Engine().RecordCount();
  const double mark = ActiveServerRow().At(server_row::kPollMark).number();
  if (mark == count) return;
  const double next = mark + 1;
  // Only the last record can be in the middle of its append: every append
  // holds the table lock until its commit, so the next one starts after it.
  // The last record is read once the table lock is free; a record past the
  // end (the file was replaced by a shorter one) reads blank and needs no
  // wait.
  const bool last = next == count;
  if (last && !TakeTableLock()) return;
  SetServerCell(server_row::kPollMark, next);
  Engine().GoTo(RecordNumberOf(next));
  if (last) Engine().Unlock();
  user_work_area.MarkRunning();
  Examine();
}

}  // namespace

void StartPollingHere() {
  const rt::Value& first_poll = ActiveServerRow().At(server_row::kFirstPoll);
  if (!first_poll.is_logical() || !first_poll.logical()) return;
  SetServerCell(server_row::kPollMark, Engine().RecordCount());
  SetServerCell(server_row::kFirstPoll, false);
}

void PollMessageQueue() {
  if (!ActiveServerRow().is_array()) return;
  UserWorkAreaDuringPoll user_work_area;
  PollOnce(user_work_area);
  KV_CVFILE();
}

}  // namespace kv
