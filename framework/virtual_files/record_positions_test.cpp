#include "framework/virtual_files/record_positions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/testing/store_fixture.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Atom A, shell S, the data subshells D (id 1) and O (id 2) and the details
// subshell F (id 3, one field NAME); FILE holds D's electrons, OTHERFILE O's.
// Every electron's value is a list whose first element names it.
class RecordPositionsTest : public StoreTest {
 protected:
  RecordPositionsTest() {
    Define("A", "S", "D", {});
    Define(nullptr, nullptr, "O", {});
    Define(nullptr, nullptr, "F", {{"NAME_C_9", 1, rt::Value::ArrayOf({"FIELD"})}});
    Run("KV_NVDF('FILE', 'A', 'S', 'F', 'A', 'S', 'D')");
    Run("KV_NVDF('OTHERFILE', 'A', 'S', 'F', 'A', 'S', 'O')");
    Run("KV_OVDF('FILE')");
  }

  static IdCells DataCells() {
    return {Sysmem(sysmem::kVdfDataAtom), Sysmem(sysmem::kVdfDataShell),
            Sysmem(sysmem::kVdfDataSubshell)};
  }
  static SubshellIds DataIds() {
    return {Sysmem(sysmem::kVdfDataAtom), Sysmem(sysmem::kVdfDataShell),
            Sysmem(sysmem::kVdfDataSubshell)};
  }
  // Names the last row of KV_VARS.
  void NameLastRow() {
    const rt::Value rows = Var(var::kVars);
    rows.At(rows.Len()).Set(electron_row::kValue, rt::Value::ArrayOf({Fresh()}));
  }
  std::string Fresh() { return "N" + std::to_string(++names_); }

  // The name that the walk finds for record `number`, or `none`; `none`
  // also when the file has no fields (KV_DELTR may remove the field's row),
  // as then nothing is loaded.
  static rt::Value WalkedName(size_t number, const rt::Value& none) {
    const rt::Value& fields = Sysmem(sysmem::kVdfFields);
    if (fields.is_array() && fields.Len() == 0) return none;
    const size_t row = WalkToRecord(Var(var::kVars), DataIds(), number);
    if (row == 0) return none;
    const rt::Value& value = Cell(var::kVars, row, electron_row::kValue);
    return value.is_array() && value.Len() >= 1 ? value.At(1) : none;
  }

  size_t names_ = 0;
};

// Random sequences of the operations that add, remove, move and copy
// electrons, replace the table (and put back one held elsewhere), change the
// data ids, open files, append rows the walk cannot test, change rows in
// place through a second holder without telling, and delete and search
// records: every answer of the
// kept positions, and every record that KV_LR, KV_DELTR and the search
// reach, is the one the walk from the first row gives, with the same errors.
TEST_F(RecordPositionsTest, AgreesWithTheWalkOverRandomSequences) {
  std::mt19937 random(20261217);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  const char* const kSubshells[] = {"D", "O"};
  RecordPositions probe;
  // The count as a bound for random record numbers; KV_DELTR can take it below
  // 0.
  auto count_bound = [] {
    const double count = Sysmem(sysmem::kVdfRecordCount).number();
    return count > 0 ? static_cast<size_t>(count) : size_t{0};
  };
  rt::Value saved = Var(var::kVars);  // a table held by another variable
  for (int step = 0; step < 2500; ++step) {
    const rt::Value rows = Var(var::kVars);  // a second holder of the table
    const bool large = rows.Len() > 60;
    const char* subshell = kSubshells[pick(2)];
    // A row to change in place: a record of D or O, never F's field row.
    const auto data_row = [&](const rt::Value& table) -> size_t {
      if (table.Len() == 0) return 0;
      const size_t row = 1 + pick(table.Len());
      const rt::Value& cells = table.At(row);
      if (!cells.is_array() || cells.Len() < electron_row::kSubshellId) return 0;
      const rt::Value& id = cells.At(electron_row::kSubshellId);
      return id.is_number() && id.number() <= 2 ? row : 0;
    };
    const size_t picked = data_row(rows);
    const size_t op = pick(20);
    switch (op) {
      case 0:
      case 1:
        Run("KV_ADDNR()");
        NameLastRow();
        break;
      case 2: {  // KV_DELTR removes the walk's row of the current record, and only
                 // it
        const size_t cursor = pick(count_bound() + 2);
        Sysmem(sysmem::kVdfRecordCursor) = cursor;
        std::vector<rt::Value> expected = rows.Elements();
        const size_t row = cursor == 0 ? 0 : WalkToRecord(rows, DataIds(), cursor);
        if (row != 0) expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(row - 1));
        {
          rt::RecordingHook errors;
          Run("KV_DELTR()");
        }
        const rt::Value after = Var(var::kVars);
        ASSERT_EQ(after.Len(), expected.size()) << "step " << step;
        for (size_t i = 0; i < expected.size(); ++i) {
          const rt::Value& now = after.At(i + 1);
          ASSERT_TRUE(now.is_array() ? now.SameReference(expected[i]) : !expected[i].is_array())
              << "step " << step << " row " << i + 1;
        }
        EXPECT_EQ(Sysmem(sysmem::kVdfRecordCursor).number(),
                  row == 0 ? static_cast<double>(cursor) : static_cast<double>(cursor - 1));
        break;
      }
      case 3:
      case 4:
        Select("A", "S", subshell);
        Run("KV_CNELE('E', " + std::to_string(1 + pick(3)) + ")");
        NameLastRow();
        break;
      case 5:
      case 6: {
        Select("A", "S", subshell);
        Run("KV_LOADSUBSHELL()");
        const double entries = Run("KV_AEC()").number();
        if (entries > 0) Sysmem(sysmem::kDomainCursor) = 1 + pick(static_cast<size_t>(entries));
        Run("KV_DAE()");
        if (large) {
          Run("KV_LOADSUBSHELL()");
          Run("KV_DAAE()");
        }
        break;
      }
      case 7:
        Run(std::string("KV_AMOVETA('A', 'S', '") + subshell + "', 'A', 'S', '" +
            (subshell[0] == 'D' ? "O" : "D") + "')");
        break;
      case 8:
        if (!large) Run(std::string("KV_ACOPYTA('A', 'S', '") + subshell + "', 'A', 'S', 'D')");
        break;
      case 9:  // generated code appending rows of its own
        rows.Append(
            rt::Value::ArrayOf({1, 1, 1, 1 + pick(2), 0, 2, "X", rt::Value::ArrayOf({Fresh()})}));
        if (pick(8) == 0) rows.Append("not a row");
        break;
      case 10: {  // rows the walk cannot test leave through the domain
        std::vector<rt::Value> entries;
        for (size_t row = 1; row <= rows.Len(); ++row) {
          const rt::Value& cells = rows.At(row);
          if (!cells.is_array() || !cells.At(electron_row::kSubshellId).is_number()) {
            entries.push_back(row);
          }
        }
        if (entries.empty()) break;
        Sysmem(sysmem::kElectronDomain) = rt::Value::ArrayOf(entries);
        Run("KV_DAAE()");
        break;
      }
      case 11:
        saved = rows;
        Var(var::kVars) = rt::Value::ArrayOf(rows.Elements());
        break;
      case 15:  // an electron moved into or out of the file by its ids, untold
        if (picked != 0) {
          rows.At(picked).Set(pick(2) == 0 ? electron_row::kSubshellId : electron_row::kShellId,
                              1 + pick(2));
        }
        break;
      case 16:  // a row replaced, by a new one or by one of its own cells, untold
        if (picked != 0) {
          const rt::Value& row = rows.At(picked);
          rows.Set(picked, pick(2) == 0 && row.Len() >= electron_row::kValue
                               ? row.At(electron_row::kValue)
                               : rt::Value::ArrayOf({1, 1, 1, 1 + pick(2), 0, 2, "X",
                                                     rt::Value::ArrayOf({Fresh()})}));
        }
        break;
      case 17:  // a row resized, untold: too short to test, or longer
        if (picked != 0) rows.At(picked).Resize(pick(2) == 0 ? pick(4) : electron_row::kValue + 1);
        break;
      case 18:  // the table of before changed and put back
        if (const size_t row = data_row(saved)) {
          saved.At(row).MutableAt(electron_row::kSubshellId) = 1 + pick(2);
        }
        Var(var::kVars) = saved;
        break;
      case 12: {
        const rt::Value kIds[] = {1, 2, 3, 1, 2, "1", rt::Value()};
        Sysmem(sysmem::kVdfDataSubshell) = kIds[pick(std::size(kIds))];
        break;
      }
      case 13:
        Run("KV_CVDF()");
        Run(subshell[0] == 'D' ? "KV_OVDF('FILE')" : "KV_OVDF('OTHERFILE')");
        break;
      case 14: {  // KV_UR writes values only
        Sysmem(sysmem::kVdfRecordCursor) = pick(count_bound() + 2);
        rt::Assign("NAME", Fresh());
        rt::RecordingHook errors;
        Run("KV_UR()");
        break;
      }
      default: {  // a search, against the plain loop over the walk's records
        const double count = Sysmem(sysmem::kVdfRecordCount).number();
        const rt::Value target =
            pick(4) == 0 ? rt::Value("none") : WalkedName(1 + pick(count_bound() + 1), "none");
        rt::Value expected_result = false;
        double expected_cursor = Sysmem(sysmem::kVdfRecordCursor).number();
        {
          rt::RecordingHook walk_errors;
          if (count != 0) expected_cursor = 1;
          rt::Value name = "-";
          for (double pass = 1; pass <= count; ++pass) {
            name = WalkedName(static_cast<size_t>(expected_cursor), name);
            if (name.text() == target.text()) {
              expected_result = true;
              break;
            }
            if (expected_cursor != count) ++expected_cursor;
          }
        }
        rt::Assign("NAME", "-");
        rt::RecordingHook errors;
        Run("KV_SEARABOUT(\"NAME == '" + target.text() + "'\")");
        ASSERT_EQ(Run("KV_TAR()").logical(), expected_result.logical()) << "step " << step;
        ASSERT_EQ(Sysmem(sysmem::kVdfRecordCursor).number(), expected_cursor) << "step " << step;
        break;
      }
    }

    // Every record number, by the kept positions and by KV_LR.
    size_t walked_count = 0;
    size_t walk_errors = 0;
    {
      rt::RecordingHook errors;
      walked_count = WalkCount(Var(var::kVars), DataIds());
      walk_errors = errors.errors().size();
    }
    {
      rt::RecordingHook errors;
      ASSERT_EQ(probe.Count(Var(var::kVars), DataCells()), walked_count) << "step " << step;
      ASSERT_EQ(errors.errors().size(), walk_errors) << "step " << step;
    }
    for (size_t number = 0; number <= walked_count + 1; ++number) {
      size_t walked = 0;
      rt::Value expected;
      {
        rt::RecordingHook errors;
        walked = WalkToRecord(Var(var::kVars), DataIds(), number);
        walk_errors = errors.errors().size();
        expected = WalkedName(number, "-");
      }
      {
        rt::RecordingHook errors;
        ASSERT_EQ(probe.Row(Var(var::kVars), DataCells(), number), walked)
            << "step " << step << " op " << op << " record " << number;
        ASSERT_EQ(errors.errors().size(), number == 0 ? 0 : walk_errors) << "step " << step;
      }
      rt::RecordingHook errors;
      Sysmem(sysmem::kVdfRecordCursor) = number;
      rt::Assign("NAME", "-");
      Run("KV_LR()");
      ASSERT_EQ(rt::Variable("NAME").text(), expected.text())
          << "step " << step << " op " << op << " record " << number;
      ASSERT_EQ(errors.errors().size(), number == 0 ? 0 : walk_errors)
          << "step " << step << " op " << op << " record " << number << " error "
          << (errors.errors().empty() ? 0 : errors.errors()[0].sub_code.number());
    }
  }
}

}  // namespace
}  // namespace kv
