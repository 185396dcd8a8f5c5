// The run time's dynamically typed value.
//
// A Value is one of: empty (the value of nothing), text (bytes, kept as the
// system stores them), number (double), date, logical, array or code block.
// Texts, numbers, dates and logicals are copied with the Value; arrays and
// code blocks are shared by reference, so a copy of an array Value names the
// same elements.
//
// Accessors check the type. Asking a Value for what it does not hold raises
// the run time's argument error through the error hook (runtime/error.h) at
// the call; when the hook returns, the accessor answers with the hook's value
// if it is of the asked type and with a neutral value (0, "", false, the
// empty date, an empty array) otherwise. No C++ exception leaves these calls.
//
// An array can be watched (Watch): indexes over tables of rows mark the
// arrays they read, and every later change to a marked array that could
// alter what they read adds one to their change counter, through whichever
// Value holding the array makes it. Writes to elements therefore go through
// Set, Append, Delete, Resize or the accessors named Mutable..., never
// through a reading accessor; an unmarked array pays one test per write.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_VALUE_H_
#define ORBENTA_RUNTIME_VALUE_H_

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/date.h"

namespace rt {

// ORDER: the alternatives of Value::Storage follow this order.
enum class Type : unsigned char { kEmpty, kText, kNumber, kDate, kLogical, kArray, kBlock };

// The one-letter type code: "U" empty, "C" text, "N" number, "D" date,
// "L" logical, "A" array, "B" code block.
char TypeLetter(Type type);

class Value;

// The cells of a watched array whose changes count: bit k - 1 for cell k up
// to cell 31, bit 31 for every cell from 32 on.
using CellMask = uint32_t;
inline constexpr CellMask kAllCells = ~CellMask{0};
constexpr CellMask CellBit(size_t cell) {
  return cell >= 32 ? CellMask{1} << 31 : CellMask{1} << (cell - 1);
}

// The counter of changes to arrays that were watched for two different
// counters: every watcher reads it beside its own (see Value::Watch).
const uint64_t& SharedWatchChanges();

namespace internal {
// The count behind WatchedChanges(), read inline.
extern uint64_t watched_changes;
}  // namespace internal

// A number that moves on at every change counted on any watch's counter and
// at every append to a watched array, counted or not, and at every
// NoteWatchedChange: while it stays put, no watched array has changed, so
// that a watcher over many arrays can tell so with one compare.
inline uint64_t WatchedChanges() { return internal::watched_changes; }

// Moves WatchedChanges() on, for changes that watchers count outside the
// arrays' marks.
inline void NoteWatchedChange() { ++internal::watched_changes; }

// The arguments of a call, with their count: an argument that was not passed
// (index >= count()) differs from one passed empty.
class Args {
 public:
  Args() = default;
  Args(const Value* values, size_t count) : values_(values), count_(count) {}
  Args(const std::vector<Value>& values);  // NOLINT: a vector is an argument list

  size_t count() const { return count_; }
  bool passed(size_t index) const { return index < count_; }
  // The argument at 0-based index; the empty value when it was not passed.
  const Value& operator[](size_t index) const;

  const Value* begin() const { return values_; }
  const Value* end() const;

 private:
  const Value* values_ = nullptr;
  size_t count_ = 0;
};

// A code block: a callable value.
using Block = std::function<Value(Args)>;

class Value {
 public:
  using ArrayData = std::vector<Value>;

  Value() = default;
  Value(std::string text) : storage_(std::move(text)) {}         // NOLINT: implicit by design
  Value(std::string_view text) : storage_(std::string(text)) {}  // NOLINT
  Value(const char* text) : storage_(std::string(text)) {}       // NOLINT
  Value(double number) : storage_(number) {}                     // NOLINT
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T number)
      : storage_(static_cast<double>(number)) {}  // NOLINT
  Value(bool logical) : storage_(logical) {}      // NOLINT
  Value(Date date) : storage_(date) {}            // NOLINT

  Value(const Value&) = default;
  Value(Value&&) noexcept = default;
  // Both assignments take the other value whole before letting go of their
  // own, so that a value may be assigned from inside the array it replaces
  // (v = v.At(1)). A text or number over one of its own type is copied
  // without the variant's dispatch: loading records assigns them by the
  // thousand.
  Value& operator=(Value&& other) noexcept;
  Value& operator=(const Value& other);

  // A new array of `size` empty elements.
  static Value NewArray(size_t size = 0);
  // A new array holding the given elements.
  static Value ArrayOf(std::vector<Value> elements);
  // A code block calling `block`.
  static Value NewBlock(Block block);

  Type type() const { return static_cast<Type>(storage_.index()); }
  bool is_empty() const { return type() == Type::kEmpty; }
  bool is_text() const { return type() == Type::kText; }
  bool is_number() const { return type() == Type::kNumber; }
  bool is_date() const { return type() == Type::kDate; }
  bool is_logical() const { return type() == Type::kLogical; }
  bool is_array() const { return type() == Type::kArray; }
  bool is_block() const { return type() == Type::kBlock; }

  // Checked accessors (see the file comment). The right type is read inline;
  // the rest goes to the error path.
  const std::string& text() const;
  double number() const;
  Date date() const;
  bool logical() const;

  // Array operations; each raises the argument error on a non-array.
  // Indexes are 1-based. An index of 0 or past the end raises the bound
  // error (BASE/1132 on reading, BASE/1133 on assignment); then `At` gives a
  // scratch Value holding the hook's answer and `Set` does nothing.
  size_t Len() const;
  const Value& At(size_t index) const;
  void Set(size_t index, Value value) const;
  // Set(index, logical) without building a Value: a cell that holds a
  // logical already takes the new one in place, as mode flags do.
  void SetLogical(size_t index, bool logical) const;
  // Set(index, text) without building a Value: a cell that holds a text
  // already takes the new bytes in place, as the method object's name does.
  void SetText(size_t index, std::string_view text) const;
  void Append(Value value) const;
  // Removes the element, closing the gap; bound error as `At`.
  void Delete(size_t index) const;
  // Grows with empty elements or shrinks to `size`.
  void Resize(size_t size) const;
  // The elements, for iteration; an empty list for a non-array after the error.
  const ArrayData& Elements() const;
  // The element to be written at once: counts as a change of that cell of
  // a watched array, made now. Bound error as `At`, whose scratch Value it
  // then gives. A reference kept past the next index lookup must not be
  // written through: the change would go unseen.
  Value& MutableAt(size_t index) const;
  // The elements to be changed at once: counts as a change of every cell of
  // a watched array, made now; the same caution as MutableAt.
  ArrayData& MutableElements() const;

  // Marks the array (nothing for other values) so that from now on each of
  // these changes, through any Value holding it, adds one to `*changes`:
  // setting or writing through MutableAt a cell in `cells`; appending a
  // cell in `cells`, unless the array is marked as `rows`; deleting,
  // resizing and MutableElements. Marks add up: more cells, and `rows` is
  // dropped once the array is also watched as a row. An array watched for
  // two different counters counts on SharedWatchChanges() from then on.
  // An array once marked as `rows` is a table for good: assigning anything
  // over a Value that holds it, whichever Value, moves WatchedChanges() on,
  // so that a watcher of the variables holding tables tells that none was
  // given another value by that one compare.
  // REQUIRES: `*changes` lives as long as the array may change.
  void Watch(uint64_t* changes, CellMask cells, bool rows) const;
  // True when both are the same array (or the same code block).
  bool SameReference(const Value& other) const;
  // The elements of an array, nullptr for any other value; raises nothing.
  // For checks on hot paths, which tell arrays apart by their elements.
  const ArrayData* ElementsIfArray() const {
    const ArrayRef* array = std::get_if<ArrayRef>(&storage_);
    return array != nullptr ? &(*array)->elements : nullptr;
  }

  // Calls a code block; the argument error for anything else.
  Value Call(Args args) const;

 private:
  // An array's elements and its watch mark (see Watch).
  struct Array {
    explicit Array(ArrayData values) : elements(std::move(values)) {}
    // A change of the cell at `offset` (0-based).
    [[gnu::always_inline]] void CellChanged(size_t offset) {
      if (changes != nullptr && (cells & CellBit(offset + 1)) != 0) Counted();
    }
    // A change that may move or alter any cell.
    void Restructured() {
      if (changes != nullptr) Counted();
    }
    void Counted() {
      ++*changes;
      NoteWatchedChange();
    }

    ArrayData elements;
    uint64_t* changes = nullptr;  // null while the array is not watched
    CellMask cells = 0;
    bool rows = false;   // appends do not count
    bool table = false;  // was marked as rows once (see Watch)
  };
  using ArrayRef = std::shared_ptr<Array>;
  using BlockRef = std::shared_ptr<const Block>;
  using Storage = std::variant<std::monostate, std::string, double, Date, bool, ArrayRef, BlockRef>;

  // Maps a 1-based index onto the vector: the one place where 1-based
  // becomes 0-based. False for 0 and for indexes past the end.
  static bool ToOffset(size_t index, size_t size, size_t* offset) {
    *offset = index - 1;  // wraps for 0, so one compare rejects both
    return *offset < size;
  }

  // Takes `taken`, a value that may live inside what this one owns, and
  // then lets go of its own.
  Value& ReplaceShared(Storage&& taken);
  // Notes that the array `own` that a Value holds is assigned over.
  static void LetGo(const ArrayRef& own) {
    if (own != nullptr && own->table) NoteWatchedChange();
  }
  Array* ArrayOrRaise(const char* operation) const;
  // The error paths of the inline accessors, which a correct program never
  // takes: cold, so that the accessors' common case stays small.
  [[gnu::cold]] const std::string& TextOrRaise() const;
  [[gnu::cold]] double NumberOrRaise() const;
  [[gnu::cold]] bool LogicalOrRaise() const;
  [[gnu::cold]] size_t LenOrRaise() const;
  [[gnu::cold]] Value& AtOrRaise(size_t index) const;
  [[gnu::cold]] void SetOrRaise(size_t index) const;
  [[gnu::cold]] ArrayData& ElementsOrRaise() const;

  Storage storage_;
};

inline const Value* Args::end() const { return values_ + count_; }

// A number as a 1-based index for the array operations: a fraction is cut
// off; anything below 1, NaN too, gives 0, which every array operation
// rejects with the bound error; a number past 4294967295 gives 4294967295,
// past the end of any array, so that the bound error names the same index in
// 32-bit and 64-bit builds.
inline size_t ToIndex(double number) {
  constexpr double kPastAnyArray = 4294967295.0;
  if (!(number >= 1)) return 0;
  return static_cast<size_t>(number >= kPastAnyArray ? kPastAnyArray : number);
}
// The same for a Value; a Value that is not a number raises the argument
// error first (see Value::number).
inline size_t ToIndex(const Value& number) { return ToIndex(number.number()); }

// Only an array or a code block can hold, inside what it owns, the value
// being assigned over it; anything else is replaced at once. An array over
// an array is safe as it is: the shared pointer takes the other first.
inline Value& Value::operator=(Value&& other) noexcept {
  if (auto* own = std::get_if<ArrayRef>(&storage_)) {
    if (auto* theirs = std::get_if<ArrayRef>(&other.storage_)) {
      LetGo(*own);
      *own = std::move(*theirs);
      return *this;
    }
  }
  if (type() >= Type::kArray) return ReplaceShared(std::move(other.storage_));
  storage_ = std::move(other.storage_);
  return *this;
}

inline Value& Value::operator=(const Value& other) {
  if (const auto* number = std::get_if<double>(&other.storage_)) {
    if (auto* own = std::get_if<double>(&storage_)) {
      *own = *number;
      return *this;
    }
  } else if (const auto* text = std::get_if<std::string>(&other.storage_)) {
    if (auto* own = std::get_if<std::string>(&storage_)) {
      *own = *text;
      return *this;
    }
  } else if (const auto* array = std::get_if<ArrayRef>(&other.storage_)) {
    if (auto* own = std::get_if<ArrayRef>(&storage_)) {
      LetGo(*own);
      *own = *array;
      return *this;
    }
  }
  if (type() >= Type::kArray) return ReplaceShared(Storage(other.storage_));
  storage_ = other.storage_;
  return *this;
}

inline const std::string& Value::text() const {
  if (const auto* text = std::get_if<std::string>(&storage_)) return *text;
  return TextOrRaise();
}

[[gnu::always_inline]] inline double Value::number() const {
  if (const auto* number = std::get_if<double>(&storage_)) return *number;
  return NumberOrRaise();
}

inline bool Value::logical() const {
  if (const auto* logical = std::get_if<bool>(&storage_)) return *logical;
  return LogicalOrRaise();
}

inline size_t Value::Len() const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) return (*array)->elements.size();
  return LenOrRaise();
}

inline const Value::ArrayData& Value::Elements() const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) return (*array)->elements;
  return ElementsOrRaise();
}

inline const Value& Value::At(size_t index) const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) {
    size_t offset;
    if (ToOffset(index, (*array)->elements.size(), &offset)) return (*array)->elements[offset];
  }
  return AtOrRaise(index);
}

inline Value& Value::MutableAt(size_t index) const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) {
    size_t offset;
    if (ToOffset(index, (*array)->elements.size(), &offset)) {
      (*array)->CellChanged(offset);
      return (*array)->elements[offset];
    }
  }
  return AtOrRaise(index);
}

inline void Value::Set(size_t index, Value value) const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) {
    size_t offset;
    if (ToOffset(index, (*array)->elements.size(), &offset)) {
      (*array)->elements[offset] = std::move(value);
      (*array)->CellChanged(offset);
      return;
    }
  }
  SetOrRaise(index);
}

[[gnu::always_inline]] inline void Value::SetLogical(size_t index, bool logical) const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) {
    size_t offset;
    if (ToOffset(index, (*array)->elements.size(), &offset)) {
      Value& cell = (*array)->elements[offset];
      if (auto* own = std::get_if<bool>(&cell.storage_)) {
        *own = logical;
      } else {
        cell = Value(logical);
      }
      (*array)->CellChanged(offset);
      return;
    }
  }
  SetOrRaise(index);
}

[[gnu::always_inline]] inline void Value::SetText(size_t index, std::string_view text) const {
  if (const auto* array = std::get_if<ArrayRef>(&storage_)) {
    size_t offset;
    if (ToOffset(index, (*array)->elements.size(), &offset)) {
      Value& cell = (*array)->elements[offset];
      if (auto* own = std::get_if<std::string>(&cell.storage_)) {
        // A text no longer than the old one is copied over its bytes (it
        // may view them), without the general replace of the library.
        if (text.size() <= own->size()) {
          std::memmove(own->data(), text.data(), text.size());
          if (text.size() < own->size()) own->resize(text.size());
        } else {
          own->assign(text);
        }
      } else {
        cell = Value(text);
      }
      (*array)->CellChanged(offset);
      return;
    }
  }
  SetOrRaise(index);
}

// A number as the run time prints it: whole numbers without decimals
// ("12", "-3"), others in the shortest form that reads back the same.
std::string NumberText(double number);

}  // namespace rt

#endif  // ORBENTA_RUNTIME_VALUE_H_
