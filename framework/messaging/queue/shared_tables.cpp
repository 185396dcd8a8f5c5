#include "framework/messaging/queue/shared_tables.h"

#include <optional>
#include <string>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "platform/file_operations.h"
#include "runtime/error.h"

namespace kv {
namespace {

bool MarkedOpen() {
  const rt::Value& open = Sysmem(sysmem::kSharedTableOpen);
  return open.is_logical() && open.logical();
}

void MarkClosed() {
  Sysmem(sysmem::kSharedTableOpen) = false;
  Sysmem(sysmem::kSharedTableAlias) = "";
}

// Selects the work area of the open shared table; false when the alias of
// cell 41 names no open work area (the program closed every table).
bool SelectOpenTable() {
  const rt::Value& alias = Sysmem(sysmem::kSharedTableAlias);
  return alias.is_text() && dbf::DefaultEngine().SelectAlias(alias.text());
}

// The shared folder + separator + file, joined as the run time's "+" joins:
// a part that is not a text raises the argument error, and a text answer
// stands for the whole path.
std::optional<std::string> TablePath(const rt::Value& file) {
  const rt::Value& folder = Sysmem(sysmem::kSharedFolder);
  if (folder.is_text() && file.is_text()) {
    return folder.text() + platform::PathSeparator() + file.text();
  }
  const rt::Value answer = rt::RaiseArgumentError("+", {folder, file});
  if (!answer.is_text()) return std::nullopt;
  return answer.text();
}

}  // namespace

bool OpenSharedTable(const rt::Value& file) {
  if (MarkedOpen()) {
    if (SelectOpenTable()) return true;
    MarkClosed();
  }
  const std::optional<std::string> path = TablePath(file);
  if (!path) return false;
  dbf::Engine& engine = dbf::DefaultEngine();
  engine.SelectFree();
  // A failed open has raised its error; whatever the handler decided, no
  // table is open, so nothing may be marked open.
  if (!engine.OpenShared(*path)) return false;
  Sysmem(sysmem::kSharedTableOpen) = true;
  Sysmem(sysmem::kSharedTableAlias) = engine.Alias();
  return true;
}

rt::Value KV_OVFILE(const rt::Value& file) {
  OpenSharedTable(file);
  return rt::Value();
}

rt::Value KV_CVFILE() {
  if (!MarkedOpen()) return rt::Value();
  const bool selected = SelectOpenTable();
  MarkClosed();
  // Without its work area there is nothing of ours to close; the selected
  // work area is the program's own.
  if (selected) dbf::DefaultEngine().Close();
  return rt::Value();
}

}  // namespace kv
