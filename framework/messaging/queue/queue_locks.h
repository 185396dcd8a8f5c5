// The locks the message queue takes on the open shared table (the selected
// work area of dbf::DefaultEngine): the whole-table lock of an append and
// the record locks of an answer and of a deletion mark.
//
// The lock protocol tries each lock once and fails at once while another
// process holds it. Processes that share the tables meet at them all the
// time, so every lock here is tried again, with a short back-off, for at
// most kLockPatience in all before it counts as refused; only then does the
// caller report it with ReportLockFailure.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_LOCKS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_LOCKS_H_

#include <chrono>

namespace kv {

inline constexpr std::chrono::milliseconds kLockPatience{2000};

// The whole-table lock of the selected work area; true once held.
bool TakeTableLock();

// The lock of the selected work area's current record; true once held.
bool TakeRecordLock();

// The console line "Lock Process Failed", for a lock refused after all.
void ReportLockFailure();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_LOCKS_H_
