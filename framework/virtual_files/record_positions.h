// Where the records of a virtual data file lie in KV_VARS.
//
// Record k of a file is the k-th row of KV_VARS, in row order, whose atom,
// shell and subshell ids (cells 2 to 4) equal the file's data ids, whatever
// its type and server (InSubshell of framework/store/subshell_lookup.h). The plain
// walk counts through the table from its first row at every access;
// RecordPositions gives the same answers from the positions it keeps, and
// takes the table in again whenever its watch (framework/core/table_watch.h)
// says that KV_VARS changed in any way but appended rows (a row replaced,
// removed, resized, or its ids changed, through any holder of the arrays),
// or the ids differ from the ones it kept.
//
// A row that the walk's test would raise an error on (not an array, too
// short, an id of another type than the one sought) makes RecordPositions
// walk, so that the errors come as the walk raises them, for as long as
// such a row is in the table.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_VIRTUAL_FILES_RECORD_POSITIONS_H_
#define ORBENTA_FRAMEWORK_VIRTUAL_FILES_RECORD_POSITIONS_H_

#include <cstddef>
#include <vector>

#include "framework/core/table_watch.h"
#include "framework/store/subshell_lookup.h"
#include "runtime/value.h"

namespace kv {

// The row (1-based) of record `number` of `rows` among the rows in the
// subshell of `ids`, walking from the first row; 0 when there is none.
size_t WalkToRecord(const rt::Value& rows, const SubshellIds& ids, size_t number);

// The number of rows of `rows` in the subshell of `ids`, walking.
size_t WalkCount(const rt::Value& rows, const SubshellIds& ids);

// The data ids where they stand (KV_SYSMEM cells 15 to 17), read in place
// at each access.
struct IdCells {
  const rt::Value& atom;
  const rt::Value& shell;
  const rt::Value& subshell;
};

class RecordPositions {
 public:
  RecordPositions();

  // WalkToRecord(rows, ids, number), where `rows` is what KV_VARS holds.
  // Records after it are fetched ahead into the processor's cache, for the
  // next accesses of a cursor that moves on.
  size_t Row(const rt::Value& rows, const IdCells& ids, size_t number);

  // WalkCount(rows, ids), where `rows` is what KV_VARS holds.
  size_t Count(const rt::Value& rows, const IdCells& ids);

  // Removes the row of record `number` from `rows`, what KV_VARS holds,
  // and tells the table (NoteChanged); the positions follow without a new
  // walk. Returns the row removed, 0 when there is no such record.
  size_t RemoveRecord(const rt::Value& rows, const IdCells& ids, size_t number);

  // Tells the table (NoteChanged) that the caller changed values (cell 8)
  // of rows of `rows`, and nothing else; the positions stay trusted when
  // they were up to date before.
  void NoteValueChange(const rt::Value& rows);

  // The rows (1-based) of the records, in record order, brought up to date
  // for `rows` and `ids`; nullptr when the walk must answer. Good for as
  // long as nothing changes KV_VARS or the ids.
  const std::vector<size_t>* CurrentRows(const rt::Value& rows, const IdCells& ids);

  // Asks the cache for what reading the records a few numbers past
  // `number` will need, so that a caller moving on from record to record
  // finds it there. REQUIRES: the positions are up to date for `rows`.
  void FetchAhead(const rt::Value& rows, size_t number) const;

 private:
  // Brings the positions up to date; false when the walk must answer.
  bool CatchUp(const rt::Value& rows, const IdCells& ids);
  void Rebuild(const rt::Value& rows, const IdCells& ids);
  void Scan(const rt::Value& rows, size_t first);

  TableWatch watch_;
  SubshellIds ids_;
  bool built_ = false;
  bool walk_ = false;         // a row in the table would raise an error
  std::vector<size_t> rows_;  // the row of each record, ascending
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_VIRTUAL_FILES_RECORD_POSITIONS_H_
