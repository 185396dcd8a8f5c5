#include "framework/messaging/queue/queue_connections.h"

#include <cstdint>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/work_area.h"
#include "framework/messaging/queue/queue_locks.h"
#include "framework/messaging/queue/queue_records.h"
#include "framework/messaging/queue/shared_tables.h"

namespace kv {
namespace {

// Ids are record numbers: an entry or an id that is not a number is never
// the same id.
bool SameId(const rt::Value& entry, const rt::Value& id) {
  return entry.is_number() && id.is_number() && entry.number() == id.number();
}

bool SharedTableOpen() {
  const rt::Value& open = Sysmem(sysmem::kSharedTableOpen);
  return open.is_logical() && open.logical();
}

}  // namespace

rt::Value KV_VSL2ICA(const rt::Value& id) {
  const rt::Value accepted = ActiveServerRow().At(server_row::kAcceptedConnections);
  if (!accepted.is_array()) return false;
  for (size_t entry = 1; entry <= accepted.Len(); ++entry) {
    if (SameId(accepted.At(entry), id)) return true;
  }
  return false;
}

rt::Value KV_VSL2DFCA(const rt::Value& id) {
  EditRows(var::kServers, [&id] {
    const rt::Value accepted = ActiveServerRow().At(server_row::kAcceptedConnections);
    for (size_t entry = accepted.Len(); entry >= 1; --entry) {
      if (SameId(accepted.At(entry), id)) accepted.Delete(entry);
    }
  });
  const bool opened_here = !SharedTableOpen();
  if (!OpenSharedTable(shared_table::kMessageFile)) return rt::Value();
  dbf::Engine& engine = dbf::DefaultEngine();
  const uint32_t noted = engine.RecordNumber();
  engine.GoTo(RecordNumberOf(id));
  if (TakeRecordLock()) {
    engine.Delete();
    engine.Unlock();
  } else {
    ReportLockFailure();
  }
  engine.GoTo(noted);
  if (opened_here) KV_CVFILE();
  return rt::Value();
}

}  // namespace kv
