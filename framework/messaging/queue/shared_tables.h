// The level-2 tables "KV1.DBF" and "KV2.DBF" of the shared folder, opened
// in the process's table engine (dbf::DefaultEngine) one at a time.
//
// KV_SYSMEM cell 40 is true while a shared table is open and cell 41 holds
// the alias of the work area that holds it. A table's path is the shared
// folder (cell 29, unchanged) + the platform's separator + the file name:
// "\" on Windows, "/" elsewhere, so an empty folder gives "/KV1.DBF", the
// root folder (of the current drive, on Windows). The system never creates
// either table.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_SHARED_TABLES_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_SHARED_TABLES_H_

#include "runtime/value.h"

namespace kv {

// When no shared table is open: selects a free work area and opens the
// table `file` of the shared folder there, shared and read-write, under the
// alias of its file name ("KV2" for "KV2.DBF"), and marks it open. When one
// is open: selects its work area, whatever `file` names. An open that fails
// raises the engine's open error and marks nothing open, so the next call
// tries again; so does a folder or name that is not a text, after the
// argument error of joining them (a text answer is then taken as the path).
// Returns empty.
rt::Value KV_OVFILE(const rt::Value& file);

// KV_OVFILE, telling whether a shared table is now open and selected: the
// operations of the queue read and write nothing when it is not.
bool OpenSharedTable(const rt::Value& file);

// When a shared table is open: selects its work area, marks it closed and
// closes it (pending writes reach the file, its locks are released).
// Nothing otherwise. Returns empty.
rt::Value KV_CVFILE();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_SHARED_TABLES_H_
