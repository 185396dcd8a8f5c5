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

  // The locks below are the byte-range locks of docs/dbf_format.md, held by
  // the selected work area's handle; another process's locks, or another
  // work area's on the same file, refuse them. The changed record of the
  // work area reaches the file before a lock is taken or released (the
  // write error is raised should that fail), and taking a lock makes the
  // record read afresh on its next use.

  // Locks the whole table, in one try. First releases the work area's
  // record lock, which stays released when the table lock is refused. True
  // when held, also when it already was; false when another holder has the
  // table or one of its records locked, which raises nothing. Raises the
  // not-in-use error and returns false on an empty work area.
  bool LockTable();
  // Locks the current record, in one try. While the table lock is held,
  // true at once without locking. Otherwise first releases the record lock
  // held before, which stays released when this one is refused. True when
  // held; false when another holder has the record or the table locked,
  // which raises nothing. Raises the not-in-use error and returns false on
  // an empty work area. The empty record past the end locks by its number,
  // count + 1, the number the next append takes.
  bool LockRecord();
  // Releases the work area's table lock and record lock. Nothing, and no
  // error, on an empty work area.
  void Unlock();
  // Appends a blank record (every byte a blank, live) and makes it current:
  // waits for the header lock, numbers the record count + 1 from the file's
  // size, locks that record in one try unless the table lock is held (the
  // record lock held before is released first), writes the record and
  // releases the header lock. The header's count is rewritten at the next
  // commit or close. True when appended: a lock of this work area then
  // covers the new record, so its fields can be written at once. False,
  // with the header lock released, after raising the append-lock error when
  // the record's lock is refused (another holder has that record or the
  // table locked; nothing is written), or the read or write error when the
  // file fails. Clears the network-error indicator first. Raises the
  // not-in-use error and returns false on an empty work area.
  bool Append();
  // The value of field `name` (any case, trailing blanks of either name
  // ignored) in the current record, decoded by its type (dbf/field_codec.h);
  // a blank field of its type for the empty record past the end. Takes no
  // lock; a record not read since the open or since its lock was taken is
  // read now (the read error is raised should that fail, and the bytes not
  // read read as blanks). A field the table does not have raises the undefined-variable
  // error, and an empty work area the not-in-use error (naming `name`); the
  // hook's answer is then returned.
  rt::Value GetField(std::string_view name);
  // The length of the selected table's field `name`, found as GetField
  // finds it; 0 when the work area is empty or the table has no such field.
  int FieldLength(std::string_view name) const;
  // Stores `value` in field `name` of the current record, in the work
  // area's buffer: it reaches the file before the work area goes to another
  // record, appends, takes or releases a lock, commits or closes. A text is
  // cut to the field's length or padded with blanks.
  // REQUIRES: a lock of this work area covers the record: the table lock,
  // or the record lock of this record (taken by LockRecord or Append).
  // Raises, and stores nothing: the unlocked error when no such lock is
  // held, the undefined-variable error for a field the table does not have,
  // the data type error for a value the field's type does not take (texts
  // for C fields, numbers for N and F, dates for D, logicals for L;
  // dbf/field_codec.h), the not-in-use error on an empty work area. On the
  // empty record past the end, under a lock that covers it, nothing is
  // stored and nothing raised.
  void PutField(std::string_view name, const rt::Value& value);
  // Makes record `number` current, after writing the work area's changed
  // record. The record is read afresh from the file, so it shows every
  // write that has reached it, this process's or another's; the read error
  // is raised should that fail. A number outside 1..count, the count taken
  // from the file's size, gives the empty record past the end, numbered
  // count + 1: it reads blank and takes no writes. Takes and releases no
  // lock: a record lock stays on the record it was taken for. Raises the
  // not-in-use error on an empty work area.
  void GoTo(int64_t number);
  // 0 on an empty work area.
  uint32_t RecordNumber() const;
  // 0 on an empty work area.
  uint32_t RecordCount();
  // Marks the current record deleted (its flag byte `*`), in the buffer as
  // PutField stores a field. When the record was not read since its lock
  // was taken, only the flag byte is written, so the rest of the record
  // stays as the file holds it. Records are never removed. Nothing on the
  // empty record past the end.
  // REQUIRES: a lock of this work area covers the record, as for PutField;
  // without one the unlocked error is raised and nothing is marked. Raises
  // the not-in-use error on an empty work area.
  void Delete();
  // True when the current record carries the deletion mark, also one made
  // by this work area and not yet written; false for the empty record past
  // the end. Takes no lock; reads the record as GetField does. Raises the
  // not-in-use error and returns false on an empty work area.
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
