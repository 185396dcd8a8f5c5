/*
 * Tests the dynamic Value type: type tags and letters, accessors that raise the argument error
 * when misused, one-based arrays shared by reference, assignment across types, change watching,
 * conversion of numbers to indexes and text, call arguments, blocks and the calendar Date.
 * RecordingHook records each raised error and supplies the answer the failing call returns. Many
 * tests install one, provoke errors, and then check both the value returned and the fields of the
 * recorded errors.
 */
#include "runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/testing/test_hook.h"

namespace rt {
namespace {

// Each case pairs a constructor with the type it must report and the letter TypeLetter gives that
// type. An unset Value() is kEmpty with 'U', and whole and fractional numbers share kNumber.
TEST(Value, TypesAndLetters) {
  const struct {
    Value value;
    Type type;
    char letter;
  } cases[] = {
      {Value(), Type::kEmpty, 'U'},
      {Value("abc"), Type::kText, 'C'},
      {Value(12), Type::kNumber, 'N'},
      {Value(1.5), Type::kNumber, 'N'},
      {Value(Date::FromYmd(2026, 12, 15)), Type::kDate, 'D'},
      {Value(true), Type::kLogical, 'L'},
      {Value::NewArray(2), Type::kArray, 'A'},
      {Value::NewBlock([](Args) { return Value(); }), Type::kBlock, 'B'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_EQ(TypeLetter(c.value.type()), c.letter);
  }
}

TEST(Value, MisusedAccessorRaisesTheArgumentErrorAndUsesATypedAnswer) {
  // The hook answers every raised error with the number 7. A typed accessor returns that answer
  // only when it has the accessor's type; otherwise it falls back to that type's neutral value, as
  // the asserts below show.
  RecordingHook hook(Value(7));
  EXPECT_EQ(Value("7").number(), 7);  // the hook's number is used
  EXPECT_EQ(Value(1).text(), "");     // a number is no text: neutral value
  EXPECT_FALSE(Value(1).logical());
  EXPECT_TRUE(Value(1).date().empty());
  EXPECT_EQ(Value(1).Len(), 0u);
  // Five misused accessors give five errors, so each misuse raises exactly once, Len on a
  // non-array included.
  ASSERT_EQ(hook.errors().size(), 5u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenArgument);
  EXPECT_EQ(hook.errors()[0].subsystem.text(), "BASE");
  // Once the answer is a text, text() returns it instead of the empty neutral text.
  hook.set_answer("substitute");
  EXPECT_EQ(Value(2).text(), "substitute");
}

TEST(Value, ArraysAreOneBasedGrowShrinkAndAreSharedByReference) {
  Value array = Value::NewArray();
  array.Append(10);
  array.Append("b");
  // Copying an array Value copies the reference, not the elements, so each handle sees the other's
  // writes.
  Value alias = array;
  alias.Set(1, 11);
  EXPECT_EQ(array.At(1).number(), 11);
  EXPECT_EQ(array.At(2).text(), "b");
  array.Delete(1);  // closes the gap
  // Deleting cell 1 moved the former cell 2 to index 1 and cut the length from 2 to 1; the alias
  // sees both.
  EXPECT_EQ(alias.Len(), 1u);
  EXPECT_EQ(alias.At(1).text(), "b");
  // Growing from 1 to 3 cells fills the new cells with empty values, seen through the other
  // handle.
  alias.Resize(3);
  EXPECT_TRUE(array.At(3).is_empty());
  EXPECT_TRUE(array.SameReference(alias));
  // A fresh array of the same length is another reference, so SameReference compares identity, not
  // contents.
  EXPECT_FALSE(array.SameReference(Value::NewArray(3)));

  Value nested = Value::ArrayOf({array, 5});
  // At on a cell holding an array yields a handle to that same inner array, so Set through it
  // reaches `array`.
  nested.At(1).Set(1, "x");
  EXPECT_EQ(array.At(1).text(), "x");
}

// The same value: equal contents, or the same array.
bool Same(const Value& a, const Value& b) {
  // Values of different types never match; otherwise the switch compares them with the accessor of
  // their shared type.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::kText:
      return a.text() == b.text();
    case Type::kNumber:
      return a.number() == b.number();
    case Type::kDate:
      return a.date() == b.date();
    case Type::kLogical:
      return a.logical() == b.logical();
    case Type::kArray:
      return a.SameReference(b);
    // Empty values and blocks land here and match once their types agree, so blocks are not
    // compared.
    default:
      return true;
  }
}

// Copies and moves over values of the same and of other types, and of an
// element over the array that holds it.
TEST(Value, AssignmentTakesTheOtherValueWhateverTheTypes) {
  // One value of each type, with both a long and a one-letter text, so the loops below cross every
  // source representation with every target one.
  const Value kValues[] = {Value(),
                           "a text longer than the short-string buffer",
                           "t",
                           2.5,
                           true,
                           Date::FromYmd(2026, 12, 16),
                           Value::ArrayOf({1})};
  for (const Value& from : kValues) {
    for (const Value& over : kValues) {
      // by_move assigns from a temporary to exercise move assignment; otherwise copy assignment
      // runs from a named const value.
      for (bool by_move : {false, true}) {
        Value target = over;
        if (by_move) {
          target = Value(from);
        } else {
          target = from;
        }
        // Dates and empty values are checked only by type.
        EXPECT_EQ(target.type(), from.type());
        if (from.is_text()) {
          EXPECT_EQ(target.text(), from.text());
        } else if (from.is_number()) {
          EXPECT_EQ(target.number(), from.number());
        } else if (from.is_logical()) {
          EXPECT_EQ(target.logical(), from.logical());
        } else if (from.is_array()) {
          EXPECT_TRUE(target.SameReference(from));
        }
      }
    }
  }
  // A value assigned from inside the array it replaces, the array's last
  // holder, by copy and by move; and a row replaced by one of its cells.
  for (const Value& element : kValues) {
    for (bool by_move : {false, true}) {
      // The source is cell 1 of the array that holder is the last reference to, so the check
      // passes only if the element arrives intact after that array is replaced.
      Value holder = Value::ArrayOf({element, 0.5});
      if (by_move) {
        holder = std::move(holder.MutableAt(1));
      } else {
        holder = holder.At(1);
      }
      // Streaming the type letter and by_move names the failing case.
      EXPECT_TRUE(Same(holder, element)) << TypeLetter(element.type()) << by_move;
    }
    const Value table = Value::ArrayOf({1, Value::ArrayOf({2, 3, element})});
    // The const handle still allows Set, because only the handle is const, not the shared array.
    // Row 2 is replaced by its own third cell, so the row that holds the source is dropped in the
    // same call.
    table.Set(2, table.At(2).At(3));
    EXPECT_TRUE(Same(table.At(2), element)) << TypeLetter(element.type());
  }
}

// Which changes of a watched array count, each on a fresh array watched for
// cell 2 (as a row) or for every cell (as a table of rows).
TEST(Value, AWatchedArrayCountsTheChangesItsMarkNames) {
  // Each case has a description, whether to watch in row mode with every cell marked, the change
  // to make through another handle, and the count the counter must reach.
  const struct {
    const char* change;
    bool rows;
    void (*make)(const Value& array);
    int counted;
  } cases[] = {
      {"set a watched cell", false, [](const Value& a) { a.Set(2, 9); }, 1},
      {"set another cell", false, [](const Value& a) { a.Set(1, 9); }, 0},
      {"write a watched cell", false, [](const Value& a) { a.MutableAt(2) = 9; }, 1},
      {"write another cell", false, [](const Value& a) { a.MutableAt(3) = 9; }, 0},
      {"append an unwatched cell", false, [](const Value& a) { a.Append(9); }, 0},
      {"delete", false, [](const Value& a) { a.Delete(3); }, 1},
      {"resize", false, [](const Value& a) { a.Resize(5); }, 1},
      {"resize to its size", false, [](const Value& a) { a.Resize(3); }, 0},
      {"change the elements", false, [](const Value& a) { a.MutableElements().clear(); }, 1},
      {"set past the end", false, [](const Value& a) { a.Set(7, 9); }, 0},
      {"set a watched cell to a logical", false, [](const Value& a) { a.SetLogical(2, true); }, 1},
      {"set another cell to a logical", false, [](const Value& a) { a.SetLogical(1, true); }, 0},
      {"set a logical past the end", false, [](const Value& a) { a.SetLogical(7, true); }, 0},
      {"set a watched cell to a text", false, [](const Value& a) { a.SetText(2, "x"); }, 1},
      {"set another cell to a text", false, [](const Value& a) { a.SetText(1, "x"); }, 0},
      {"set a text past the end", false, [](const Value& a) { a.SetText(7, "x"); }, 0},
      {"replace a row", true, [](const Value& a) { a.Set(1, 9); }, 1},
      {"append a row", true, [](const Value& a) { a.Append(9); }, 0},
      {"remove a row", true, [](const Value& a) { a.Delete(1); }, 1},
  };
  // Records the bound errors that the past-the-end cases raise; those cases count nothing.
  RecordingHook hook;
  for (const auto& c : cases) {
    uint64_t changes = 0;
    const Value array = Value::ArrayOf({1, 2, 3});
    array.Watch(&changes, c.rows ? kAllCells : CellBit(2), c.rows);
    // The change goes through a second handle to show that the watch belongs to the shared array,
    // not to the handle that set it.
    const Value other_holder = array;
    c.make(other_holder);
    EXPECT_EQ(changes, static_cast<uint64_t>(c.counted)) << c.change;
  }
  uint64_t changes = 0;
  Value::ArrayOf({1, 2}).Set(2, 9);  // an array nobody watches
  const Value long_row = Value::NewArray(40);
  // Cell 33 is not watched, yet its write counts because it falls in the same bit as the watched
  // cell 35.
  long_row.Watch(&changes, CellBit(35), false);
  long_row.Set(33, 1);  // cells from 32 on share one bit
  EXPECT_EQ(changes, 1u);
}

// An array watched for two counters counts on the shared one.
TEST(Value, AnArrayWatchedTwiceCountsOnTheSharedCounter) {
  uint64_t first = 0;
  uint64_t second = 0;
  const Value array = Value::ArrayOf({1, 2});
  array.Watch(&first, CellBit(1), false);
  // Watching again with the same counter widens its mark, so the change to cell 2 counts on
  // `first`.
  array.Watch(&first, CellBit(2), false);
  array.Set(2, 0);
  EXPECT_EQ(first, 1u);
  const uint64_t shared = SharedWatchChanges();
  // With a different counter, the array's changes from here on count only on the shared counter,
  // as the sum staying at 1 shows.
  array.Watch(&second, CellBit(1), false);
  array.Set(1, 0);
  EXPECT_EQ(SharedWatchChanges(), shared + 1);
  EXPECT_EQ(first + second, 1u);
}

TEST(Value, IndexZeroAndPastTheEndRaiseTheBoundError) {
  RecordingHook hook(Value("answer"));
  Value array = Value::ArrayOf({1, 2});
  // At(0) and At(3) each raise the read bound error and return the hook's text.
  EXPECT_EQ(array.At(0).text(), "answer");
  EXPECT_EQ(array.At(3).text(), "answer");
  array.Set(3, 9);
  array.Delete(0);
  array.SetLogical(0, true);
  array.SetText(3, "x");
  // Six errors, one per call: two reads, then Set, Delete, SetLogical and SetText. The failed
  // writes leave the length at 2.
  ASSERT_EQ(hook.errors().size(), 6u);
  EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubArrayRead);
  EXPECT_EQ(hook.errors()[0].operation.text(), "array access");
  EXPECT_EQ(hook.errors()[2].sub_code.number(), kSubArrayAssign);
  EXPECT_EQ(hook.errors()[4].sub_code.number(), kSubArrayAssign);
  EXPECT_EQ(hook.errors()[5].sub_code.number(), kSubArrayAssign);
  EXPECT_EQ(array.Len(), 2u);
}

// A logical set over a logical, a number and a text cell takes the cell's
// place whole.
TEST(Value, SetLogicalReplacesWhatTheCellHeld) {
  const Value row = Value::ArrayOf({false, 3, "flag"});
  // The cells start as a logical, a number and a text. Setting true and then false checks that the
  // new logical replaces the old content rather than merging with it.
  for (size_t cell = 1; cell <= row.Len(); ++cell) {
    row.SetLogical(cell, true);
    ASSERT_TRUE(row.At(cell).is_logical()) << cell;
    EXPECT_TRUE(row.At(cell).logical()) << cell;
    row.SetLogical(cell, false);
    EXPECT_FALSE(row.At(cell).logical()) << cell;
  }
}

// A text set over a text, a longer text, a number and an array cell takes
// the cell's place whole; the array it replaced is left as it was.
TEST(Value, SetTextReplacesWhatTheCellHeld) {
  const Value inner = Value::ArrayOf({1});
  // A 40-letter text sits beside a short one, so both a short and a long text get overwritten.
  const Value row = Value::ArrayOf({"name", std::string(40, 'n'), 3, inner});
  for (size_t cell = 1; cell <= row.Len(); ++cell) {
    row.SetText(cell, "OBJ_7");
    ASSERT_TRUE(row.At(cell).is_text()) << cell;
    EXPECT_EQ(row.At(cell).text(), "OBJ_7") << cell;
  }
  // inner is still one element long, because replacing the cell dropped only the row's reference
  // to it.
  EXPECT_EQ(inner.Len(), 1u);
}

TEST(Value, NumbersAsIndexes) {
  const struct {
    double number;
    size_t index;
  } cases[] = {
      {1, 1},
      {2.9, 2},
      {0.99, 0},
      {0, 0},
      {-1, 0},
      {std::nan(""), 0},
      {4294967294.0, 4294967294u},
      {4294967295.0, 4294967295u},
      {1e20, 4294967295u},
      {std::numeric_limits<double>::infinity(), 4294967295u},
  };
  // ToIndex truncates toward zero, maps negatives and NaN to 0, and saturates at 4294967295. So
  // 2.9 gives 2, while 1e20 and infinity both give the maximum.
  for (const auto& c : cases) EXPECT_EQ(ToIndex(c.number), c.index) << c.number;

  RecordingHook hook;
  // A numeric Value converts without raising anything; a text Value raises one argument error.
  EXPECT_EQ(ToIndex(Value(3)), 3u);
  EXPECT_TRUE(hook.errors().empty());
  EXPECT_EQ(ToIndex(Value("3")), 0u);  // the argument error, then the neutral 0
  EXPECT_EQ(hook.errors().size(), 1u);
}

TEST(Value, ArgsTellNotPassedFromPassedEmpty) {
  const std::vector<Value> values = {Value(), Value(1)};
  Args args(values);
  EXPECT_EQ(args.count(), 2u);
  EXPECT_TRUE(args.passed(0));
  EXPECT_TRUE(args[0].is_empty());
  // Index 2 lies past count(), so it is not passed, yet it reads as empty, just like the passed
  // empty value at index 0.
  EXPECT_FALSE(args.passed(2));
  EXPECT_TRUE(args[2].is_empty());
}

TEST(Value, BlocksAreCalledWithTheirArguments) {
  // The block receives the call's values as Args, so 41 comes back as 42.
  Value block = Value::NewBlock([](Args args) { return Value(args[0].number() + 1); });
  const std::vector<Value> values = {Value(41)};
  EXPECT_EQ(block.Call(values).number(), 42);
  RecordingHook hook(Value(3));
  // Calling a non-block raises one error and returns the hook's answer, 3.
  EXPECT_EQ(Value("no block").Call({}).number(), 3);
  EXPECT_EQ(hook.errors().size(), 1u);
}

TEST(Value, NumberText) {
  const struct {
    double number;
    const char* text;
  } cases[] = {{12, "12"},   {-3, "-3"},   {0, "0"},       {-0.0, "0"},
               {1.5, "1.5"}, {0.1, "0.1"}, {1e20, "1e+20"}};
  // Whole numbers print without a decimal point, negative zero prints as 0, and 1e20 uses exponent
  // form.
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.number), c.text) << c.number;
}

TEST(Date, CalendarRoundTripAndInvalidDays) {
  const Date date = Date::FromYmd(2000, 2, 29);
  EXPECT_EQ(date.day_number(), 2451604);
  EXPECT_EQ(date.year(), 2000);
  EXPECT_EQ(date.month(), 2);
  EXPECT_EQ(date.day(), 29);
  // 1900 is not a leap year under the Gregorian rule, so its February 29 gives an empty Date, as
  // do month 13 and April 31.
  EXPECT_TRUE(Date::FromYmd(1900, 2, 29).empty());
  EXPECT_TRUE(Date::FromYmd(2026, 13, 1).empty());
  EXPECT_TRUE(Date::FromYmd(2026, 4, 31).empty());
  EXPECT_LT(Date::FromYmd(1999, 12, 31), date);
  // An empty Date reports year 0.
  EXPECT_EQ(Date().year(), 0);
}

}  // namespace
}  // namespace rt
