#include "framework/circuits/run_loop.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "dbf/engine.h"
#include "framework/circuits/idle.h"
#include "framework/circuits/nets.h"
#include "framework/circuits/owner_index.h"
#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/registry.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/messaging/message_poll.h"
#include "platform/text_rules.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"

namespace kv {
namespace {

// A branch's owner: server, circuit id; a resistance's: server, circuit id,
// branch id.
constexpr int kBranchOwnerCells = 2;
constexpr int kResistanceOwnerCells = 3;

// The walks visit only the rows that may belong to what fires; the rows the
// indexes pass over would do nothing but repeat the restart test of the row
// before them, which gives the same answer while no code runs in between.
OwnerIndex& BranchesOfCircuits() {
  static OwnerIndex index(var::kBranches, kBranchOwnerCells);
  return index;
}

OwnerIndex& ResistancesOfBranches() {
  static OwnerIndex index(var::kRes, kResistanceOwnerCells);
  return index;
}

const rt::Value& ActiveServer() { return StateVar(var::kActiveServer); }

// What the call by address of each resistance row found when it was fired
// last: passes fire the same addresses again and again. A slot is only a
// guess at its row's call: it is run only while it is a call of the address
// being fired that still resolves as it was found. Slots never move: code
// that a lookup's error runs may fire more rows, and add their slots.
std::shared_ptr<const ResolvedCall>* CallSlot(size_t resistance_row) {
  static std::deque<std::shared_ptr<const ResolvedCall>> slots;
  if (slots.size() < resistance_row) slots.resize(resistance_row);
  return &slots[resistance_row - 1];
}

// Stands for the server in an owner key whose server is put in later.
const rt::Value* NoServer() {
  static const rt::Value zero(0);
  return &zero;
}

// The active server's row, or nullptr after the bound error when KV_AS
// names no row of KV_SERVERS (code the loop ran may have set it so).
const rt::Value* ActiveRow() {
  const rt::Value& servers = StateVar(var::kServers);
  return rt::ElementOrRaise(servers, ToIndex(ActiveServer()));
}

// A shutdown test without a server's flag to read ends the loop, which
// would otherwise test on for ever.
bool ShutDown() {
  const rt::Value* server = ActiveRow();
  return server == nullptr || server->At(server_row::kShutdown).logical();
}

bool RestartRequested() {
  const rt::Value* server = ActiveRow();
  return server != nullptr && server->At(server_row::kRestart).logical();
}

// KV_DOEVENTS returns at once, running nothing, on an empty idle list.
bool IdleListEmpty() {
  const rt::Value& idle = StateVar(var::kIdle);
  return idle.is_array() && idle.Len() == 0;
}

// The shutdown test and, when it passes, the restart test that follows it
// with nothing run in between, reading the active server's row once.
enum class LoopSignal { kNone, kShutDown, kRestart };
// `*clean`: both flags were read without raising an error.
LoopSignal ShutDownThenRestart(bool* clean = nullptr) {
  const rt::Value* server = ActiveRow();
  if (server == nullptr) return LoopSignal::kShutDown;
  if (clean != nullptr) {
    const rt::Value::ArrayData* cells = server->ElementsIfArray();
    *clean = cells != nullptr && cells->size() >= server_row::kRestart &&
             (*cells)[server_row::kShutdown - 1].is_logical() &&
             (*cells)[server_row::kRestart - 1].is_logical();
  }
  if (server->At(server_row::kShutdown).logical()) return LoopSignal::kShutDown;
  return server->At(server_row::kRestart).logical() ? LoopSignal::kRestart : LoopSignal::kNone;
}

bool IsSet(const rt::Value& address) { return !rt::IsEmpty(address); }

// A switch that, trimmed and upper-cased, begins with "ON"; a text is
// tested in place, as every branch visit tests one.
bool SwitchedOn(const rt::Value& value) {
  if (value.is_text()) {
    return platform::StartsWithIgnoringCase(platform::TrimmedView(value.text()), "ON");
  }
  static const rt::Value kOn("ON");
  return NameMatches(value, kOn, kPrefixTrimmedUpper);
}

// The cells of a circuit row that one visit works with.
struct Circuit {
  rt::Value id;
  rt::Value name;
  rt::Value companion;
  bool has_companion;
};

constexpr std::string_view kCircuitsFolder = "Circuits\\";

// The cells of a branch row that a visit reads.
constexpr size_t kBranchCellsRead =
    std::max({branch_row::kBranchId, branch_row::kName, branch_row::kSwitch});

// The cells of a branch row that one visit works with, and the start of
// its resistances' addresses.
struct Branch {
  rt::Value id;
  rt::Value name;
  std::string_view address_prefix;  // "Circuits\c\b\", when both names are texts
  bool prefix_built;
};

// The poll, with the user's work area noted in KV_SYSMEM while it runs and
// selected again after it.
void PollAroundUserWorkArea() {
  dbf::Engine& engine = dbf::DefaultEngine();
  const std::string alias = engine.Alias();
  const uint32_t record = engine.RecordNumber();
  Sysmem(sysmem::kInsidePoll) = true;
  Sysmem(sysmem::kSavedAlias) = alias;
  Sysmem(sysmem::kSavedRecord) = record;
  KV_CVSER();
  Sysmem(sysmem::kInsidePoll) = false;
  Sysmem(sysmem::kSavedAlias) = "";
  Sysmem(sysmem::kSavedRecord) = 0;
  // A table the poll's handlers closed has no work area to go back to, and
  // then no other table's record may be moved.
  if (!alias.empty() && engine.SelectAlias(alias)) engine.GoTo(record);
}

// One call of KV_FIREON. Each step answers false when a shutdown test found
// the flag set: the loop then returns at once.
class Loop {
 public:
  explicit Loop(rt::Value start_resistance) : start_resistance_(std::move(start_resistance)) {}

  void Run() {
    while (Pass()) {
    }
  }

 private:
  bool Pass() {
    KV_DOEVENTS();
    PollAroundUserWorkArea();
    return CircuitWalk() && !ShutDown();
  }

  // A restart test, left out while the flags are fresh: it would read
  // false, as the test before it did.
  bool RestartTested() { return !flags_fresh_ && RestartRequested(); }

  bool CircuitWalk() {
    for (size_t number = 1; number <= StateVar(var::kCircuits).Len(); ++number) {
      const rt::Value& row = StateVar(var::kCircuits).At(number);
      flags_fresh_ = false;  // the server test may raise
      if (OfServer(row, &ActiveServer()) && !VisitCircuit(row)) return false;
      if (RestartTested()) {
        SetActiveSwitch(ServerSwitch::kRestart, false);
        number = 0;  // on with row 1
      }
    }
    return true;
  }

  // REQUIRES: `row` belongs to the active server. It is read before any
  // code runs, which may move the table's rows.
  bool VisitCircuit(const rt::Value& row) {
    const Circuit circuit{row.At(circuit_row::kCircuitId), row.At(circuit_row::kName),
                          row.At(circuit_row::kCompanionAddress),
                          IsSet(row.At(circuit_row::kCompanionAddress))};
    const rt::Value switch_value = row.At(circuit_row::kSwitch);
    Sysmem(sysmem::kFiringCircuit) = circuit.name;
    Sysmem(sysmem::kFiringBranch) = "No branch";
    Sysmem(sysmem::kFiringResistance) = "No resistance";
    if (circuit.has_companion) KV_CALLR(circuit.companion);
    if (ShutDown()) return false;
    if (StateVar(var::kBranches).Len() > 0 && SwitchedOn(switch_value)) {
      return BranchWalk(circuit);
    }
    return true;
  }

  bool BranchWalk(const Circuit& circuit) {
    flags_fresh_ = false;  // the circuit's companion ran since the last restart test
    if (circuit.name.is_text()) {
      prefix_.assign(kCircuitsFolder).append(circuit.name.text()).append(1, '\\');
      circuit_prefix_size_ = prefix_.size();
    }
    const rt::Value* const ids[] = {NoServer(), &circuit.id};
    const std::optional<OwnerKey> ids_key = KeyOf(ids);
    for (size_t number = 1; number <= StateVar(var::kBranches).Len(); ++number) {
      const rt::Value& rows = StateVar(var::kBranches);
      const rt::Value* const owner[] = {&ActiveServer(), &circuit.id};
      const OwnerIndex::Candidate next =
          BranchesOfCircuits().Next(rows, WithServer(ids_key, *owner[0]), number);
      if (next.row != number) {
        if (!flags_fresh_) {
          if (RestartRequested()) return true;
          number = next.row - 1;
          continue;
        }
        // Nothing ran: asked again, the index would give the same row.
        number = next.row;
        if (number > rows.Len()) return true;
      }
      const double direction = FireDirection();
      const rt::Value& row = rows.At(number);
      if (!next.owned) flags_fresh_ = false;  // the test may raise errors
      if ((next.owned || RowOwnedBy(row, owner)) && !VisitBranch(circuit, row, direction)) {
        return false;
      }
      if (RestartTested()) return true;
    }
    return true;
  }

  // The active server's firing direction; reading it may raise an error,
  // and the flags are then no longer fresh.
  double FireDirection() {
    const rt::Value* server = ActiveRow();
    if (server == nullptr) {
      flags_fresh_ = false;
      return 0;
    }
    const rt::Value::ArrayData* cells = server->ElementsIfArray();
    if (cells == nullptr || cells->size() < server_row::kFireDirection ||
        !(*cells)[server_row::kFireDirection - 1].is_number()) {
      flags_fresh_ = false;
    }
    return server->At(server_row::kFireDirection).number();
  }

  // REQUIRES: `row` belongs to the circuit; read before any code runs.
  bool VisitBranch(const Circuit& circuit, const rt::Value& row, double direction) {
    Branch branch{row.At(branch_row::kBranchId), row.At(branch_row::kName), "", false};
    const rt::Value switch_value = row.At(branch_row::kSwitch);
    if (circuit.name.is_text() && branch.name.is_text()) {
      prefix_.resize(circuit_prefix_size_);
      prefix_.append(branch.name.text()).append(1, '\\');
      branch.address_prefix = prefix_;
      branch.prefix_built = true;
    }
    Sysmem(sysmem::kFiringBranch) = branch.name;
    const rt::Value::ArrayData* cells = row.ElementsIfArray();
    if (cells == nullptr || cells->size() < kBranchCellsRead || !switch_value.is_text() ||
        !StateVar(var::kRes).is_array()) {
      flags_fresh_ = false;  // reading the cells or testing the switch may raise errors
    }
    if (StateVar(var::kRes).Len() == 0 || !SwitchedOn(switch_value)) return true;
    using namespace fire_direction;
    const bool ascending = direction == kAscending || direction == kAscendingThenDescending;
    const bool descending = direction == kDescending || direction == kAscendingThenDescending ||
                            direction == kDescendingAlias;
    if (ascending && !Ascending(circuit, branch)) return false;
    if (descending) return Descending(circuit, branch);
    return true;
  }

  bool Ascending(const Circuit& circuit, const Branch& branch) {
    const std::optional<OwnerKey> ids_key = IdsKey(circuit, branch);
    for (size_t number = 1;; ++number) {
      const rt::Value& rows = StateVar(var::kRes);
      if (number > rows.Len()) break;
      const rt::Value* const owner[] = {&ActiveServer(), &circuit.id, &branch.id};
      const OwnerIndex::Candidate next =
          ResistancesOfBranches().Next(rows, WithServer(ids_key, *owner[0]), number);
      if (next.row != number) {
        if (!flags_fresh_) {
          if (RestartRequested()) return true;
          number = next.row - 1;
          continue;
        }
        // Nothing ran: asked again, the index would give the same row.
        number = next.row;
        if (number > rows.Len()) break;
      }
      const rt::Value& row = rows.At(number);
      if (!next.owned) flags_fresh_ = false;  // the test may raise errors
      if (next.owned || RowOwnedBy(row, owner)) {
        bool clean = false;
        const LoopSignal signal = FireAscending(circuit, branch, row, number, flags_fresh_, &clean);
        flags_fresh_ = signal == LoopSignal::kNone && clean;
        if (signal == LoopSignal::kShutDown) return false;
        if (signal == LoopSignal::kRestart) return true;
      } else if (RestartRequested()) {
        return true;
      }
    }
    return true;
  }

  // Fires one resistance and answers the shutdown and restart tests after
  // it. A test that would read what the test before it read, nothing having
  // run in between, is left out: the first when `flags_fresh` and the names
  // are texts, those after a companion that is not set, and the one before
  // an empty idle list, which runs nothing. `*clean`: the last tests raised
  // no error.
  LoopSignal FireAscending(const Circuit& circuit, const Branch& branch, const rt::Value& row,
                           size_t number, bool flags_fresh, bool* clean) {
    TakeResistance(circuit, branch, row, number);
    if (!(flags_fresh && names_are_texts_) && ShutDown()) return LoopSignal::kShutDown;
    if (circuit.has_companion) {
      KV_CALLR(circuit.companion);
      if (ShutDown()) return LoopSignal::kShutDown;
    }
    RunResistance();
    if (circuit.has_companion) {
      if (ShutDown()) return LoopSignal::kShutDown;
      KV_CALLR(circuit.companion);
    }
    if (!IdleListEmpty()) {
      if (ShutDown()) return LoopSignal::kShutDown;
      KV_DOEVENTS();
    }
    return ShutDownThenRestart(clean);
  }

  bool Descending(const Circuit& circuit, const Branch& branch) {
    flags_fresh_ = false;
    const std::optional<OwnerKey> ids_key = IdsKey(circuit, branch);
    for (size_t number = StateVar(var::kRes).Len(); number >= 1; --number) {
      const rt::Value& rows = StateVar(var::kRes);
      const rt::Value* const owner[] = {&ActiveServer(), &circuit.id, &branch.id};
      OwnerIndex::Candidate previous{number, false};
      const bool in_table = number <= rows.Len();
      if (in_table) {
        previous = ResistancesOfBranches().Previous(rows, WithServer(ids_key, *owner[0]), number);
        if (previous.row != number) {
          if (RestartRequested() || previous.row == 0) return true;
          number = previous.row + 1;
          continue;
        }
      }
      // A row past the end (code run meanwhile replaced the table) raises
      // the bound error, and the walk reads the hook's answer in its place.
      rt::Value answer;
      if (!in_table) answer = rt::RaiseMissingElementAsRead(rows, number);
      const rt::Value& row = in_table ? rows.At(number) : answer;
      if (previous.owned || RowOwnedBy(row, owner)) {
        FireDescending(circuit, branch, row, number);
        const LoopSignal signal = ShutDownThenRestart();
        if (signal == LoopSignal::kShutDown) return false;
        if (signal == LoopSignal::kRestart) return true;
      } else if (RestartRequested()) {
        return true;
      }
    }
    return true;
  }

  // Up to the idle list; the shutdown test after it is the caller's.
  void FireDescending(const Circuit& circuit, const Branch& branch, const rt::Value& row,
                      size_t number) {
    TakeResistance(circuit, branch, row, number);
    if (IsSet(start_resistance_)) KV_CALLR(start_resistance_);
    RunResistance();
    if (circuit.has_companion) KV_CALLR(circuit.companion);
    if (!IdleListEmpty()) KV_DOEVENTS();
  }

  // The key of a resistance's owner but its server, read at every row.
  static std::optional<OwnerKey> IdsKey(const Circuit& circuit, const Branch& branch) {
    const rt::Value* const ids[] = {NoServer(), &circuit.id, &branch.id};
    return KeyOf(ids);
  }

  // Puts the name of the resistance `row`, row `number` of KV_RES, in
  // KV_SYSMEM cell 22 and makes its address, "Circuits\" + circuit + "\" +
  // branch + "\" + resistance, the names as stored: in address_ when they
  // are texts, else as the run time adds values, raising its argument
  // error, in odd_address_.
  void TakeResistance(const Circuit& circuit, const Branch& branch, const rt::Value& row,
                      size_t number) {
    const rt::Value& name = row.At(resistance_row::kName);
    resistance_row_ = number;
    Sysmem(sysmem::kFiringResistance) = name;
    names_are_texts_ = branch.prefix_built && name.is_text();
    if (names_are_texts_) {
      address_.assign(branch.address_prefix);
      address_ += name.text();
      return;
    }
    rt::Value address = rt::Add("Circuits\\", circuit.name);
    address = rt::Add(address, "\\");
    address = rt::Add(address, branch.name);
    address = rt::Add(address, "\\");
    odd_address_ = rt::Add(address, name);
  }

  void RunResistance() {
    if (names_are_texts_) {
      CallInSlot(address_, CallSlot(resistance_row_));
    } else {
      KV_CALLR(odd_address_);
    }
  }

  const rt::Value start_resistance_;
  // True while the shutdown and restart flags read by the last tests still
  // hold, both false: nothing, not even an error, has run since.
  bool flags_fresh_ = false;
  // The address prefix of the branch being visited, reused from one to the
  // next; its first circuit_prefix_size_ bytes name the circuit.
  std::string prefix_;
  size_t circuit_prefix_size_ = 0;
  // The resistance being fired: its address, reused from one to the next.
  bool names_are_texts_ = false;
  size_t resistance_row_ = 0;
  std::string address_;
  rt::Value odd_address_;
};

}  // namespace

rt::Value KV_FIREON() {
  const rt::Value* server = ActiveRow();
  if (server == nullptr) return rt::Value();
  const rt::Value start_resistance = server->At(server_row::kStartResistance);
  if (IsSet(start_resistance)) KV_CALLR(start_resistance);
  if (!KV_SYSWORK().logical()) return rt::Value();
  if (StateVar(var::kCircuits).Len() == 0) return rt::Value();
  Loop(start_resistance).Run();
  return rt::Value();
}

}  // namespace kv
