/*
 * Adds atoms, shells, subshells and electrons to the active server's tables, adds atom names to
 * the last vessel, and passes atoms and shells on as reaction items. It also names the atom, shell
 * and subshell cells of the last channel or connection. Each public verb first tests Flag() and
 * Flag2() for the defining and item work, then tests Flag3() separately, so one call can both
 * define a row and name a cell. The unnamed-namespace helpers each append one row and show it when
 * the trace is on. Their parent ids are the counters that earlier helpers bumped.
 */
#include "framework/verbs/matter_verbs.h"

#include <optional>
#include <string_view>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/trace.h"
#include "framework/verbs/link_verbs.h"
#include "framework/verbs/vessel_verbs.h"

namespace kv {
namespace {

void DefineAtom(const rt::Value& name) {
  // The atom counter bumped here is the parent that DefineShell, DefineSubshell and KV_NEWVAR
  // read. With the counter at 2, the atom takes id 3.
  const rt::Value id = NextId(server_row::kAtomCounter);
  const rt::Value row = AppendRow(var::kAtoms, {StateVar(var::kActiveServer), id, name});
  if (!TraceOn()) return;
  ShowTrace(" Creating New ATOM...",
            {{" ATOM NAME                : ", row.At(atom_row::kName), Field::kText},
             {" ATOM ID                  : ", row.At(atom_row::kAtomId), Field::kNumber}});
}

void FillVessel(const rt::Value& name) {
  // A vessel atom takes no id of its own. It records the active server, the vessel counter's
  // current value and the name, so it belongs to the vessel created last in that server.
  const rt::Value row = AppendRow(
      var::kVesselAtoms, {StateVar(var::kActiveServer), Counter(server_row::kVesselCounter), name});
  if (!TraceOn()) return;
  ShowTrace(
      " Adding New ATOM TO VESSEL...",
      {{" ATOM NAME                  : ", row.At(vessel_atom_row::kAtomName), Field::kText},
       {" VESSEL ID                  : ", row.At(vessel_atom_row::kVesselId), Field::kNumber}});
}

void DefineShell(const rt::Value& name) {
  const rt::Value id = NextId(server_row::kShellCounter);
  // With the atom counter at 2 and the shell counter at 3, this appends {server,2,4,name}.
  const rt::Value row = AppendRow(
      var::kShells, {StateVar(var::kActiveServer), Counter(server_row::kAtomCounter), id, name});
  if (!TraceOn()) return;
  ShowTrace(" Creating New SHELL...",
            {{" ATOM ID                : ", row.At(shell_row::kAtomId), Field::kNumber},
             {" SHELL ID               : ", row.At(shell_row::kShellId), Field::kNumber},
             {" SHELL NAME             : ", row.At(shell_row::kName), Field::kText}});
}

void DefineSubshell(const rt::Value& name) {
  const rt::Value id = NextId(server_row::kSubshellCounter);
  const rt::Value row =
      AppendRow(var::kSubshells, {StateVar(var::kActiveServer), Counter(server_row::kAtomCounter),
                                  Counter(server_row::kShellCounter), id, name});
  if (!TraceOn()) return;
  ShowTrace(" Creating New SUBSHELL...",
            {{" ATOM ID                : ", row.At(subshell_row::kAtomId), Field::kNumber},
             {" SHELL ID               : ", row.At(subshell_row::kShellId), Field::kNumber},
             {" SUBSHELL ID            : ", row.At(subshell_row::kSubshellId), Field::kNumber},
             {" SUBSHELL NAME          : ", row.At(subshell_row::kName), Field::kText}});
}

// Picks the trace title from an electron type. A type that is not a number, or that matches none
// of the three constants, gives no title.
std::optional<std::string_view> ElectronTitle(const rt::Value& type) {
  if (!type.is_number()) return std::nullopt;
  const double number = type.number();
  if (number == electron_row::kTypeVariable) return " Creating New ELECTRON(VARIABLE)...";
  if (number == electron_row::kTypeDataBlock) return " Creating New ELECTRON(DATABLOCK)...";
  if (number == electron_row::kTypeReference) return " Creating New ELECTRON(REFRENCE)...";
  return std::nullopt;
}

}  // namespace

rt::Value KV_NEWATOM(const rt::Value& name) {
  using namespace flag_mode;
  // Both the defining and the item work need Flag() below kMatterClosed. The channel and
  // connection naming further down does not, so with a higher Flag() only that naming runs.
  if (Flag() < kMatterClosed) {
    // Defining needs Flag2() kDefine. Flag() then picks an atom row (kMatter) or a vessel atom
    // (kVesselFilling); any other Flag() does nothing here.
    if (Flag2() == kDefine) {
      if (Flag() == kMatter) {
        DefineAtom(name);
      } else if (Flag() == kVesselFilling) {
        FillVessel(name);
      }
    } else if (Flag2() == kReactionItems) {
      // In the item mode an atom becomes only a reaction item and never an atom row, even with
      // Flag() kMatter.
      KV_NEWRITEM(name, reaction_item_row::kTypeAtom);
    }
  }
  if (Flag3() == kVetoSection) SetLastCell(var::kChannels, channel_row::kAtomName, name);
  // k 5 is cell 9 of the last connection, through KV_CONSET's base.
  if (Flag3() == kConnectionSection) KV_CONSET(name, 5);
  return rt::Value();
}

rt::Value KV_NEWSHELL(const rt::Value& name) {
  using namespace flag_mode;
  if (Flag() < kMatterClosed) {
    // Unlike KV_NEWATOM, a shell row is defined whenever Flag() is kMatter, whatever Flag2() is.
    // So in the item mode with Flag() 1, one call adds both a shell row and an item.
    if (Flag() == kMatter) DefineShell(name);
    if (Flag2() == kReactionItems) KV_NEWRITEM(name, reaction_item_row::kTypeShell);
  }
  if (Flag3() == kVetoSection) SetLastCell(var::kChannels, channel_row::kShellName, name);
  if (Flag3() == kConnectionSection) KV_CONSET(name, 6);
  return rt::Value();
}

rt::Value KV_NEWSUBSHELL(const rt::Value& name) {
  using namespace flag_mode;
  // A subshell has no reaction-item path and no Flag2() test: only Flag() kMatter defines it.
  if (Flag() == kMatter) DefineSubshell(name);
  if (Flag3() == kVetoSection) SetLastCell(var::kChannels, channel_row::kSubshellName, name);
  if (Flag3() == kConnectionSection) KV_CONSET(name, 7);
  return rt::Value();
}

rt::Value KV_NEWVAR(rt::Args args) {
  const rt::Value& name = args[0];
  const rt::Value& type = args[1];
  // The value is chosen by argument count before any flag test. Two arguments give the text
  // "NULL"; a third argument is stored as passed. With one argument the tests show type and value
  // stored empty.
  const rt::Value value = args.count() == 2 ? rt::Value("NULL") : args[2];
  if (Flag() != flag_mode::kMatter) return rt::Value();
  const rt::Value id = NextId(server_row::kElectronCounter);
  // An electron's parents are the last atom, shell and subshell of the active server. With
  // counters 2, 3 and 4 and no electron yet, the row is {1,2,3,4,1,type,name,value}.
  const rt::Value row =
      AppendRow(var::kVars, {StateVar(var::kActiveServer), Counter(server_row::kAtomCounter),
                             Counter(server_row::kShellCounter),
                             Counter(server_row::kSubshellCounter), id, type, name, value});
  if (!TraceOn()) return rt::Value();
  // When ElectronTitle gives no title, the trace begins with its two empty rows, as the tests'
  // type-9 case shows.
  ShowTrace(ElectronTitle(type),
            {{" ATOM ID                : ", row.At(electron_row::kAtomId), Field::kNumber},
             {" SHELL ID               : ", row.At(electron_row::kShellId), Field::kNumber},
             {" SUBSHELL ID            : ", row.At(electron_row::kSubshellId), Field::kNumber},
             {" ELECTRON ID            : ", row.At(electron_row::kElectronId), Field::kNumber},
             {" ELECTRON TYPE          : ", row.At(electron_row::kType), Field::kNumber},
             {" ELECTRON NAME          : ", row.At(electron_row::kName), Field::kText}});
  return rt::Value();
}

}  // namespace kv
