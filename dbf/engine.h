// The table engine: numbered work areas, each holding at most one table
// open in shared mode under an alias, one of them selected. Every table
// operation acts on the selected work area; selecting another leaves the
// others' tables open where they are.
//
// Errors are raised through the run time's error hook (dbf/errors.h) where
// they happen. An operation that needs a table raises the not-in-use error
// on an empty work area. When the hook returns, the operation gives up with
// a neutral result; nothing is retried.
//
// The network-error indicator is set by the error handler when it lets a
// table open or append fail quietly; an open or an append clears it first,
// so it always speaks of the last of them.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_DBF_ENGINE_H_
#define ORBENTA_DBF_ENGINE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/table.h"
#include "platform/shared_file.h"
#include "runtime/value.h"

namespace dbf {

class Engine {
 public:
  // `files` must outlive the engine. Work area 1 is selected.
  explicit Engine(platform::FileSystem* files);
  // Closes every open table (pending writes reach their files).
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Selects the lowest-numbered work area that holds no table.
  void SelectFree();
  // Selects work area `area` (from 1).
  void Select(int area);
  // Selects the work area whose alias is `alias` (any case). False, leaving
  // the selection as it was, when no open work area has that alias.
  bool SelectAlias(std::string_view alias);
  int selected() const { return selected_; }
  // The selected work area's alias; "" when it holds no table.
  std::string Alias() const;

  // Opens the existing table `path` shared and read-write in the selected
  // work area, closing what it held first. The alias is `alias`, or when
  // that is empty the file name without folder and extension, upper-cased
  // ("KV2" for "share\KV2.DBF"). Raises the open, corruption or read error
  // and returns false when the table cannot be opened; the work area is
  // then empty.
  bool OpenShared(const std::string& path, std::string_view alias = {});
  // Closes the selected work area's table: pending writes and the header
  // reach the file, its locks are released. Nothing when it is empty.
  void Close();
  // Closes the tables of every work area.
  void CloseAll();

  bool LockTable();
  bool LockRecord();
  void Unlock();
  bool Append();
  rt::Value GetField(std::string_view name);
  void PutField(std::string_view name, const rt::Value& value);
  void GoTo(int64_t number);
  // 0 on an empty work area.
  uint32_t RecordNumber() const;
  // 0 on an empty work area.
  uint32_t RecordCount();
  void Delete();
  bool Deleted();
  // Commits the table of every work area (see Table::Commit).
  void CommitAll();

  bool net_error() const { return net_error_; }
  void set_net_error(bool value) { net_error_ = value; }

  // The selected work area's table, or null; for tests and benchmarks.
  Table* table() const;

 private:
  struct Area {
    std::unique_ptr<Table> table;
    std::string alias;
  };

  Area& Selected();
  // The selected table, raising the not-in-use error for `operation` when
  // there is none.
  Table* Need(std::string_view operation);

  platform::FileSystem* files_;
  std::vector<Area> areas_;  // area n at index n - 1, grown on demand
  int selected_ = 1;
  bool net_error_ = false;
};

// The process's engine, over the operating system's files: the framework's
// tables and the error handler's "close every table" meet here. It is never
// destroyed: call CloseAll before the process ends, or pending writes and
// header rewrites are lost.
Engine& DefaultEngine();

}  // namespace dbf

#endif  // ORBENTA_DBF_ENGINE_H_
