#include "framework/messaging/queue/queue_records.h"

#include <cmath>

#include "dbf/engine.h"
#include "dbf/errors.h"
#include "framework/core/layout.h"
#include "framework/messaging/queue/queue_locks.h"
#include "platform/text_rules.h"
#include "runtime/console.h"

namespace kv {

uint32_t AppendRecord(std::initializer_list<FieldValue> fields, void (*locked)()) {
  dbf::Engine& engine = dbf::DefaultEngine();
  // Every field is a character field: a value of another type would leave
  // a record with a blank field for every reader to take as sent.
  for (const FieldValue& field : fields) {
    if (field.value.is_text()) continue;
    dbf::Raise(dbf::Fault::kDataType, "", field.field,
               std::string("field ") + field.field + " of " + engine.Alias() +
                   " takes texts, not " + rt::TypeLetter(field.value.type()) +
                   " values: the record was not written");
    return 0;
  }
  if (!TakeTableLock()) {
    ReportLockFailure();
    return 0;
  }
  if (locked != nullptr) locked();
  uint32_t number = 0;
  // A failed append leaves another record current, which the table lock
  // would let us overwrite: write nothing then.
  if (engine.Append()) {
    number = engine.RecordNumber();
    for (const FieldValue& field : fields) WriteField(field.field, field.value);
    engine.CommitAll();
  }
  engine.Unlock();
  return number;
}

void WriteField(const char* field, const rt::Value& value) {
  dbf::Engine& engine = dbf::DefaultEngine();
  if (value.is_text()) {
    const size_t width = static_cast<size_t>(engine.FieldLength(field));
    const size_t length = platform::WithoutTrailingBlanks(value.text()).size();
    if (width > 0 && length > width) {
      rt::ConsoleWriteLine(std::string("Text of ") + std::to_string(length) +
                           " characters cut to the " + std::to_string(width) + " of field " +
                           field + " in " + engine.Alias() + ": widen the field");
    }
  }
  engine.PutField(field, value);
}

std::string ReadField(const char* field) {
  const rt::Value value = dbf::DefaultEngine().GetField(field);
  return value.is_text() ? value.text() : std::string();
}

std::string ConnectionIdText(const rt::Value& id) {
  std::string digits = rt::NumberText(std::trunc(id.number()));
  if (digits.size() < message_record::kConnectionIdWidth) {
    digits.insert(0, message_record::kConnectionIdWidth - digits.size(), ' ');
  }
  return digits;
}

double ConnectionIdOf(const rt::Value& field) {
  if (field.is_number()) return field.number();
  if (!field.is_text()) return 0;
  const std::string& text = field.text();
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  double id = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    id = id * 10 + (text[at] - '0');
  return id;
}

}  // namespace kv
