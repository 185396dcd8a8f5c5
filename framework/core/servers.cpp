#include "framework/core/servers.h"

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "framework/core/trace.h"
#include "runtime/compare.h"

namespace kv {
namespace {

LevelTwoRegistrar level_two_registrar = nullptr;

rt::Value NewServerRow(const rt::Value& name, const rt::Value& type, const rt::Value& eigenvalue) {
  using namespace server_row;
  rt::Value row = rt::Value::NewArray(kCellCount);
  row.Set(kName, name);
  row.Set(kType, type);
  row.Set(kEigenvalue, eigenvalue);
  for (int cell = kAtomCounter; cell <= kConnectionCounter; ++cell) row.Set(cell, 0);
  for (int cell : {kShutdown, kRestart, kConnectionAccepted, kRunningAsMethod}) {
    row.Set(cell, false);
  }
  for (int cell : {kWorkingCircuit, kWorkingBranch, kRequestType, kPollMark, kPendingConnect,
                   kCurrentConnection, kClassCounter, kObjectCounter, kWithObjectNumber}) {
    row.Set(cell, 0);
  }
  for (int cell : {kInputChannel, kReceiveVeto, kSendVeto, kReceivedVeto, kStartResistance,
                   kWithObjectName, kMethodObjectName}) {
    row.Set(cell, "");
  }
  row.Set(kFireDirection, 1);
  row.Set(kAcceptedConnections, rt::Value::NewArray());
  row.Set(kFirstPoll, true);
  return row;
}

void TraceServer(const rt::Value& row) {
  using namespace server_row;
  ShowTrace(" Creating New Server...",
            {{" SERVER NAME                : ", row.At(kName), Field::kText},
             {" SERVER TYPE                : ", row.At(kType), Field::kText},
             {" SERVER EIGENVALUE          : ", row.At(kEigenvalue), Field::kText},
             {" ATOMS NUMBER               : ", row.At(kAtomCounter), Field::kNumber},
             {" SHELLS NUMBER              : ", row.At(kShellCounter), Field::kNumber},
             {" SUBSHELLS NUMBER           : ", row.At(kSubshellCounter), Field::kNumber},
             {" ELECTRONS NUMBER           : ", row.At(kElectronCounter), Field::kNumber},
             {" VESSELS NUMBER             : ", row.At(kVesselCounter), Field::kNumber},
             {" REACTIONS NUMBER           : ", row.At(kReactionCounter), Field::kNumber},
             {" CIRCUITS NUMBER            : ", row.At(kCircuitCounter), Field::kNumber},
             {" BRANCHES NUMBER            : ", row.At(kBranchCounter), Field::kNumber},
             {" RESISTANCES NUMBER         : ", row.At(kResistanceCounter), Field::kNumber},
             {" VETOS NUMBER               : ", row.At(kVetoCounter), Field::kNumber},
             {" CHANNELS NUMBER            : ", row.At(kChannelCounter), Field::kNumber},
             {" CONNECTIONS NUMBER         : ", row.At(kConnectionCounter), Field::kNumber}});
}

}  // namespace

rt::Value KV_NEWSERVER(const rt::Value& name, const rt::Value& type, const rt::Value& eigenvalue) {
  const rt::Value row = NewServerRow(name, type, eigenvalue);
  rt::Value& servers = StateVar(var::kServers);
  servers.Append(row);
  NoteAppended(var::kServers);
  StateVar(var::kActiveServer) = servers.Len();
  if (rt::ValuesEqual(Sysmem(sysmem::kServerLevel), 2, rt::Equality::kExact) &&
      level_two_registrar != nullptr) {
    level_two_registrar(row);
  }
  if (TraceOn()) TraceServer(row);
  return rt::Value();
}

LevelTwoRegistrar SetLevelTwoRegistrar(LevelTwoRegistrar registrar) {
  const LevelTwoRegistrar previous = level_two_registrar;
  level_two_registrar = registrar;
  return previous;
}

}  // namespace kv
