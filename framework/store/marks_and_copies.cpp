/*
 * Looks up subshells by name through LookUpSubshell, then walks KV_VARS to rename, copy or move
 * the variable electrons whose atom, shell and subshell ids match. Renames and moves change rows
 * in place inside EditRows, whose callback returns whether any row changed. Copies append new rows
 * through AppendRow with fresh ids from NextId. Marks use kMarkRule, and copies and moves use
 * kTransferRule. The public calls take the source either from the active names in KV_SYSMEM cells
 * 1 to 3 or from their own first three arguments.
 */
#include "framework/store/marks_and_copies.h"

#include <cstddef>
#include <optional>
#include <string>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/store/electron_rows.h"
#include "framework/store/subshell_lookup.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace kv {
namespace {

// Matches on any server: the atom and subshell exactly, the shell by prefix, all trimmed and
// upper-cased. A miss yields empty ids rather than an error.
const SubshellRule kMarkRule{kAnyServer, kExactTrimmedUpper, kPrefixTrimmedUpper,
                             kExactTrimmedUpper, NotFound::kEmpty};
// Every part is matched by upper-cased prefix with nothing trimmed, so 'a', 'shell', 's' finds
// A/SHELL1/SS while ' A' finds nothing.
const SubshellRule kTransferRule{kAnyServer, kPrefixUpper, kPrefixUpper, kPrefixUpper,
                                 NotFound::kEmpty};

// Both ends' ids are resolved before any row is read or changed.
struct Transfer {
  SubshellIds source;
  SubshellIds target;
};

// The target is looked up before the source.
Transfer LookUpTransfer(const rt::Value& source_atom, const rt::Value& source_shell,
                        const rt::Value& source_subshell, const rt::Value& target_atom,
                        const rt::Value& target_shell, const rt::Value& target_subshell) {
  Transfer transfer;
  transfer.target = LookUpSubshell(target_atom, target_shell, target_subshell, kTransferRule);
  transfer.source = LookUpSubshell(source_atom, source_shell, source_subshell, kTransferRule);
  return transfer;
}

Transfer FromActiveSubshell(const rt::Value& atom, const rt::Value& shell,
                            const rt::Value& subshell) {
  // The active names in cells 1 to 3 are the source; the three arguments name the target.
  return LookUpTransfer(Sysmem(sysmem::kActiveAtom), Sysmem(sysmem::kActiveShell),
                        Sysmem(sysmem::kActiveSubshell), atom, shell, subshell);
}

bool IsVariableIn(const rt::Value& row, const SubshellIds& ids) {
  // Ids are tested first, so rows of other subshells never reach the type test and cannot raise
  // its argument error.
  return InSubshell(row, ids) && IsVariableElectron(row);
}

void Copy(const Transfer& transfer) {
  const rt::Value rows = StateVar(var::kVars);
  const size_t present = rows.Len();  // the copies appended below are not copied again
  for (size_t index = 1; index <= present; ++index) {
    const rt::Value row = rows.At(index);  // a copy: appending may move the table's cells
    if (!IsVariableIn(row, transfer.source)) continue;
    // NextId advances the counter once per copy, so copying three electrons after ids up to 3
    // gives 4, 5 and 6.
    const rt::Value id = NextId(server_row::kElectronCounter);
    // Server, name and value come from the source row, while the three ids come from the target. A
    // subshell copied into itself therefore gets its copies beside the originals.
    AppendRow(var::kVars,
              {row.At(electron_row::kServer), transfer.target.atom, transfer.target.shell,
               transfer.target.subshell, id, electron_row::kTypeVariable,
               row.At(electron_row::kName), row.At(electron_row::kValue)});
  }
}

void Move(const Transfer& transfer) {
  // Only the three parent ids change, so row positions, electron ids and any indexes pointing at
  // these rows stay valid.
  EditRows(var::kVars, [&transfer] {
    bool moved = false;
    const rt::Value rows = StateVar(var::kVars);
    for (const rt::Value& row : rows.Elements()) {
      if (!IsVariableIn(row, transfer.source)) continue;
      row.Set(electron_row::kAtomId, transfer.target.atom);
      row.Set(electron_row::kShellId, transfer.target.shell);
      row.Set(electron_row::kSubshellId, transfer.target.subshell);
      moved = true;
    }
    return moved;
  });
}

}  // namespace

rt::Value KV_ADDMARK(const rt::Value& mark, const rt::Value& atom, const rt::Value& shell,
                     const rt::Value& subshell) {
  // The subshell is resolved before the edit. The mark is checked only at the first matching
  // variable, so a non-text mark with no match raises nothing.
  const SubshellIds ids = LookUpSubshell(atom, shell, subshell, kMarkRule);
  EditRows(var::kVars, [&mark, &ids] {
    std::optional<std::string> trimmed_mark;  // taken at the first electron to rename
    bool renamed = false;
    const rt::Value rows = StateVar(var::kVars);
    for (const rt::Value& row : rows.Elements()) {
      if (!IsVariableIn(row, ids)) continue;
      if (!trimmed_mark) {
        if (!mark.is_text()) {
          // The loop stops at once, so nothing is renamed and the callback reports no change.
          rt::RaiseArgumentError("text expected", {mark});
          break;
        }
        trimmed_mark = rt::Trimmed(mark.text());
      }
      const rt::Value& name = row.At(electron_row::kName);
      if (!name.is_text()) {
        // Unlike a bad mark, this skips only this electron; later matches are still renamed.
        rt::RaiseArgumentError("text expected", {name});
        continue;
      }
      // Example: mark ' X_' and name ' A ' give 'X_A'.
      row.Set(electron_row::kName, *trimmed_mark + rt::Trimmed(name.text()));
      renamed = true;
    }
    return renamed;
  });
  return rt::Value();
}

rt::Value KV_COPYTA(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell) {
  Copy(FromActiveSubshell(atom, shell, subshell));
  return rt::Value();
}

rt::Value KV_ACOPYTA(const rt::Value& source_atom, const rt::Value& source_shell,
                     const rt::Value& source_subshell, const rt::Value& target_atom,
                     const rt::Value& target_shell, const rt::Value& target_subshell) {
  // Arguments arrive source first, while LookUpTransfer still resolves the target before the
  // source.
  Copy(LookUpTransfer(source_atom, source_shell, source_subshell, target_atom, target_shell,
                      target_subshell));
  return rt::Value();
}

rt::Value KV_MOVETA(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell) {
  Move(FromActiveSubshell(atom, shell, subshell));
  return rt::Value();
}

rt::Value KV_AMOVETA(const rt::Value& source_atom, const rt::Value& source_shell,
                     const rt::Value& source_subshell, const rt::Value& target_atom,
                     const rt::Value& target_shell, const rt::Value& target_subshell) {
  Move(LookUpTransfer(source_atom, source_shell, source_subshell, target_atom, target_shell,
                      target_subshell));
  return rt::Value();
}

}  // namespace kv
