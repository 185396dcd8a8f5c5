/*
 * Holds the out-of-line parts of Value: the cold error paths of the checked accessors, the array
 * changes that report to watch counters, the watch marking itself and number printing. Each error
 * path raises through the error hook and then answers with the hook's value when it has the asked
 * type, or with a neutral value otherwise. Changes to a watched array bump its own counter and
 * WatchedChanges() together through Array::Counted.
 */
#include "runtime/value.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "runtime/error.h"

namespace rt {
namespace {

// Args hands this out for indexes past its count, so a missing argument still yields a reference
// that stays valid.
const Value kNotPassed;

// Arrays watched for two different counters switch to this one; it is exposed read-only through
// SharedWatchChanges().
uint64_t shared_watch_changes = 0;

// The hook's answer to a misuse, kept for accessors that return references.
Value& Substitute() {
  // One scratch shared by TextOrRaise and AtOrRaise: each error call overwrites it, so a reference
  // taken from an earlier error changes under its holder.
  static Value substitute;
  return substitute;
}

// Returns the hook's answer, which callers test for the asked type.
Value RaiseArgument(const Value& value, const char* operation) {
  return RaiseArgumentError(operation, {value});
}

}  // namespace

namespace internal {
uint64_t watched_changes = 0;
}  // namespace internal

const uint64_t& SharedWatchChanges() { return shared_watch_changes; }

// The switch covers every Type; the final return is reached only by a value outside the enum.
char TypeLetter(Type type) {
  switch (type) {
    case Type::kEmpty:
      return 'U';
    case Type::kText:
      return 'C';
    case Type::kNumber:
      return 'N';
    case Type::kDate:
      return 'D';
    case Type::kLogical:
      return 'L';
    case Type::kArray:
      return 'A';
    case Type::kBlock:
      return 'B';
  }
  return 'U';
}

// Keeps only the vector's data pointer, so the vector must outlive the Args and must not grow
// meanwhile.
Args::Args(const std::vector<Value>& values) : values_(values.data()), count_(values.size()) {}

const Value& Args::operator[](size_t index) const {
  return index < count_ ? values_[index] : kNotPassed;
}

Value Value::NewArray(size_t size) {
  Value value;
  value.storage_ = std::make_shared<Array>(ArrayData(size));
  return value;
}

Value Value::ArrayOf(std::vector<Value> elements) {
  Value value;
  value.storage_ = std::make_shared<Array>(std::move(elements));
  return value;
}

Value Value::NewBlock(Block block) {
  Value value;
  value.storage_ = std::make_shared<const Block>(std::move(block));
  return value;
}

// The answer goes into the scratch because the result is a reference; a non-text answer gives the
// static empty string.
const std::string& Value::TextOrRaise() const {
  Substitute() = RaiseArgument(*this, "text expected");
  static const std::string kNone;
  return Substitute().is_text() ? std::get<std::string>(Substitute().storage_) : kNone;
}

// A hook answering "x" here gives 0.
double Value::NumberOrRaise() const {
  const Value answer = RaiseArgument(*this, "number expected");
  return answer.is_number() ? std::get<double>(answer.storage_) : 0;
}

Date Value::date() const {
  if (const auto* date = std::get_if<Date>(&storage_)) return *date;
  const Value answer = RaiseArgument(*this, "date expected");
  return answer.is_date() ? std::get<Date>(answer.storage_) : Date();
}

bool Value::LogicalOrRaise() const {
  const Value answer = RaiseArgument(*this, "logical expected");
  // A non-logical answer gives false.
  return answer.is_logical() && std::get<bool>(answer.storage_);
}

// LetGo runs while storage_ still holds the array; `taken` is moved into a local first because
// releasing the old array may destroy what `taken` came from.
Value& Value::ReplaceShared(Storage&& taken) {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) LetGo(*array);
  Storage own(std::move(taken));
  storage_ = std::move(own);
  return *this;
}

// The hook's answer is dropped; nullptr sends callers to their neutral result.
Value::Array* Value::ArrayOrRaise(const char* operation) const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) return array->get();
  RaiseArgument(*this, operation);
  return nullptr;
}

size_t Value::LenOrRaise() const {
  const Array* array = ArrayOrRaise("array expected");
  return array ? array->elements.size() : 0;
}

// Reached both for a non-array, already raised inside ArrayOrRaise, and for an index out of range.
Value& Value::AtOrRaise(size_t index) const {
  if (Array* array = ArrayOrRaise("array access")) {
    size_t offset;
    if (ToOffset(index, array->elements.size(), &offset)) return array->elements[offset];
    Substitute() = RaiseBoundError(*this, index, Access::kReading);
  } else {
    Substitute() = Value();
  }
  return Substitute();
}

// The fast path in Set failed, so an array here always means a bad index.
void Value::SetOrRaise(size_t index) const {
  if (ArrayOrRaise("array assign") != nullptr) {
    RaiseBoundError(*this, index, Access::kAssigning);
  }
}

void Value::Append(Value value) const {
  if (Array* array = ArrayOrRaise("array append")) {
    array->elements.push_back(std::move(value));
    if (array->changes == nullptr) return;
    // Rows appended to a watched table show as a longer array, which a
    // watcher looks at only once WatchedChanges() has moved.
    NoteWatchedChange();
    // The new cell's offset is the old size: appending to three elements checks CellBit(4).
    if (!array->rows) array->CellChanged(array->elements.size() - 1);
  }
}

void Value::Delete(size_t index) const {
  Array* array = ArrayOrRaise("array delete");
  if (!array) return;
  size_t offset;
  if (ToOffset(index, array->elements.size(), &offset)) {
    // Erasing shifts every later cell, so the whole array counts as changed.
    array->elements.erase(array->elements.begin() + static_cast<std::ptrdiff_t>(offset));
    array->Restructured();
  } else {
    RaiseBoundError(*this, index, Access::kDeleting);
  }
}

void Value::Resize(size_t size) const {
  if (Array* array = ArrayOrRaise("array resize")) {
    // An unchanged size counts no change.
    if (size == array->elements.size()) return;
    array->elements.resize(size);
    array->Restructured();
  }
}

Value::ArrayData& Value::MutableElements() const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) {
    (*array)->Restructured();
    return (*array)->elements;
  }
  return ElementsOrRaise();
}

Value::ArrayData& Value::ElementsOrRaise() const {
  if (Array* array = ArrayOrRaise("array expected")) return array->elements;
  static ArrayData none;
  // Cleared on each call, since a caller may have written into it through MutableElements.
  none.clear();
  return none;
}

void Value::Watch(uint64_t* changes, CellMask cells, bool rows) const {
  const auto* ref = std::get_if<ArrayRef>(&storage_);
  if (ref == nullptr) return;
  Array& array = **ref;
  array.table = array.table || rows;
  if (array.changes == nullptr) {
    array.changes = changes;
    array.rows = rows;
  } else {
    // A second, different counter moves the array onto the shared one for good.
    if (array.changes != changes) array.changes = &shared_watch_changes;
    // `rows` survives only while every watch asked for it.
    array.rows = array.rows && rows;
  }
  array.cells |= cells;
}

bool Value::SameReference(const Value& other) const {
  if (const auto* a = std::get_if<ArrayRef>(&storage_)) {
    const auto* b = std::get_if<ArrayRef>(&other.storage_);
    return b && *a == *b;
  }
  if (const auto* a = std::get_if<BlockRef>(&storage_)) {
    const auto* b = std::get_if<BlockRef>(&other.storage_);
    return b && *a == *b;
  }
  return false;
}

Value Value::Call(Args args) const {
  if (const auto* block = std::get_if<BlockRef>(&storage_)) return (**block)(args);
  return RaiseArgument(*this, "code block expected");
}

std::string NumberText(double number) {
  char buffer[64];
  std::to_chars_result result;
  // Whole numbers below 1e18 print as integers: 12.0 gives "12", while 1e20 takes the shortest
  // double form.
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e18) {
    result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, number);
  }
  return std::string(buffer, result.ptr);
}

}  // namespace rt
