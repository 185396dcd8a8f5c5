// Reading and writing the records of the shared tables in the selected work
// area of dbf::DefaultEngine, and the connection id as the records carry
// it: the record number of a connect record, written as decimal digits
// right-aligned in 10 characters (record 7: nine blanks and "7").
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_RECORDS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_RECORDS_H_

#include <cstdint>
#include <initializer_list>
#include <string>

#include "runtime/value.h"

namespace kv {

struct FieldValue {
  const char* field;
  rt::Value value;
};

// Appends one record under the whole-table lock (framework/messaging/queue/queue_locks.h):
// lock, append, write `fields` in order, commit every work area, unlock.
// `locked`, when given, is called once the lock is held, before the append.
// Returns the new record's number; 0 when nothing was written: a value was
// not a text (the engine's data type error raised), the lock was refused
// ("Lock Process Failed" on the console) or the append failed (its error
// raised).
uint32_t AppendRecord(std::initializer_list<FieldValue> fields, void (*locked)() = nullptr);

// Writes `value` into `field` of the current record. A text longer than the
// field, trailing blanks not counting, is written cut to the field, as
// every reader of the table will see it, and the console gets one line that
// names the field.
void WriteField(const char* field, const rt::Value& value);

// `field` of the current record at its full width; "" when the table has
// no such field or it is not a text (the engine has raised its error).
std::string ReadField(const char* field);

// The connection id `id` (a number) as KV_R4 carries it.
std::string ConnectionIdText(const rt::Value& id);

// The connection id that a KV_R4 field holds: leading blanks skipped, then
// the decimal digits up to the first other character; 0 when there are
// none. A numeric field, as another program may define it, gives its number.
double ConnectionIdOf(const rt::Value& field);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_RECORDS_H_
