// One table file open in shared mode in one work area: its layout, the
// current record's buffer and the locks this work area holds on the file.
//
// Failures are raised through the run time's error hook (dbf/errors.h) where
// they happen; when the hook returns, the operation gives up and answers
// with a neutral result (false, 0, the hook's value for a field read).
//
// Record count: never the header's, always (file size - header length) /
// record length, since other processes append without rewriting the header
// at once.
//
// Reads take no lock and see every write that has reached the file, this
// process's or another's: a record is read afresh each time it is gone to.
// After some records read one system call each, a table read at length is
// read through a view of the file (platform::FileView) instead, which sees
// the same bytes at no system call.
//
// Writes (fields, the deletion mark) change the record buffer; the buffer
// reaches the file before this work area moves to another record, releases
// a lock, commits or closes, so it is always written under the lock that
// allowed it. Taking a lock makes the next access read the record afresh;
// a deletion mark alone needs no read, as it writes only the flag byte.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_DBF_TABLE_H_
#define ORBENTA_DBF_TABLE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/layout.h"
#include "platform/shared_file.h"
#include "runtime/value.h"

namespace dbf {

class Table {
 public:
  // Opens the table at `path` shared and positions it on record 1. Raises
  // the open error (with the OS code), the corruption error or the read
  // error and returns null when that fails.
  static std::unique_ptr<Table> Open(platform::FileSystem* files, const std::string& path);

  // Does not write pending changes: call Close first.
  ~Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Writes the pending record and, when records were written, the header,
  // then releases every lock. The file closes with the object.
  void Close();

  // The whole-table lock, one try; first releases this work area's record
  // lock. True when held (also when already held).
  bool LockTable();
  // The current record's lock, one try; first releases the record lock held
  // before. True at once, without locking, while the table lock is held.
  bool LockRecord();
  // Releases the table lock and the record lock.
  void Unlock();

  // Appends a blank record under the header lock (waited for), locks it
  // unless the table lock is held (refused: the append-lock error) and makes
  // it current. True when the record was appended.
  bool Append();

  // Makes record `number` current; a number outside 1..count gives the empty
  // record, numbered count + 1, which takes no writes.
  void GoTo(int64_t number);
  uint32_t RecordNumber() const { return record_number_; }
  // Raises the read error and answers the last known count when the size
  // cannot be read.
  uint32_t RecordCount();

  // The index of the field `name` (any case, trailing blanks of either name
  // ignored), or -1.
  int FieldIndex(std::string_view name) const;
  // The field's value; a missing field raises the undefined-variable error
  // and gives the hook's answer.
  rt::Value GetField(std::string_view name);
  rt::Value GetField(int index);
  // Stores `value` in the current record's buffer. Raises the undefined-
  // variable error for a missing field, the unlocked error when no lock of
  // this work area covers the record, the data type error for a value of
  // the wrong type.
  void PutField(std::string_view name, const rt::Value& value);

  // Marks the current record deleted (same lock rule as PutField).
  void Delete();
  bool Deleted();

  // Writes the pending record and, when records were written since the last
  // header write, the header (under the header lock, with today's date and
  // the count from the file size). After changes in place alone the header
  // is not written when it would read as it did: today's date and the count
  // the size gave after the open.
  void Commit();

  const Layout& layout() const { return layout_; }
  const std::string& path() const { return path_; }

 private:
  Table(std::unique_ptr<platform::File> file, std::string path, Layout layout);

  bool CoversCurrentRecord() const;
  bool ReadSize(uint64_t* size);
  void ReadRecord(uint32_t number);
  bool CopyFromView(uint64_t offset);
  void ViewKnownRecords();
  void Refresh();
  void Flush();
  void WriteHeader();
  void ReleaseRecordLock();
  void ReleaseTableLock();
  void Blank();

  std::unique_ptr<platform::File> file_;
  std::unique_ptr<platform::FileView> view_;  // null until the table is read at length
  uint32_t reads_outside_view_ = 0;           // records read with ReadAt since the last view
  std::string path_;
  Layout layout_;
  std::vector<uint8_t> record_;  // the current record's bytes
  uint32_t record_number_ = 1;
  uint32_t known_count_ = 0;   // count at the last look at the file size
  bool beyond_end_ = false;    // current record is the empty record past the end
  bool record_dirty_ = false;  // buffer holds writes not yet in the file
  bool record_stale_ = false;  // buffer must be read again before use
  bool header_dirty_ = false;  // records were written since the last header write
  bool appended_ = false;      // records were appended since the last header write
  bool flag_only_ = false;     // of the dirty buffer only the deletion flag is current
  int64_t first_count_ = -1;   // the count first taken from the size after the open
  bool table_locked_ = false;
  uint32_t locked_record_ = 0;  // 0: no record lock
};

}  // namespace dbf

#endif  // ORBENTA_DBF_TABLE_H_
