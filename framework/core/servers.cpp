/*
 * Builds the row of a new server, appends it to the server table, makes it the active server,
 * passes it to the installed level-2 registrar when the server level is 2, and shows it on the
 * trace when that is on. The registrar is one file-level function pointer: SetLevelTwoRegistrar
 * swaps it, and KV_NEWSERVER reads it on each call.
 */
#include "framework/core/servers.h"

#include <vector>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/trace.h"
#include "runtime/compare.h"

namespace kv {
namespace {

// Stays null until SetLevelTwoRegistrar installs a function; while it is null, a level-2 server is
// appended but not registered.
LevelTwoRegistrar level_two_registrar = nullptr;

// The cells of a new server's row.
std::vector<rt::Value> NewServerCells(const rt::Value& name, const rt::Value& type,
                                      const rt::Value& eigenvalue) {
  using namespace server_row;
  std::vector<rt::Value> cells(kCellCount);
  // Cells are numbered from 1, like the server_row constants, so cell(1) is cells[0].
  const auto cell = [&cells](int number) -> rt::Value& { return cells[number - 1]; };
  cell(kName) = name;
  cell(kType) = type;
  cell(kEigenvalue) = eigenvalue;
  // Zeroes every cell numbered from kAtomCounter through kConnectionCounter inclusive, so any
  // counter numbered in that range starts at 0 without being listed.
  for (int number = kAtomCounter; number <= kConnectionCounter; ++number) cell(number) = 0;
  for (int number : {kShutdown, kRestart, kConnectionAccepted, kRunningAsMethod}) {
    cell(number) = false;
  }
  for (int number : {kWorkingCircuit, kWorkingBranch, kRequestType, kPollMark, kPendingConnect,
                     kCurrentConnection, kClassCounter, kObjectCounter, kWithObjectNumber}) {
    cell(number) = 0;
  }
  for (int number : {kInputChannel, kReceiveVeto, kSendVeto, kReceivedVeto, kStartResistance,
                     kWithObjectName, kMethodObjectName}) {
    cell(number) = "";
  }
  cell(kFireDirection) = 1;
  // Each call makes a new array, so no two server rows share one accepted-connections list.
  cell(kAcceptedConnections) = rt::Value::NewArray();
  cell(kFirstPoll) = true;
  return cells;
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

bool OnServerLevelTwo() {
  return rt::ValuesEqual(Sysmem(sysmem::kServerLevel), kServerLevelTwo, rt::Equality::kExact);
}

rt::Value KV_NEWSERVER(const rt::Value& name, const rt::Value& type, const rt::Value& eigenvalue) {
  const rt::Value row = AppendRow(var::kServers, NewServerCells(name, type, eigenvalue));
  // The new row is the last one, so its number is the table's length: the second server makes
  // KV_AS 2.
  StateVar(var::kActiveServer) = StateVar(var::kServers).Len();
  // The registrar runs after KV_AS is set, so it sees the new server already active.
  if (OnServerLevelTwo() && level_two_registrar != nullptr) level_two_registrar(row);
  if (TraceOn()) TraceServer(row);
  return rt::Value();
}

// Returning the previous registrar lets a caller put it back later, as the tests do.
LevelTwoRegistrar SetLevelTwoRegistrar(LevelTwoRegistrar registrar) {
  const LevelTwoRegistrar previous = level_two_registrar;
  level_two_registrar = registrar;
  return previous;
}

}  // namespace kv
