#include "framework/virtual_files/virtual_files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/store_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/call_levels.h"
#include "runtime/evaluator.h"
#include "runtime/pure_functions.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using testing::Literal;

struct Record {
  const char* name;
  int age;
};

// Atom SHOP, shell CUST, the details subshell FIELDS (id 1) and the data
// subshell ROWS (id 2); the file CUST registered over them.
class VirtualFileTest : public StoreTest {
 protected:
  VirtualFileTest() { testing::RegisterRecorders(); }

  void DefineCustomers(std::vector<Record> records,
                       std::initializer_list<Electron> details = {{"NAME_C_30", 1, "x"},
                                                                  {"AGE_N_3", 1, "y"}}) {
    Define("SHOP", "CUST", "FIELDS", details);
    Define(nullptr, nullptr, "ROWS", {});
    for (const Record& r : records) AddRecord(r);
    Run("KV_NVDF('CUST', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS')");
  }
  // A record electron in the subshell defined last.
  static void AddRecord(const Record& r) {
    AddElectrons({{"REC", 2, rt::Value::ArrayOf({r.name, r.age})}});
  }
  static double Number(const char* call) { return Run(call).number(); }
  static std::string Fields() { return Literal(Var(var::kSysmem).At(sysmem::kVdfFields)); }
  static std::string Loaded() {
    return Literal(rt::Variable("NAME")) + "/" + Literal(rt::Variable("AGE"));
  }
  // The recorder OTHER's calls: conditions that name it count their
  // evaluations.
  static size_t Evaluations() { return testing::Calls().size(); }
  // What searching a fresh file of `records` (the record values, each as a
  // record electron holds it) for `condition` leaves, then searching on: for
  // each error the cursor and the loaded fields that the hook saw, and after
  // each search its result, the cursor and the loaded fields.
  static std::string SearchTrace(std::initializer_list<Electron> details,
                                 const std::vector<rt::Value>& records,
                                 const std::string& condition) {
    rt::ClearVariables();
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    rt::CreatePublic("LIMIT", 3);
    Define("SHOP", "CUST", "FIELDS", details);
    Define(nullptr, nullptr, "ROWS", {});
    for (const rt::Value& values : records) AddElectrons({{"REC", 2, values}});
    Run("KV_NVDF('CUST', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS')");
    Run("KV_OVDF('CUST')");
    std::string trace;
    auto state = [&trace] {
      trace += std::to_string(static_cast<int>(Run("KV_GRN()").number()));
      for (const char* name : {"NAME", "AGE"}) {
        const rt::Value* variable = rt::FindVariable(name);
        trace += std::string(":") + (variable == nullptr ? "-" : Literal(*variable));
      }
    };
    rt::ErrorHook previous = rt::SetErrorHook([&](const rt::Error& error) {
      trace += std::to_string(static_cast<int>(error.sub_code.number())) + "@";
      state();
      trace += " ";
      return rt::Value();
    });
    for (const std::string& call :
         {"KV_SEARABOUT(\"" + condition + "\")", std::string("KV_SEAROTHER()")}) {
      Run(call);
      trace += Literal(Run("KV_TAR()")) + "@";
      state();
      trace += " | ";
    }
    rt::SetErrorHook(std::move(previous));
    return trace;
  }
};

// Two registry rows CUST and CUSTOMERS, in that order: a name takes the
// last row that begins with it; the open file, or any prefix of its name,
// opens nothing.
TEST_F(VirtualFileTest, OpeningTakesTheLastRegistryRowByPrefixAndSkipsTheOpenFile) {
  const struct {
    const char* open_first;  // nullptr: nothing open
    const char* name;
    bool opens;
    double count;  // ROWS1 holds one record, ROWS2 two
  } kCases[] = {
      {nullptr, "CUST", true, 2},      {nullptr, "CUSTOMERS", true, 2},
      {nullptr, "C", true, 2},         {nullptr, "", false, 0},
      {"CUST", "CUST", false, 2},      {"CUST", "CU", false, 2},
      {"CUST", "", false, 2},          {"CUST", "CUSTOMERS", true, 2},
      {"CUSTOMERS", "CUST", false, 2}, {"CUSTOMERS", "CUSTOMERS", false, 2},
  };
  for (const auto& c : kCases) {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    Define("SHOP", "CUST", "FIELDS", {{"NAME_C_30", 1, "x"}});
    Define(nullptr, nullptr, "ROWS1", {});
    AddRecord({"A", 1});
    Define(nullptr, nullptr, "ROWS2", {});
    AddRecord({"B", 2});
    AddRecord({"C", 3});
    Run("KV_NVDF('CUST', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS1')");
    Run("KV_NVDF('CUSTOMERS', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', "
        "'ROWS2')");
    size_t areas = 0;
    if (c.open_first != nullptr) {
      Run(std::string("KV_OVDF('") + c.open_first + "')");
      Run("KV_GOTOLR()");
      areas = 1;
    }
    const double cursor = Number("KV_GRN()");
    hook_.clear();
    Run(std::string("KV_OVDF('") + c.name + "')");
    const std::string label = std::string(c.open_first ? c.open_first : "-") + " then " + c.name;
    if (c.opens) {
      ++areas;
      EXPECT_EQ(Run("KV_GAVDFNAME()").text(), c.name) << label;
      EXPECT_EQ(Number("KV_GRN()"), 0) << label;
      EXPECT_EQ(Literal(Var(var::kAreas).At(areas)), std::string("{1,'") + c.name + "'}") << label;
    } else {
      EXPECT_EQ(Number("KV_GRN()"), cursor) << label;
    }
    EXPECT_EQ(Var(var::kAreas).Len(), areas) << label;
    EXPECT_EQ(Number("KV_GRC()"), c.count) << label;
  }
}

// The file names of a second open are appended to the first's: new records
// get values for all of them.
TEST_F(VirtualFileTest, ASecondOpenWithoutCloseKeepsTheFirstDescriptorsInFront) {
  DefineCustomers({});
  Define(nullptr, nullptr, "QTYS", {{"QTY_N_5", 1, 0}});
  Run("KV_NVDF('ORDERS', 'SHOP', 'CUST', 'QTYS', 'SHOP', 'CUST', 'ROWS')");
  Run("KV_OVDF('CUST')");
  Run("KV_OVDF('ORDERS')");
  EXPECT_EQ(Fields(), "{{'NAME','C','30'},{'AGE','N','3'},{'QTY','N','5'}}");
  Run("KV_ADDNR()");
  EXPECT_EQ(Literal(Cell(var::kVars, Var(var::kVars).Len(), electron_row::kValue)), "{'',0,0}");

  Run("KV_CVDF()");
  Run("KV_OVDF('ORDERS')");
  EXPECT_EQ(Fields(), "{{'QTY','N','5'}}");
  EXPECT_TRUE(hook_.errors().empty());
}

// A name is cut at its first two underscores; a part that a name does not
// reach keeps the previous electron's value; only variable electrons count.
TEST_F(VirtualFileTest, FieldNamesAreCutAtTheirFirstTwoUnderscores) {
  const struct {
    std::vector<Electron> details;
    const char* fields;
  } kCases[] = {
      {{{"NAME_C_30", 1, 0}, {"AGE_N_3", 1, 0}}, "{{'NAME','C','30'},{'AGE','N','3'}}"},
      {{{"AGE_N_3", 1, 0}, {"NOTE", 1, 0}}, "{{'AGE','N','3'},{'AGE','N','3'}}"},
      {{{"AGE_N_3", 1, 0}, {"CODE_X", 1, 0}}, "{{'AGE','N','3'},{'CODE','N','3'}}"},
      {{{"FIRST_NAME_C_20", 1, 0}}, "{{'FIRST','NAME','C_20'}}"},
      {{{"NOTE", 1, 0}}, "{{NIL,NIL,NIL}}"},
      {{{"_c_", 1, 0}, {"a__", 1, 0}}, "{{'','c',''},{'a','',''}}"},
      {{{" Name _ c _ 030 ", 1, 0}}, "{{' Name ',' c ',' 030 '}}"},
      {{{"BLOCK_C_1", 2, 0}, {"REF_C_1", 3, 0}, {"KEPT_N_2", 1, 0}}, "{{'KEPT','N','2'}}"},
  };
  for (const auto& c : kCases) {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    Define("SHOP", "CUST", "FIELDS", {});
    for (const Electron& e : c.details) AddElectrons({e});
    Define(nullptr, nullptr, "ROWS", {});
    Run("KV_NVDF('CUST', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS')");
    Run("KV_OVDF('CUST')");
    EXPECT_EQ(Fields(), c.fields);
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// Every electron whose three ids are the data subshell's is a record,
// whatever its type and server.
TEST_F(VirtualFileTest, EveryElectronOfTheDataSubshellIsARecord) {
  DefineCustomers({{"Ann", 30}});
  AddElectrons({{"PLAIN", 1, rt::Value::ArrayOf({"Var", 7})}, {"LINK", 3, "x"}});
  Var(var::kVars)
      .Append(rt::Value::ArrayOf({2, 1, 1, 2, 99, 2, "ALIEN", rt::Value::ArrayOf({"Bob", 40})}));
  Run("KV_OVDF('CUST')");
  EXPECT_EQ(Number("KV_GRC()"), 4);
  Run("KV_GOTOFR()");
  Run("KV_GOTONR()");
  Run("KV_LR()");
  EXPECT_EQ(Loaded(), "'Var'/7");
  Run("KV_GOTOLR()");
  Run("KV_LR()");
  EXPECT_EQ(Loaded(), "'Bob'/40");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(VirtualFileTest, OnAnEmptyFileNothingMovesLoadsOrIsEvaluated) {
  DefineCustomers({});
  Run("KV_OVDF('CUST')");
  rt::Assign("NAME", "before");
  for (const char* call :
       {"KV_GOTOFR()", "KV_GOTOLR()", "KV_GOTONR()", "KV_GOTOPR()", "KV_LR()", "KV_UR()",
        "KV_DELTR()", "KV_SEARABOUT('OTHER() == 1')", "KV_SEAROTHER()"}) {
    Run(call);
    EXPECT_EQ(Number("KV_GRN()"), 0) << call;
    EXPECT_EQ(Number("KV_GRC()"), 0) << call;
  }
  EXPECT_EQ(rt::Variable("NAME").text(), "before");
  EXPECT_EQ(rt::FindVariable("AGE"), nullptr);
  EXPECT_FALSE(Run("KV_TAR()").logical());
  EXPECT_EQ(Evaluations(), 0u);
  EXPECT_TRUE(hook_.errors().empty());
}

// Moves over three records, as the count and the cursor stand.
TEST_F(VirtualFileTest, TheCursorMovesWithinTheCount) {
  DefineCustomers({{"A", 1}, {"B", 2}, {"C", 3}});
  Run("KV_OVDF('CUST')");
  const struct {
    const char* call;
    double cursor;
  } kSteps[] = {
      {"KV_GOTOPR()", 0}, {"KV_GOTONR()", 1}, {"KV_GOTOPR()", 1}, {"KV_GOTOLR()", 3},
      {"KV_GOTONR()", 3}, {"KV_GOTOPR()", 2}, {"KV_GOTOFR()", 1},
  };
  for (const auto& step : kSteps) {
    Run(step.call);
    EXPECT_EQ(Number("KV_GRN()"), step.cursor) << step.call;
  }
}

// Deleting record 1 leaves the cursor 0 and loads nothing after; the
// electron domain keeps its row indexes.
TEST_F(VirtualFileTest, DeletingTheFirstRecordLeavesNoCurrentRecord) {
  DefineCustomers({{"A", 1}, {"B", 2}, {"C", 3}});
  Select("SHOP", "CUST", "ROWS");
  Run("KV_LOADSUBSHELL()");
  const std::string domain = DomainShown();
  Run("KV_OVDF('CUST')");
  Run("KV_GOTOFR()");
  Run("KV_DELTR()");
  EXPECT_EQ(Number("KV_GRN()"), 0);
  EXPECT_EQ(Number("KV_GRC()"), 2);
  EXPECT_EQ(Names(), "NAME_C_30,AGE_N_3,REC,REC");
  rt::Assign("NAME", "before");
  Run("KV_LR()");
  EXPECT_EQ(rt::Variable("NAME").text(), "before");
  EXPECT_EQ(DomainShown(), domain);

  // Record 2 is the third of the three; the cursor names the one before.
  Run("KV_GOTOLR()");
  Run("KV_DELTR()");
  EXPECT_EQ(Number("KV_GRN()"), 1);
  Run("KV_LR()");
  EXPECT_EQ(Loaded(), "'B'/2");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(VirtualFileTest, AnAppendedBlankRecordIsCurrentAndLoads) {
  DefineCustomers({{"A", 1}, {"B", 2}, {"C", 3}});
  Run("KV_OVDF('CUST')");
  const double id = Number("KV_EC()") + 1;
  Run("KV_ADDNR()");
  EXPECT_EQ(Number("KV_GRC()"), 4);
  EXPECT_EQ(Number("KV_GRN()"), 4);
  EXPECT_EQ(Number("KV_EC()"), id);
  EXPECT_EQ(Literal(Var(var::kVars).At(Var(var::kVars).Len())),
            "{1,1,1,2," + rt::NumberText(id) + ",2,'DATA_BLOCK',{'',0}}");
  Run("KV_LR()");
  EXPECT_EQ(Loaded(), "''/0");
  EXPECT_TRUE(hook_.errors().empty());
}

// Types other than C and N keep every field at its own position.
TEST_F(VirtualFileTest, ABlankRecordHoldsAValueOfEachFieldsType) {
  DefineCustomers({}, {{"A_c_1", 1, 0},
                       {"B_Num_2", 1, 0},
                       {"C_d_8", 1, 0},
                       {"D_L_1", 1, 0},
                       {"E_M_10", 1, 0},
                       {"F__1", 1, 0},
                       {"G_N_3", 1, 0}});
  Run("KV_OVDF('CUST')");
  Run("KV_ADDNR()");
  const rt::Value values = Cell(var::kVars, Var(var::kVars).Len(), electron_row::kValue);
  ASSERT_EQ(values.Len(), 7u);
  EXPECT_EQ(values.At(1).text(), "");
  EXPECT_EQ(values.At(2).number(), 0);
  EXPECT_TRUE(values.At(3).is_date() && values.At(3).date().empty());
  EXPECT_TRUE(values.At(4).is_logical() && !values.At(4).logical());
  EXPECT_TRUE(values.At(5).is_empty());
  EXPECT_TRUE(values.At(6).is_empty());
  EXPECT_EQ(values.At(7).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(VirtualFileTest, LoadingAndStoringGoThroughTheFieldVariables) {
  DefineCustomers({{"Ann", 30}});
  Run("KV_OVDF('CUST')");
  Run("KV_GOTOFR()");
  const rt::Value list = Cell(var::kVars, 3, electron_row::kValue);
  {
    rt::CallLevel level("CALLER");
    rt::CreatePrivate("NAME", "mine");
    Run("KV_LR()");
    EXPECT_EQ(rt::Variable("NAME").text(), "Ann");
    rt::Assign("NAME", "Eve");
    rt::Assign("AGE", 31);
    Run("KV_UR()");
  }
  EXPECT_EQ(rt::FindVariable("NAME"),
            nullptr);  // the caller's private went with it
  EXPECT_EQ(Literal(list), "{'Eve',31}");
  EXPECT_TRUE(Cell(var::kVars, 3, electron_row::kValue).SameReference(list));
  EXPECT_TRUE(hook_.errors().empty());
}

// Five records, the condition true for records 2 and 5; the recorder OTHER
// counts the evaluations.
TEST_F(VirtualFileTest, SearchesFindTheMatchesInTurnAndStopAtTheLastRecord) {
  DefineCustomers({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 2}});
  Run("KV_OVDF('CUST')");
  EXPECT_EQ(Literal(Run("KV_TAR()")), "0");
  const struct {
    const char* call;
    const char* result;
    double cursor;
    size_t evaluations;
  } kSteps[] = {
      {"KV_SEARABOUT(\"OTHER() = 'OTHER' .AND. AGE == 2\")", ".T.", 2, 2},
      {"KV_SEAROTHER()", ".T.", 5, 5},
      {"KV_SEAROTHER()", ".F.", 5, 5},
      {"KV_SEARABOUT(\"OTHER() = 'OTHER' .AND. AGE == 9\")", ".F.", 5, 10},
      {"KV_SEARABOUT('NIL')", ".F.", 5, 10},
      {"KV_SEARABOUT(\"NAME == 'A' .AND. OTHER() = 'OTHER'\")", ".T.", 1, 11},
  };
  for (const auto& step : kSteps) {
    Run(step.call);
    EXPECT_EQ(Literal(Run("KV_TAR()")), step.result) << step.call;
    EXPECT_EQ(Number("KV_GRN()"), step.cursor) << step.call;
    EXPECT_EQ(Evaluations(), step.evaluations) << step.call;
  }
  EXPECT_EQ(Literal(Var(var::kSysmem).At(sysmem::kSearchCondition)),
            "'NAME == 'A' .AND. OTHER() = 'OTHER''");
  EXPECT_TRUE(hook_.errors().empty());
}

// The condition is parsed once for a search, not once per record.
TEST_F(VirtualFileTest, ASearchParsesItsConditionOnce) {
  std::vector<Record> records(500, Record{"X", 1});
  DefineCustomers(records);
  Run("KV_OVDF('CUST')");
  const uint64_t parses = rt::ParseCount();
  Run("KV_SEARABOUT('AGE == 2 .AND. NAME == \"Y\"')");
  EXPECT_EQ(rt::ParseCount() - parses, 2u);  // the call text and the condition
  EXPECT_EQ(Number("KV_GRN()"), 500);
  EXPECT_TRUE(hook_.errors().empty());
}

// Code that the condition runs changes the store: each record is found
// again as the store then stands.
TEST_F(VirtualFileTest, ASearchFindsEachRecordAsTheStoreStandsAfterTheCondition) {
  Define("SHOP", "CUST", "FIELDS", {{"NAME_C_30", 1, "x"}, {"AGE_N_3", 1, "y"}});
  Define(nullptr, nullptr, "ROWS", {});
  Define(nullptr, nullptr, "OTHERS", {});
  // Records of ROWS (subshell 2) between electrons of OTHERS (subshell 3).
  for (int age = 1; age <= 5; ++age) {
    Var(var::kVars)
        .Append(
            rt::Value::ArrayOf({1, 1, 1, 2, 10 + age, 2, "REC", rt::Value::ArrayOf({"R", age})}));
    Var(var::kVars)
        .Append(rt::Value::ArrayOf({1, 1, 1, 3, 20 + age, 2, "O", rt::Value::ArrayOf({"O", 0})}));
  }
  Run("KV_NVDF('CUST', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS')");
  Run("KV_OVDF('CUST')");
  // At its first call OTHER deletes the first record through the domain.
  Var(var::kSysmem).Set(sysmem::kElectronDomain, rt::Value::ArrayOf({3}));
  testing::SetBody("OTHER", {"KV_GTFE()", "KV_DAE()"});
  Run("KV_SEARABOUT(\"OTHER() = 'OTHER' .AND. AGE == 5\")");
  EXPECT_EQ(Literal(Run("KV_TAR()")), ".T.");
  EXPECT_EQ(Number("KV_GRN()"),
            4);  // records 2, 3 and 4 are now ages 3, 4 and 5
  EXPECT_EQ(Number("KV_GRC()"),
            5);  // the count is kept by this file's own operations
  EXPECT_EQ(Evaluations(), 4u);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(VirtualFileTest, ClosingClearsTheNameAndTheFieldsAndKeepsTheCount) {
  DefineCustomers({{"A", 1}, {"B", 2}});
  Run("KV_SAREA(7)");
  Run("KV_OVDF('CUST')");
  Run("KV_GOTOLR()");
  EXPECT_EQ(Number("KV_GAANUM()"), 7);
  EXPECT_EQ(Literal(Var(var::kAreas)), "{{7,'CUST'}}");
  Run("KV_CVDF()");
  EXPECT_EQ(Number("KV_GRC()"), 2);
  EXPECT_EQ(Number("KV_GRN()"), 2);
  EXPECT_EQ(Run("KV_GAVDFNAME()").text(), "");
  EXPECT_EQ(Number("KV_GAANUM()"), 0);
  EXPECT_EQ(Fields(), "{}");
  EXPECT_EQ(Literal(Var(var::kSysmem).At(sysmem::kVdfDataSubshell)), "2");
}

// A lookup step that finds nothing leaves its cell as it was and the id it
// carries as it stood: none in the data pass, the data pass's in the
// details pass.
TEST_F(VirtualFileTest, ALookupThatFindsNothingLeavesItsCellAndCarriesItsId) {
  const struct {
    const char* registry;  // details and data names
    const char* cells;     // KV_SYSMEM cells 10 to 12 and 15 to 17
    const char* fields;
  } kCases[] = {
      {"'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS'", "1/1/1 1/1/2", "{'AGE','N','3'}"},
      {"'NOATOM', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS'", "0/1/1 1/1/2", "{'AGE','N','3'}"},
      {"'SHOP', 'CUST', 'FIELDS', 'NOATOM', 'CUST', 'ROWS'", "1/1/1 0/0/0", "{'AGE','N','3'}"},
      {"'SHOP', 'CUST', 'FIELDS', 'SHOP', 'NOSHELL', 'ROWS'", "1/1/1 1/0/0", "{'AGE','N','3'}"},
      {"'SHOP', 'NOSHELL', 'FIELDS', 'SHOP', 'CUST', 'ROWS'", "1/0/1 1/1/2", "{'AGE','N','3'}"},
      {"'SHOP', 'CUST', 'ROWSX', 'SHOP', 'CUST', 'FIELDSX'", "1/1/0 1/1/0", ""},
  };
  auto cells = []() {
    auto one = [](int cell) { return Literal(Var(var::kSysmem).At(cell)); };
    return one(10) + "/" + one(11) + "/" + one(12) + " " + one(15) + "/" + one(16) + "/" + one(17);
  };
  for (const auto& c : kCases) {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    Define("SHOP", "CUST", "FIELDS", {{"AGE_N_3", 1, 0}});
    Define(nullptr, nullptr, "ROWS", {});
    Run(std::string("KV_NVDF('F', ") + c.registry + ")");
    Run("KV_OVDF('F')");
    EXPECT_EQ(cells(), c.cells) << c.registry;
    EXPECT_EQ(Fields(), std::string("{") + c.fields + "}") << c.registry;
  }
  EXPECT_TRUE(hook_.errors().empty());

  // After a file was open, a data lookup that finds nothing keeps the
  // earlier file's ids, and so its records.
  AddRecord({"A", 1});
  Run("KV_NVDF('G', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS')");
  Run("KV_NVDF('H', 'SHOP', 'CUST', 'FIELDS', 'NOATOM', 'CUST', 'ROWS')");
  Run("KV_OVDF('G')");
  Run("KV_CVDF()");
  Run("KV_OVDF('H')");
  EXPECT_EQ(cells(), "1/1/1 1/1/2");
  EXPECT_EQ(Number("KV_GRC()"), 1);
}

TEST_F(VirtualFileTest, TheTraceShowsTheNewAndTheOpenedFile) {
  rt::Assign("KV_VISIBLE", true);
  DefineCustomers({});
  const int waits = console_.key_waits();
  const std::vector<std::string> created(console_.rows().begin() + 1, console_.rows().end());
  EXPECT_EQ(created, (std::vector<std::string>{
                         " Creating New Virtual Data File...", "", "", "     File Name :CUST",
                         "     Details in :SHOP CUST FIELDS", "     Data in :SHOP CUST ROWS"}));
  Run("KV_OVDF('CUST')");
  const std::vector<std::string> opened(console_.rows().begin() + 1, console_.rows().end());
  EXPECT_EQ(opened,
            (std::vector<std::string>{" Open Virtual Data File...", "  CUST",
                                      "     Details :", "NAME ", "C ", "30 ", "AGE ", "N ", "3 "}));
  EXPECT_EQ(console_.key_waits(), waits + 1);
  Run("KV_OVDF('CU')");  // returns at once: no display
  EXPECT_EQ(console_.key_waits(), waits + 1);
  EXPECT_TRUE(hook_.errors().empty());
}

// Conditions that cannot be evaluated, or give no logical, raise an error
// at the record; a true answer of the hook is a match.
TEST_F(VirtualFileTest, ConditionsThatGiveNoLogicalRaiseTheError) {
  DefineCustomers({{"A", 1}});
  Run("KV_OVDF('CUST')");
  const struct {
    const char* call;
    const char* error;
  } kCases[] = {
      {"KV_SEARABOUT('AGE ==')", "7/1449"},    {"KV_SEARABOUT('AGE')", "1/1100"},
      {"KV_SEARABOUT('NAME')", "1/1100"},      {"KV_SEARABOUT('{1}')", "7/1449"},
      {"KV_SEARABOUT('MISSING')", "14/1003"},  {"KV_SEARABOUT(5)", "1/1100"},
      {"KV_SEARABOUT('NOSUCH()')", "12/1001"},
  };
  for (const auto& c : kCases) {
    hook_.clear();
    Run(c.call);
    EXPECT_EQ(OnlyError(), c.error) << c.call;
    EXPECT_EQ(Literal(Run("KV_TAR()")), ".F.") << c.call;
  }
  hook_.clear();
  hook_.set_answer(true);
  Run("KV_SEARABOUT('AGE')");
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_EQ(Literal(Run("KV_TAR()")), ".T.");
}

// Before any KV_SEARABOUT cell 19 holds 0, which is no condition text.
TEST_F(VirtualFileTest, SearchingOnBeforeAnySearchRaisesTheError) {
  DefineCustomers({{"A", 1}, {"B", 2}});
  Run("KV_OVDF('CUST')");
  Run("KV_SEAROTHER()");
  EXPECT_EQ(hook_.errors().size(), 2u);
  for (const rt::Error& error : hook_.errors()) EXPECT_EQ(error.sub_code.number(), 1100);
  EXPECT_EQ(Number("KV_GRN()"), 2);
}

TEST_F(VirtualFileTest, FailuresRaiseTheirErrors) {
  DefineCustomers({{"A", 1}});

  // No registry row: the absent names fail at their upper-casing, once per
  // lookup pass, after the name and the area row were taken.
  Run("KV_OVDF('NONE')");
  ASSERT_EQ(hook_.errors().size(), 2u);
  for (const rt::Error& error : hook_.errors()) EXPECT_EQ(error.sub_code.number(), 1100);
  EXPECT_EQ(Run("KV_GAVDFNAME()").text(), "NONE");
  EXPECT_EQ(Var(var::kAreas).Len(), 1u);

  // A first details electron without underscores: no type, no field name.
  KV_ON();
  KV_NEWSERVER("Server1", "Slave", "000");
  SetFlags(1, 1, 0);
  hook_.clear();
  DefineCustomers({{"A", 1}}, {{"NOTE", 1, 0}});
  Run("KV_OVDF('CUST')");
  Run("KV_ADDNR()");
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_EQ(Literal(Cell(var::kVars, Var(var::kVars).Len(), electron_row::kValue)), "{NIL}");
  hook_.clear();
  Run("KV_LR()");
  EXPECT_EQ(OnlyError(), "1/1099");

  // KV_UR before any KV_LR: no variables to store.
  rt::ClearVariables();
  KV_ON();
  KV_NEWSERVER("Server1", "Slave", "000");
  SetFlags(1, 1, 0);
  hook_.clear();
  DefineCustomers({{"A", 1}});
  Run("KV_OVDF('CUST')");
  Run("KV_GOTOFR()");
  Run("KV_UR()");
  ASSERT_EQ(hook_.errors().size(), 2u);
  EXPECT_EQ(hook_.errors()[0].gen_code, rt::kGenNoVariable);
  EXPECT_EQ(Literal(Cell(var::kVars, 3, electron_row::kValue)), "{'A',1}");

  // No active server.
  KV_ON();
  hook_.clear();
  Run("KV_ADDNR()");
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound);
}

// A condition that only compares fields, variables and constants is tested
// against the records where they lie: each search must leave, and each
// error must find, everything as a condition that also calls code does,
// which loads every record into the variables. The records that do not
// load whole or make the condition raise come after ones that load.
TEST_F(VirtualFileTest, PlainConditionsSearchAsConditionsThatCallCode) {
  using V = rt::Value;
  const std::initializer_list<Electron> kNameAndAge = {{"NAME_C_30", 1, "x"}, {"AGE_N_3", 1, "y"}};
  const std::initializer_list<Electron> kNameTwice = {
      {"NAME_C_30", 1, "x"}, {"AGE_N_3", 1, "y"}, {"NAME_C_5", 1, "z"}};
  const struct {
    std::initializer_list<Electron> details;
    std::vector<V> records;
    const char* condition;
  } kCases[] = {
      {kNameAndAge, {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V::ArrayOf({"C", 2})}, "AGE == 2"},
      {kNameAndAge, {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V::ArrayOf({"C", 3})}, "AGE > 5"},
      {kNameAndAge,
       {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V::ArrayOf({"C", "x"}), V::ArrayOf({"D", 3})},
       "AGE == 3"},
      {kNameAndAge,
       {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V::ArrayOf({"C"}), V::ArrayOf({"D", 3})},
       "AGE == 3 .AND. NAME = 'D'"},
      {kNameAndAge,
       {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V("text"), V::ArrayOf({"D", 3})},
       "NAME == 'D'"},
      {kNameAndAge,
       {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 3}), V::ArrayOf({"C", 3})},
       "AGE == LIMIT .AND. name != 'A'"},
      {kNameAndAge, {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2})}, "AGE == NOSUCH"},
      {kNameAndAge, {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V::ArrayOf({"C", 3})}, "AGE"},
      {kNameTwice,
       {V::ArrayOf({"A", 1, "Z"}), V::ArrayOf({"B", 2, "Y"}), V::ArrayOf({"C", 3, "Y"})},
       "NAME == 'Y'"},
  };
  for (const auto& c : kCases) {
    const std::string plain = SearchTrace(c.details, c.records, c.condition);
    const std::string calling = SearchTrace(
        c.details, c.records, std::string("OTHER() = 'OTHER' .AND. (") + c.condition + ")");
    EXPECT_EQ(plain, calling) << c.condition;
  }
  // The record that fails to load finds the one before it loaded whole.
  EXPECT_EQ(SearchTrace(kNameAndAge,
                        {V::ArrayOf({"A", 1}), V::ArrayOf({"B", 2}), V::ArrayOf({"C"}),
                         V::ArrayOf({"D", 3})},
                        "AGE == 3"),
            "1132@3:'C':2 .T.@4:'D':3 | .F.@4:'D':3 | ");
}

// Code run by an error makes the cursor a text and answers the count, so
// moving on keeps the text: the next pass reads the cursor once, raising
// once, whether or not the condition calls code.
TEST_F(VirtualFileTest, ACursorMadeATextDuringASearchRaisesOnceAtEachRead) {
  for (const char* condition : {"AGE == 4", "OTHER() = 'OTHER' .AND. AGE == 4"}) {
    rt::ClearVariables();
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    DefineCustomers({{"A", 1}, {"B", 2}});
    AddElectrons({{"REC", 2, rt::Value::ArrayOf({"C", "x"})}});  // comparing its age raises
    AddRecord({"D", 4});
    Run("KV_OVDF('CUST')");
    size_t errors = 0;
    rt::ErrorHook previous = rt::SetErrorHook([&errors](const rt::Error&) {
      if (errors++ == 0) Var(var::kSysmem).Set(sysmem::kVdfRecordCursor, "x");
      return rt::Value(4);
    });
    Run(std::string("KV_SEARABOUT(\"") + condition + "\")");
    rt::SetErrorHook(std::move(previous));
    EXPECT_EQ(Literal(Run("KV_TAR()")), ".T.") << condition;
    EXPECT_EQ(Literal(Var(var::kSysmem).At(sysmem::kVdfRecordCursor)), "'x'") << condition;
    EXPECT_EQ(errors, 3u) << condition;  // comparing, moving on, loading
    EXPECT_EQ(Loaded(), "'D'/4") << condition;
  }
}

// A record list shorter than the descriptors (a second open added fields;
// a variable electron whose value is no list) raises the bound error for
// the first missing position, and nothing reads or writes past it.
TEST_F(VirtualFileTest, ARecordShorterThanTheFieldsRaisesTheBoundError) {
  DefineCustomers({{"A", 1}});
  AddElectrons({{"PLAIN", 1, "text"}});
  Define(nullptr, nullptr, "QTYS", {{"QTY_N_5", 1, 0}});
  Run("KV_NVDF('ORDERS', 'SHOP', 'CUST', 'QTYS', 'SHOP', 'CUST', 'ROWS')");
  Run("KV_OVDF('CUST')");
  Run("KV_OVDF('ORDERS')");
  Run("KV_GOTOFR()");
  rt::Assign("QTY", "untouched");
  Run("KV_LR()");
  EXPECT_EQ(OnlyError(), "2/1132");
  EXPECT_EQ(Loaded(), "'A'/1");
  EXPECT_EQ(rt::Variable("QTY").text(), "untouched");
  hook_.clear();
  rt::Assign("AGE", 2);
  Run("KV_UR()");
  EXPECT_EQ(OnlyError(), "2/1133");
  EXPECT_EQ(Literal(Cell(var::kVars, 3, electron_row::kValue)), "{'A',2}");

  hook_.clear();
  Run("KV_GOTOLR()");
  Run("KV_LR()");
  EXPECT_EQ(OnlyError(), "2/1132");
  EXPECT_EQ(Loaded(), "'A'/2");
}

// A random condition over NAME and AGE made of operators and the run
// time's functions without side effects, which may raise on some records.
std::string RandomCondition(std::mt19937& random) {
  auto pick = [&random](std::initializer_list<const char*> choices) {
    return std::string(choices.begin()[random() % choices.size()]);
  };
  auto digit = [&random] { return std::to_string(random() % 4); };
  auto comparison = [&] {
    if (random() % 2 == 0) {
      const std::string number =
          pick({"AGE", "AGE * ", "AGE + ", "AGE % ", "INT(AGE / ", "LEN(NAME) + ", "-AGE + "});
      const bool open = number.back() == ' ';
      const std::string left =
          open ? number + digit() + (number.find('(') != std::string::npos ? ")" : "") : number;
      return left + pick({" > ", " == ", " <= ", " != "}) + digit();
    }
    const std::string text = pick({"NAME", "LEFT(NAME, ", "UPPER(NAME)", "SUBSTR(NAME, ",
                                   "NAME + 'B'", "RIGHT(NAME, 1)", "ALLTRIM(NAME)"});
    const std::string left = text.back() == ' ' ? text + digit() + ")" : text;
    return left + pick({" == 'A'", " = 'A'", " $ 'ABAB'", " > 'B'", " == LIMIT"});
  };
  std::string condition = comparison();
  for (int more = static_cast<int>(random() % 3); more > 0; --more) {
    condition =
        pick({"", ".NOT. "}) + "(" + condition + ")" + pick({" .AND. ", " .OR. "}) + comparison();
  }
  return condition;
}

// Searches over records rewritten in place between them, in every way a
// program can: a field changed in the record's list, a record given a new
// list, a field stored from its variable. A condition without side effects
// must leave each search, and let each error find, everything as the same
// condition handed through a procedure, which loads every record.
TEST_F(VirtualFileTest, PureConditionsSearchAsConditionsThatCallCodeOverRewrittenRecords) {
  rt::RegisterRuntimeFunctions();
  rt::RegisterProcedure("PASSED", [](rt::Args args) { return args[0]; });
  const rt::Value kNames[] = {"A", "AB", "BA", " A ", "abc", "", 7};
  const rt::Value kAges[] = {0, 1, 2, 3, 5, 8, "x"};
  auto trace_of = [&](const std::string& condition, unsigned seed) {
    std::mt19937 random(seed);
    rt::ClearVariables();
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    rt::CreatePublic("LIMIT", "B");
    Define("SHOP", "CUST", "FIELDS", {{"NAME_C_30", 1, "x"}, {"AGE_N_3", 1, "y"}});
    Define(nullptr, nullptr, "ROWS", {});
    for (int record = 0; record < 6; ++record) {
      AddElectrons({{"REC", 2, rt::Value::ArrayOf({kNames[record % 6], kAges[record % 6]})}});
    }
    Run("KV_NVDF('CUST', 'SHOP', 'CUST', 'FIELDS', 'SHOP', 'CUST', 'ROWS')");
    Run("KV_OVDF('CUST')");
    std::string trace;
    auto state = [&trace] {
      trace += "@" + Literal(Run("KV_GRN()"));
      for (const char* name : {"NAME", "AGE"}) {
        const rt::Value* variable = rt::FindVariable(name);
        trace += ":" + (variable == nullptr ? "-" : Literal(*variable));
      }
      trace += " ";
    };
    rt::ErrorHook previous = rt::SetErrorHook([&](const rt::Error& error) {
      trace += std::to_string(static_cast<int>(error.sub_code.number()));
      state();
      return rt::Value();
    });
    for (int step = 0; step < 12; ++step) {
      const size_t row = 3 + random() % 6;  // the records follow the two fields
      const rt::Value& values = Cell(var::kVars, row, electron_row::kValue);
      const rt::Value name = kNames[random() % std::size(kNames)];
      const rt::Value age = kAges[random() % std::size(kAges)];
      switch (random() % 4) {
        case 0:
          values.Set(1, name);
          break;
        case 1:
          Var(var::kVars)
              .At(row)
              .Set(electron_row::kValue, random() % 3 == 0 ? rt::Value::ArrayOf({name})
                                                           : rt::Value::ArrayOf({name, age}));
          break;
        case 2:
          Run("KV_GOTOFR()");
          for (size_t r = 3; r < row; ++r) Run("KV_GOTONR()");
          rt::Assign("NAME", name);
          rt::Assign("AGE", age);
          Run("KV_UR()");
          break;
        default:
          values.Set(2, age);
      }
      Run("KV_SEARABOUT(\"" + condition + "\")");
      for (int again = 0; again < 3; ++again) {
        trace += Literal(Run("KV_TAR()"));
        state();
        Run("KV_SEAROTHER()");
      }
      trace += "| ";
    }
    rt::SetErrorHook(std::move(previous));
    return trace;
  };
  std::mt19937 random(20261216);
  for (int round = 0; round < 150; ++round) {
    const std::string condition = RandomCondition(random);
    const unsigned seed = random();
    const std::string pure = trace_of(condition, seed);
    const std::string calling = trace_of("PASSED(" + condition + ")", seed);
    ASSERT_EQ(pure, calling) << condition;
  }
}

}  // namespace
}  // namespace kv
