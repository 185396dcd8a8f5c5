/*
 * Checks OwnerIndex against a plain scan of every row over thousands of random steps on
 * KV_BRANCHES (two owner cells) and KV_RES (three). Steps append rows with and without telling the
 * framework, change owner cells in place through it or behind its back through a second holder,
 * and swap in other arrays. Between them, queries with random owners and start rows must get from
 * Next and Previous the row the plain scan finds, and an answer marked owned must have owner cells
 * numerically equal to the owner's.
 */
#include "framework/circuits/owner_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/test_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Whether the walk of the whole table would have to test `row` for
// `owner`: its owner cells are not all numbers, or they equal the owner's.
bool MayBelong(const rt::Value& row, const std::vector<rt::Value>& owner) {
  // Not an array or too short: the walk's test would read missing cells and raise, so the row
  // cannot be passed over.
  if (!row.is_array() || row.Len() < owner.size()) return true;
  for (size_t cell = 0; cell < owner.size(); ++cell) {
    const rt::Value& value = row.At(cell + 1);
    // A text or NaN owner cell also forces a test, as the index keeps such rows aside.
    if (!value.is_number() || std::isnan(value.number())) return true;
  }
  for (size_t cell = 0; cell < owner.size(); ++cell) {
    // The owner is keyed here, so its values are numbers; numeric != lets -0 match 0, as the
    // index's keys do.
    if (row.At(cell + 1).number() != owner[cell].number()) return false;
  }
  return true;
}

// Whether `row`'s owner cells are numbers equal to the owner's.
bool SurelyOwned(const rt::Value& row, const std::vector<rt::Value>& owner) {
  if (!row.is_array() || row.Len() < owner.size()) return false;
  for (size_t cell = 0; cell < owner.size(); ++cell) {
    const rt::Value& value = row.At(cell + 1);
    if (!value.is_number() || value.number() != owner[cell].number()) return false;
  }
  return true;
}

// Mirrors KeyOf: an owner with a text or NaN value has no key, and both scans then give back
// `from` itself.
bool Keyed(const std::vector<rt::Value>& owner) {
  for (const rt::Value& value : owner) {
    if (!value.is_number() || std::isnan(value.number())) return false;
  }
  return true;
}

// The plain walk's answers.
size_t PlainNext(const rt::Value& rows, const std::vector<rt::Value>& owner, size_t from) {
  if (!Keyed(owner)) return from;
  for (size_t number = from; number <= rows.Len(); ++number) {
    if (MayBelong(rows.At(number), owner)) return number;
  }
  return rows.Len() + 1;
}

size_t PlainPrevious(const rt::Value& rows, const std::vector<rt::Value>& owner, size_t from) {
  if (!Keyed(owner)) return from;
  // Stops after row 1, answering 0 when every row down to 1 is passed over.
  for (size_t number = from; number >= 1; --number) {
    if (MayBelong(rows.At(number), owner)) return number;
  }
  return 0;
}

class OwnerIndexTest : public FrameworkTest {
 protected:
  rt::Value Number() {
    // -0.0 beside 0 checks that the index keys them as one value, as numeric equality does.
    const double kNumbers[] = {1, 2, 3, 0, -0.0};
    return kNumbers[Pick(5)];
  }

  // Mostly rows of numbers; now and then a row the index cannot key.
  rt::Value Row(int cells) {
    std::vector<rt::Value> row;
    for (int cell = 0; cell < cells; ++cell) row.push_back(Number());
    row.push_back("name");
    // Each odd case comes one time in 20: a text "1" or a NaN in an owner cell, a row cut to one
    // cell, or no array at all.
    switch (Pick(20)) {
      case 0:
        row[Pick(cells)] = "1";
        break;
      case 1:
        row[Pick(cells)] = std::nan("");
        break;
      case 2:
        row.resize(1);
        break;
      case 3:
        return "not a row";
      default:
        break;
    }
    return rt::Value::ArrayOf(row);
  }

  std::vector<rt::Value> Owner(int cells) {
    std::vector<rt::Value> owner;
    // One owner value in 15 is a text, so unkeyed queries are checked too.
    for (int cell = 0; cell < cells; ++cell) owner.push_back(Pick(15) == 0 ? "1" : Number());
    return owner;
  }

  // `below` must be at least 1; ChangeUntold keeps it so by returning on an empty holder.
  size_t Pick(size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(random_); }

  // Changes the table in place through `holder`, a second holder of its
  // array (or of an array it held before), telling nothing, as code run
  // between two steps of a walk may.
  void ChangeUntold(const rt::Value& holder, int cells) {
    if (holder.Len() == 0) return;
    const size_t number = 1 + Pick(holder.Len());
    const rt::Value& row = holder.At(number);
    const bool long_row = row.is_array() && row.Len() >= static_cast<size_t>(cells);
    // Owner cells set through Set or a mutable reference, a row replaced, resized or shifted left,
    // or replaced by its first cell; the index must notice each by itself.
    switch (Pick(6)) {
      case 0:
        if (long_row) row.Set(1 + Pick(cells), Number());
        break;
      case 1:
        if (long_row) row.MutableAt(1 + Pick(cells)) = Number();
        break;
      case 2:
        holder.Set(number, Row(cells));
        break;
      case 3:
        if (row.is_array()) row.Resize(Pick(cells + 2));
        break;
      case 4:
        if (row.is_array() && row.Len() > 0) row.Delete(1);
        break;
      case 5:
        if (row.is_array() && row.Len() > 0) holder.Set(number, row.At(1));  // a row by its cell
        break;
    }
  }

  // A fixed seed makes a failing step repeat on every run.
  std::mt19937 random_{20240611};
};

TEST_F(OwnerIndexTest, AgreesWithThePlainWalkThroughAppendsChangesAndNewTables) {
  const struct {
    const VarName& table;
    int cells;
  } kTables[] = {{var::kBranches, 2}, {var::kRes, 3}};
  for (const auto& [table, cells] : kTables) {
    OwnerIndex index(table, cells);
    // An array the table later drops stays held here, so untold changes may land on an array that
    // is no longer the table's.
    rt::Value holder = Var(table);  // a second variable holding the table's array
    for (int step = 0; step < 6000; ++step) {
      rt::Value& rows = Var(table);
      switch (Pick(18)) {
        case 0:
        case 1:
        case 2:
          rows.Append(Row(cells));
          NoteAppended(table);
          break;
        case 3:
          rows.Append(Row(cells));  // straight onto the array, as generated code may
          break;
        case 4:
          if (rows.Len() > 0) {
            const rt::Value& row = rows.At(1 + Pick(rows.Len()));
            if (row.is_array() && row.Len() >= static_cast<size_t>(cells)) {
              row.Set(1 + Pick(cells), Number());
            }
          }
          NoteChanged(table);
          break;
        case 5:
          // A copy with the same rows, or rarely an older and possibly shorter array: either must
          // make the index start again.
          if (Pick(40) == 0) {
            rt::Value copy = rt::Value::NewArray();
            for (const rt::Value& row : rows.Elements()) copy.Append(row);
            rt::Assign(table.text(), copy);
          } else if (Pick(40) == 0) {
            rt::Assign(table.text(), holder);  // an array held elsewhere put back
          }
          break;
        case 6:
        case 7:
          ChangeUntold(holder, cells);
          break;
        case 8:
          // `holder` shares the live array again, so later untold changes reach the table.
          if (Pick(20) == 0) holder = rows;
          break;
        default: {
          const std::vector<rt::Value> owner = Owner(cells);
          std::vector<const rt::Value*> pointers;
          for (const rt::Value& value : owner) pointers.push_back(&value);
          const size_t length = rows.Len();
          // `from` runs from 1 to Len + 1; Len + 1 checks the answer past the end.
          const size_t from = 1 + Pick(length + 1);
          const std::optional<OwnerKey> key =
              Pick(2) == 0 ? KeyOf(pointers) : WithServer(KeyOf(pointers), owner[0]);
          const OwnerIndex::Candidate next = index.Next(rows, key, from);
          ASSERT_EQ(next.row, PlainNext(rows, owner, from))
              << table.text() << " step " << step << " from " << from;
          ASSERT_TRUE(!next.owned || SurelyOwned(rows.At(next.row), owner));
          // Previous requires `from` to be at most Len.
          if (from <= length) {
            const OwnerIndex::Candidate previous = index.Previous(rows, key, from);
            ASSERT_EQ(previous.row, PlainPrevious(rows, owner, from))
                << table.text() << " step " << step << " from " << from;
            ASSERT_TRUE(!previous.owned || SurelyOwned(rows.At(previous.row), owner));
          }
        }
      }
    }
    // Confirms the checks ran on a table that grew large, not one kept small by array swaps.
    EXPECT_GT(Var(table).Len(), 500u);
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
