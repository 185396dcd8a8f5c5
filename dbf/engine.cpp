/*
 * Keeps work areas in a vector indexed by area number minus one and forwards each operation to the
 * Table of the selected area. Lookups through table() never grow the vector; only Selected() does,
 * when a table is placed or removed. Operations that need a table go through Need, which raises
 * the not-in-use error and yields null, so callers return false or do nothing. Opening, closing
 * and committing change the tables; selecting only changes selected_.
 */
#include "dbf/engine.h"

#include "dbf/errors.h"
#include "platform/text_rules.h"

namespace dbf {
namespace {

// The folder ends at the last \, / or :, and the extension starts at the last dot unless it is the
// first character. "share\KV2.DBF" gives "KV2", and ".dbf" stays ".DBF".
std::string AliasFromPath(std::string_view path) {
  size_t slash = path.find_last_of("\\/:");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return platform::UpperCased(name);
}

}  // namespace

Engine::Engine(platform::FileSystem* files) : files_(files), areas_(1) {}

Engine::~Engine() { CloseAll(); }

Engine::Area& Engine::Selected() {
  // Selecting area 5 while three exist grows the vector to five empty areas, so the index
  // selected_ - 1 is valid; selected_ is at least 1 because Select ignores lower numbers.
  if (areas_.size() < static_cast<size_t>(selected_)) areas_.resize(static_cast<size_t>(selected_));
  return areas_[static_cast<size_t>(selected_ - 1)];
}

Table* Engine::table() const {
  size_t index = static_cast<size_t>(selected_ - 1);
  return index < areas_.size() ? areas_[index].table.get() : nullptr;
}

Table* Engine::Need(std::string_view operation) {
  Table* open = table();
  if (open == nullptr) {
    Raise(Fault::kNoTable, "", operation, "work area " + std::to_string(selected_) + " is empty");
  }
  return open;
}

void Engine::SelectFree() {
  size_t index = 0;
  while (index < areas_.size() && areas_[index].table != nullptr) ++index;
  selected_ = static_cast<int>(index + 1);
}

void Engine::Select(int area) {
  if (area >= 1) selected_ = area;
}

bool Engine::SelectAlias(std::string_view alias) {
  std::string wanted = platform::UpperCased(alias);
  for (size_t index = 0; index < areas_.size(); ++index) {
    if (areas_[index].table != nullptr && areas_[index].alias == wanted) {
      selected_ = static_cast<int>(index + 1);
      return true;
    }
  }
  return false;
}

std::string Engine::Alias() const {
  size_t index = static_cast<size_t>(selected_ - 1);
  return index < areas_.size() && areas_[index].table != nullptr ? areas_[index].alias : "";
}

bool Engine::OpenShared(const std::string& path, std::string_view alias) {
  net_error_ = false;
  // Closing first means a failed open leaves the work area empty, as the header promises.
  Close();
  std::unique_ptr<Table> opened = Table::Open(files_, path);
  if (opened == nullptr) return false;
  Area& area = Selected();
  area.table = std::move(opened);
  area.alias = alias.empty() ? AliasFromPath(path) : platform::UpperCased(alias);
  return true;
}

void Engine::Close() {
  Table* open = table();
  if (open == nullptr) return;
  open->Close();
  Area& area = Selected();
  area.table.reset();
  area.alias.clear();
}

void Engine::CloseAll() {
  // Close acts on the selected area, so each area is selected in turn and the caller's selection
  // is restored afterwards.
  int selected = selected_;
  for (size_t index = 0; index < areas_.size(); ++index) {
    selected_ = static_cast<int>(index + 1);
    Close();
  }
  selected_ = selected;
}

bool Engine::LockTable() {
  Table* open = Need("lock table");
  return open != nullptr && open->LockTable();
}

bool Engine::LockRecord() {
  Table* open = Need("lock record");
  return open != nullptr && open->LockRecord();
}

void Engine::Unlock() {
  if (Table* open = table()) open->Unlock();
}

bool Engine::Append() {
  net_error_ = false;
  Table* open = Need("append");
  return open != nullptr && open->Append();
}

rt::Value Engine::GetField(std::string_view name) {
  Table* open = table();
  if (open == nullptr) {
    // The hook's answer becomes the field value, which is why this uses table() instead of Need.
    return Raise(Fault::kNoTable, "", name, "work area " + std::to_string(selected_) + " is empty");
  }
  return open->GetField(name);
}

void Engine::PutField(std::string_view name, const rt::Value& value) {
  if (Table* open = Need(name)) open->PutField(name, value);
}

void Engine::GoTo(int64_t number) {
  if (Table* open = Need("go to")) open->GoTo(number);
}

uint32_t Engine::RecordNumber() const {
  Table* open = table();
  return open != nullptr ? open->RecordNumber() : 0;
}

uint32_t Engine::RecordCount() {
  Table* open = table();
  return open != nullptr ? open->RecordCount() : 0;
}

void Engine::Delete() {
  if (Table* open = Need("delete")) open->Delete();
}

bool Engine::Deleted() {
  Table* open = Need("deleted");
  return open != nullptr && open->Deleted();
}

void Engine::CommitAll() {
  for (Area& area : areas_) {
    // Commits every work area with a table, not only the selected one.
    if (area.table != nullptr) area.table->Commit();
  }
}

// Never destroyed: closing tables at exit would run after the run time's
// clock and error hook may be gone. Programs close their tables themselves.
Engine& DefaultEngine() {
  static Engine* engine = new Engine(platform::DefaultFileSystem());
  return *engine;
}

}  // namespace dbf
