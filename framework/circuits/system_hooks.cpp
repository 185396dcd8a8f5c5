/*
 * Keeps one list of hook entries per system event, with functions that register, remove and raise
 * hooks. KV_SYSADD, KV_SYSDEL and KV_SYSRUN first pass the event through EventNumber, so a bad
 * number raises one error and leaves every list as it was. KV_SYSADD and KV_SYSDEL edit a list
 * inside EditRows. KV_SYSRUN walks the list, fetching it again for each entry because hooks run
 * arbitrary code. It reads the two KV_SYSMEM cells that the setters at the end write: the events
 * switch and the hook result flag.
 */
#include "framework/circuits/system_hooks.h"

#include <array>

#include "framework/circuits/nets.h"
#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/registry.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "runtime/error.h"

namespace kv {
namespace {

// The hook address of each system event, event k at k - 1.
constexpr std::array<const char*, kSystemEventCount> kHookAddresses = {
    // Data events.
    R"(Circuits\networks_data_events\Atoms_Events\atom_open)",            //  1
    R"(Circuits\networks_data_events\Atoms_Events\atom_close)",           //  2
    R"(Circuits\networks_data_events\Shells_Events\shell_open)",          //  3
    R"(Circuits\networks_data_events\Shells_Events\shell_close)",         //  4
    R"(Circuits\networks_data_events\SubShells_Events\subshell_open)",    //  5
    R"(Circuits\networks_data_events\SubShells_Events\subshell_close)",   //  6
    R"(Circuits\networks_data_events\SubShells_Events\electron_add)",     //  7
    R"(Circuits\networks_data_events\SubShells_Events\electron_delete)",  //  8
    R"(Circuits\networks_data_events\SubShells_Events\electron_read)",    //  9
    R"(Circuits\networks_data_events\SubShells_Events\electron_change)",  // 10
    R"(Circuits\networks_data_events\Vessels_Events\vessel_open)",        // 11
    R"(Circuits\networks_data_events\Vessels_Events\vessel_close)",       // 12
    R"(Circuits\networks_data_events\Reactions_Events\Reaction_open)",    // 13
    R"(Circuits\networks_data_events\Reactions_Events\Reaction_close)",   // 14
    // Code events.
    R"(Circuits\networks_Code_events\Circuit_Events\Circuit_Start)",         // 15
    R"(Circuits\networks_Code_events\Circuit_Events\Circuit_end)",           // 16
    R"(Circuits\networks_Code_events\Branch_Events\Branch_Start)",           // 17
    R"(Circuits\networks_Code_events\Branch_Events\Branch_end)",             // 18
    R"(Circuits\networks_Code_events\Resistances_Events\Resistance_Start)",  // 19
    R"(Circuits\networks_Code_events\Resistances_Events\Resistance_end)",    // 20
    // Veto events.
    R"(Circuits\networks_veto_events\Veto_Events\Veto_request)",   // 21
    R"(Circuits\networks_veto_events\Veto_Events\Veto_accepted)",  // 22
    R"(Circuits\networks_veto_events\Veto_Events\Veto_refused)",   // 23
};

struct EventRange {
  int first;
  int last;
};
constexpr EventRange kDataEvents{1, 14};
constexpr EventRange kCodeEvents{15, 20};
constexpr EventRange kVetoEvents{21, 23};

// Type and net are read once, so every event of the range gets the same type number and net.
// Example: kCodeEvents adds six entries, from event 15 under kHookAddresses[14] to event 20 under
// kHookAddresses[19].
void RegisterHooks(EventRange events) {
  const rt::Value type = KV_SERTYPE();
  const rt::Value net = Sysmem(sysmem::kCurrentNet);
  for (int event = events.first; event <= events.last; ++event) {
    KV_SYSADD(event, kHookAddresses[event - 1], type, net);
  }
}

// The list number of `event`, or 0 after raising its error. The bounds are
// the 23 events, not the length of KV_KVSYS, which a program may change.
size_t EventNumber(const rt::Value& event) {
  // Text or NIL raises the argument error. 0 is the failure answer because no event has number 0,
  // and every caller stops on it.
  if (!event.is_number()) {
    rt::RaiseArgumentError("array access", {StateVar(var::kSystemHooks), event});
    return 0;
  }
  const size_t number = ToIndex(event);
  if (number >= 1 && number <= kSystemEventCount) return number;
  rt::RaiseBoundError(StateVar(var::kSystemHooks), event, rt::Access::kReading);
  return 0;
}

// The list of event `number`, read afresh: code run by a hook may replace
// the lists (KV_ON does).
rt::Value HookList(size_t number) { return StateVar(var::kSystemHooks).At(number); }

// Shared body of the four setters: stores the boolean in the cell and answers empty.
rt::Value SetCell(int cell, bool on) {
  Sysmem(cell) = on;
  return rt::Value();
}

}  // namespace

rt::Value KV_SRDATA() {
  RegisterHooks(kDataEvents);
  return rt::Value();
}

rt::Value KV_SRCODE() {
  RegisterHooks(kCodeEvents);
  return rt::Value();
}

rt::Value KV_SRVETO() {
  RegisterHooks(kVetoEvents);
  return rt::Value();
}

rt::Value KV_SYSADD(const rt::Value& event, const rt::Value& address, const rt::Value& type,
                    const rt::Value& net) {
  const size_t number = EventNumber(event);
  if (number == 0) return rt::Value();
  EditRows(var::kSystemHooks, [&] {
    // The fourth field is the server active now, not an argument; KV_SYSRUN makes it active again
    // around the hook.
    HookList(number).Append(rt::Value::ArrayOf({address, type, net, StateVar(var::kActiveServer)}));
  });
  return rt::Value();
}

rt::Value KV_SYSDEL(const rt::Value& event, const rt::Value& address, const rt::Value& type,
                    const rt::Value& net) {
  const size_t number = EventNumber(event);
  if (number == 0) return rt::Value();
  EditRows(var::kSystemHooks, [&] {
    const rt::Value list = HookList(number);
    bool removed = false;
    // entry advances only when nothing was deleted, since Delete moves the later entries up, and
    // Len is read again as the list shrinks. Example: with A, B, C and B matching, entry 2 is
    // deleted, entry stays 2 and then reads C.
    for (size_t entry = 1; entry <= list.Len();) {
      const rt::Value hook = list.At(entry);
      // Address and net match as prefixes, the type exactly, so an empty address and net with type
      // 7 remove every type-7 entry.
      if (NameMatches(hook.At(hook_row::kAddress), address, kPrefixAsStored) &&
          NameMatches(hook.At(hook_row::kServerType), type, kExactAsStored) &&
          NameMatches(hook.At(hook_row::kNetName), net, kPrefixAsStored)) {
        list.Delete(entry);
        removed = true;
      } else {
        ++entry;
      }
    }
    return removed;
  });
  return rt::Value();
}

rt::Value KV_SYSRUN(const rt::Value& event) {
  rt::Value answer = true;
  // The switch is tested before EventNumber, so while it is off even number 99 raises nothing and
  // the answer is true.
  if (!Sysmem(sysmem::kSystemEventsOn).logical()) return answer;
  const size_t number = EventNumber(event);
  if (number == 0) return answer;
  const rt::Value net = KV_GETNETNAME();
  // List and length are fetched again on each pass. An entry appended by a hook runs in this walk,
  // and once KV_ON replaces the lists the walk ends if the new list is shorter.
  for (size_t entry = 1; entry <= HookList(number).Len(); ++entry) {
    // Copied: the hook may remove entries and move the list's rows.
    const rt::Value hook = HookList(number).At(entry);
    if (!NameMatches(hook.At(hook_row::kNetName), net, kExactTrimmedUpper)) continue;
    // KV_AS becomes the entry's server so that KV_CALLR uses the call text that server registered.
    // It then goes back to the caller for the next entry and the return.
    const rt::Value noted = StateVar(var::kActiveServer);
    StateVar(var::kActiveServer) = hook.At(hook_row::kServer);
    KV_CALLR(hook.At(hook_row::kAddress));
    StateVar(var::kActiveServer) = noted;
    // Each hook's flag replaces the answer and the flag is reset, so the last matching hook
    // decides. A flag left false before the run answers for the first hook unless that hook sets
    // it.
    answer = Sysmem(sysmem::kHookResult);
    Sysmem(sysmem::kHookResult) = true;
  }
  return answer;
}

rt::Value KV_SYSON() { return SetCell(sysmem::kSystemEventsOn, true); }
rt::Value KV_SYSOFF() { return SetCell(sysmem::kSystemEventsOn, false); }
rt::Value KV_SYSSTATUS() { return Sysmem(sysmem::kSystemEventsOn); }

rt::Value KV_SFON() { return SetCell(sysmem::kHookResult, true); }
rt::Value KV_SFOFF() { return SetCell(sysmem::kHookResult, false); }

}  // namespace kv
