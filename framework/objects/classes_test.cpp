/*
 * Drives the class and object functions through the ClassTest fixture. Each test declares methods
 * or attributes, runs texts with Run, and compares the literals of table rows and server cells.
 * Method bodies call NOTE, and Notes() shows whose method ran and with which values. Most tests
 * end by checking that no runtime error was raised; the bad-input cases check the single error
 * with OnlyError.
 */
#include "framework/objects/classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/class_fixture.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

class ClassesTest : public ClassTest {};

// The class object runs CLASSINIT only when the method spec names a branch that has one. WITH has
// it and notes .T. from KV_CASMETHOD and 'x' from THIS.X. WITHOUT has only INIT, and "" names no
// branch; neither of these runs anything or raises an error.
TEST_F(ClassesTest, AClassGetsTheNextIdAndAClassObjectThatRunsClassinit) {
  const struct {
    const char* methods;  // the second class's method spec
    Strings runs;
  } kCases[] = {
      {"WITH\\B", {"'classinit',.T.,'x'"}},
      {"WITHOUT\\B", {}},
      {"", {}},
  };
  for (const auto& c : kCases) {
    // The state is reset in every case, so the second class again gets id 2.
    Reset();
    DeclareMethods(
        "WITH", "B",
        {{"CLASSINIT", "NOTE('classinit', KV_CASMETHOD(), KV_OOP2('THIS.X'))"}, {"X", "'x'"}});
    DeclareMethods("WITHOUT", "B", {{"INIT", "NOTE('init')"}});
    Run("KV_NCLASS('FIRST', , '', '')");
    Run(std::string("KV_NCLASS('SECOND', , '', '") + c.methods + "')");
    // The cells are server 1, class id 2, the name, "" for the absent parent, the attribute spec
    // and the method spec.
    EXPECT_EQ(Literal(Var(var::kClasses).At(2)),
              std::string("{1,2,'SECOND','','','") + c.methods + "'}");
    // Object 2 is the class object: its own name and class name are both SECOND, its class id is
    // 2, and it has no attribute slots yet.
    EXPECT_EQ(Literal(Var(var::kObjects).At(2)), "{1,2,'SECOND','SECOND',2,{}}");
    EXPECT_EQ(Notes(), c.runs) << c.methods;
    // The running-as-method flag is false again once CLASSINIT has returned.
    EXPECT_EQ(Literal(ServerCell(server_row::kRunningAsMethod)), ".F.");
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, ClassIdsAndObjectNumbersCountPerServer) {
  Run("KV_NCLASS('ONE', , '', '')");
  Run("KV_NCLASS('TWO', , '', '')");
  Run("KV_NEWSERVER('Server2', 'Slave', '000')");
  Run("KV_NCLASS('OTHER', , '', '')");
  // Server 2 counts from 1 for both counters, so OTHER gets class id 1 and its class object gets
  // number 1.
  EXPECT_EQ(Literal(Var(var::kClasses).At(3)), "{2,1,'OTHER','','',''}");
  EXPECT_EQ(Literal(Var(var::kObjects).At(3)), "{2,1,'OTHER','OTHER',1,{}}");
  // 'O' is a prefix of OTHER, server 2's only class, so the unnamed object 2 becomes OBJ_2 with
  // class id 1.
  EXPECT_EQ(Literal(Run("KV_NOBJECT(, 'O')")), "{'OBJECT',2}");
  EXPECT_EQ(Literal(Var(var::kObjects).At(4)), "{2,2,'OBJ_2','O',1,{}}");
  // Server 1 counts on from its own counters and finds its own class ONE.
  Var(var::kActiveServer) = 1;
  // Server 1 used numbers 1 and 2 for its two class objects, so the next is 3, and 'O' now finds
  // ONE.
  EXPECT_EQ(Literal(Run("KV_NOBJECT(, 'O')")), "{'OBJECT',3}");
  EXPECT_EQ(Literal(Var(var::kObjects).At(5)), "{1,3,'OBJ_3','O',1,{}}");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, ObjectNamesInitAndTheReturnedReference) {
  DeclareMethods("C", "B", {{"INIT", "NOTE('init')"}, {"CLASSINIT", "NOTE('classinit')"}});
  Run("KV_NCLASS('CLS', , '', 'C\\B')");  // object 1
  Run("KV_NOBJECT('two', 'CLS')");
  Run("KV_NOBJECT('three', 'CLS')");
  const struct {
    const char* call;
    const char* reference;
    const char* name;  // of the new object, which the method ran on
    const char* runs;
  } kCases[] = {
      {"KV_NOBJECT(, 'CLS')", "{'OBJECT',4}", "'OBJ_4'", "'init'"},
      {"KV_NOBJECT(, 'CL')", "{'OBJECT',5}", "'OBJ_5'", "'init'"},
      // Equal to the class name once trimmed and upper-cased: CLASSINIT.
      {"KV_NOBJECT(' cls ', 'CLS')", "{'OBJECT',6}", "' cls '", "'classinit'"},
      {"KV_NOBJECT('CLS', 'CL')", "{'OBJECT',7}", "'CLS'", "'init'"},
      {"KV_NOBJECT('', 'CLS')", "{'OBJECT',8}", "''", "'init'"},
  };
  // Objects 1 to 3 exist before the cases, so the numbers run from 4. 'CL' finds CLS by prefix. '
  // cls ' equals CLS once trimmed and upper-cased, so it runs CLASSINIT. 'CLS' with class 'CL'
  // runs INIT, because the names differ. '' is stored as given.
  for (const auto& c : kCases) {
    Notes().clear();
    EXPECT_EQ(Literal(Run(c.call)), c.reference) << c.call;
    const rt::Value& objects = Var(var::kObjects);
    EXPECT_EQ(Literal(objects.At(objects.Len()).At(object_row::kName)), c.name) << c.call;
    EXPECT_EQ(Literal(ServerCell(server_row::kMethodObjectName)), c.name) << c.call;
    EXPECT_EQ(Notes(), Strings{c.runs}) << c.call;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, AnObjectNameThatIsNoTextRunsNoMethod) {
  DeclareMethods("C", "B", {{"INIT", "NOTE('init')"}});
  Run("KV_NCLASS('CLS', , '', 'C\\B')");
  Run("KV_WITHOBJ('CLS')");  // "" + ".INIT()" would reach the WITH object
  // The row is still appended and the reference returned; only the method call is skipped, with
  // the argument error.
  EXPECT_EQ(Literal(Run("KV_NOBJECT(5, 'CLS')")), "{'OBJECT',2}");
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_TRUE(Notes().empty());
}

TEST_F(ClassesTest, TheClassIsFoundByCaseSensitivePrefix) {
  DeclareMethods("V", "B",
                 {{"CLASSINIT", "NOTE('VSL3 classinit')"}, {"INIT", "NOTE('VSL3 init')"}});
  DeclareMethods("P", "B", {{"CLASSINIT", "NOTE('PQR classinit')"}});
  Run("KV_NCLASS('VSL3', , '', 'V\\B')");
  Run("KV_NCLASS('PQR', , '', 'P\\B')");
  Notes().clear();
  // The row keeps the class name as passed and the id of the class found.
  EXPECT_EQ(Literal(Run("KV_NOBJECT('A', '  VSL ')")), "{'OBJECT',3}");
  EXPECT_EQ(Literal(Var(var::kObjects).At(3)), "{1,3,'A','  VSL ',1,{}}");
  // A class PQ defined after PQR: its class object belongs to PQR.
  Run("KV_NCLASS('PQ', , '', '')");
  EXPECT_EQ(Literal(Var(var::kObjects).At(4)), "{1,4,'PQ','PQ',2,{}}");
  EXPECT_EQ(Notes(), (Strings{"'VSL3 init'", "'PQR classinit'"}));
  // An empty class name finds the server's first class.
  Run("KV_NOBJECT('B', '')");
  EXPECT_EQ(Literal(Cell(var::kObjects, 5, object_row::kClassId)), "1");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, ASecondObjectOfANameRunsInitOnTheFirst) {
  DeclareMethods("P", "B", {{"INIT", "NOTE('P init')"}});
  DeclareMethods("Q", "B", {{"INIT", "NOTE('Q init')"}});
  Run("KV_NCLASS('P', , '', 'P\\B')");
  Run("KV_NCLASS('Q', , '', 'Q\\B')");
  Run("KV_NOBJECT('A', 'P')");
  Run("KV_NOBJECT(' a', 'Q')");
  // ' a.INIT()' finds A, the earlier object of class P, so P's INIT runs twice and Q's never. All
  // four rows are still stored.
  EXPECT_EQ(Notes(), (Strings{"'P init'", "'P init'"}));
  EXPECT_EQ(Var(var::kObjects).Len(), 4u);
}

TEST_F(ClassesTest, AnInitThatCreatesObjectsLeavesTheOuterReference) {
  DeclareMethods("C", "B", {{"INIT", "NOTE(KV_NOBJECT(, 'INNER'), KV_NOBJECT(, 'INNER'))"}});
  Run("KV_NCLASS('INNER', , '', '')");      // object 1
  Run("KV_NCLASS('OUTER', , '', 'C\\B')");  // object 2
  // Objects 1 and 2 are class objects and X is 3. INNER has no method spec, so the two objects
  // made in X's INIT (4 and 5) run nothing, and the counter ends at 5.
  EXPECT_EQ(Literal(Run("KV_NOBJECT('X', 'OUTER')")), "{'OBJECT',3}");
  EXPECT_EQ(Notes(), Strings{"{'OBJECT',4},{'OBJECT',5}"});
  EXPECT_EQ(Literal(ServerCell(server_row::kObjectCounter)), "5");
}

TEST_F(ClassesTest, DeletingRemovesTheFirstRowOfTheActiveServerByPrefix) {
  Run("KV_NCLASS('ALPHA', , '', '')");
  Run("KV_NEWSERVER('Server2', 'Slave', '000')");
  Run("KV_NCLASS('GAMMA', , '', '')");
  Var(var::kActiveServer) = 1;
  Run("KV_NCLASS('BETA', , '', '')");
  // The rows in both tables are ALPHA (server 1), GAMMA (server 2) and BETA (server 1). 'beta'
  // misses by case, ' BE ' removes BETA, and '' removes ALPHA. The second '' finds nothing,
  // because GAMMA belongs to server 2. The class objects outlive their classes until
  // KV_DELOBJECT('') removes ALPHA's.
  const struct {
    const char* call;
    const VarName& table;
    Strings names_left;
  } kCases[] = {
      {"KV_DELCLASS('beta')", var::kClasses, {"ALPHA", "GAMMA", "BETA"}},  // case counts
      {"KV_DELCLASS(' BE ')", var::kClasses, {"ALPHA", "GAMMA"}},
      {"KV_DELCLASS('')", var::kClasses, {"GAMMA"}},
      {"KV_DELCLASS('')", var::kClasses, {"GAMMA"}},  // server 2's is not the active one's
      {"KV_DELOBJECT('')", var::kObjects, {"GAMMA", "BETA"}},
      {"KV_DELOBJECT('NONE')", var::kObjects, {"GAMMA", "BETA"}},
  };
  for (const auto& c : kCases) {
    Run(c.call);
    Strings names;
    // The tables are told apart by address to pick their name cell.
    const int name_cell = &c.table == &var::kClasses ? class_row::kName : object_row::kName;
    for (const rt::Value& row : Var(c.table).Elements()) names.push_back(row.At(name_cell).text());
    EXPECT_EQ(names, c.names_left) << c.call;
  }
  // Counters never go down.
  Run("KV_NCLASS('DELTA', , '', '')");
  // Server 1 had given ids 1 and 2, so DELTA gets 3 although only one of its classes is left; it
  // lands in row 2, after GAMMA.
  EXPECT_EQ(Literal(Cell(var::kClasses, 2, class_row::kClassId)), "3");
  EXPECT_EQ(Literal(Cell(var::kObjects, 3, object_row::kObjectNumber)), "3");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, TheWithObjectIsFoundByPrefixAndReadBeforeADot) {
  DeclareAttributes("DATA", "L", "S", {"NAME"});
  Run("KV_NCLASS('CLS', , 'DATA:L:S', '')");
  Run("KV_NOBJECT('Reader', 'CLS')");
  Run("KV_OOP1('Reader.NAME', 'r')");
  const struct {
    const char* name;
    const char* number;
  } kCases[] = {{" Rea", "2"}, {"reader", "0"}, {"", "1"}};
  // ' Rea' trimmed is a prefix of Reader, giving 2. 'reader' misses by case, giving 0. '' matches
  // the first object, the class object of CLS, giving 1.
  for (const auto& c : kCases) {
    Run(std::string("KV_WITHOBJ('") + c.name + "')");
    EXPECT_EQ(Literal(ServerCell(server_row::kWithObjectName)), Literal(c.name));
    EXPECT_EQ(Literal(ServerCell(server_row::kWithObjectNumber)), c.number) << c.name;
  }
  Run("KV_WITHOBJ(' Reader ')");
  // '.NAME' goes through the WITH name, trimmed, to Reader. So the 'r' set earlier comes back, and
  // the write of 's' is seen under the full dotted name.
  EXPECT_EQ(Literal(Run("KV_OOP2('.NAME')")), "'r'");
  Run("KV_OOP1('.NAME', 's')");
  EXPECT_EQ(Literal(Run("KV_OOP2('Reader.NAME')")), "'s'");
  Run("KV_EWITHOBJECT()");
  EXPECT_EQ(Literal(ServerCell(server_row::kWithObjectName)), "''");
  EXPECT_EQ(Literal(ServerCell(server_row::kWithObjectNumber)), "0");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, Hoop1SplitsAtEveryOneCharacterSeparator) {
  const struct {
    const char* call;
    const char* parts;
  } kCases[] = {
      {"KV_HOOP1('VSL3.CONNECT()')", "{'VSL3','CONNECT()'}"},
      {"KV_HOOP1('a..b.')", "{'a','','b',''}"},
      {"KV_HOOP1('')", "{''}"},
      {"KV_HOOP1('abc')", "{'abc'}"},
      {"KV_HOOP1(' a . b ', '.')", "{' a ',' b '}"},
      {"KV_HOOP1('DATA:L:S', ':')", "{'DATA','L','S'}"},
      {"KV_HOOP1('SYS_C1\\B1', '\\')", "{'SYS_C1','B1'}"},
      {"KV_HOOP1('a::b', '::')", "{'a::b'}"},
      {"KV_HOOP1('a.b', '')", "{'a.b'}"},
      {"KV_HOOP1('a.b', NIL)", "{'a','b'}"},  // absent: "."
  };
  // Empty parts between and after separators are kept, and spaces stay. '::' and '' are not one
  // character long, so they never split; only NIL takes the default '.'.
  for (const auto& c : kCases) EXPECT_EQ(Literal(Run(c.call)), c.parts) << c.call;
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ClassesTest, Hoop2NamesTheVariablesOfTheSubshellFoundByPrefix) {
  DeclareAttributes("DATA", "LOCAL", "SUB", {"A", "b "});
  DeclareAttributes("DATA", "L", "S", {"C"});  // a second atom DATA: never found
  Run("KV_NEWSERVER('Server2', 'Slave', '000')");
  DeclareAttributes("DATA", "LOCAL", "SUB", {"OTHER"});
  Run("KV_NEWSERVER('Server3', 'Slave', '000')");
  Var(var::kActiveServer) = 1;
  const struct {
    const char* spec;
    const char* names;
  } kCases[] = {
      {"DATA:LOCAL:SUB", "{'A','b '}"},
      {" data : loc : s", "{'A','b '}"},
      {"DATA:L:S", "{'A','b '}"},  // LOCAL is the first shell of DATA that begins with L
      {"DATA:LOCAL:X", "{}"},
      {"NONE:LOCAL:SUB", "{}"},
      {"NONE", "{}"},  // no atom: the missing parts are never read
      {"::", "{'A','b '}"},
  };
  // ' data : loc : s' matches once parts and names are trimmed and upper-cased. '::' gives empty
  // parts, a prefix of every name, so it finds the first atom, shell and subshell.
  for (const auto& c : kCases) {
    EXPECT_EQ(Literal(Run(std::string("KV_HOOP2('") + c.spec + "')")), c.names) << c.spec;
  }
  Var(var::kActiveServer) = 2;
  // Server 2 has its own DATA:LOCAL:SUB, whose only variable is OTHER.
  EXPECT_EQ(Literal(Run("KV_HOOP2('DATA:LOCAL:SUB')")), "{'OTHER'}");
  EXPECT_TRUE(hook_.errors().empty());

  // Too few parts: the bound error once a row of the level above matches.
  Var(var::kActiveServer) = 1;
  // With 'DATA', the first shell row under the atom needs part 2 and raises the bound error.
  // 'DATA:LOCAL' does the same at the subshell level.
  for (const char* spec : {"DATA", "DATA:LOCAL"}) {
    hook_.clear();
    EXPECT_EQ(Literal(Run(std::string("KV_HOOP2('") + spec + "')")), "{}") << spec;
    EXPECT_EQ(OnlyError(), "2/1132") << spec;
  }
}

TEST_F(ClassesTest, Hoop3NamesTheResistancesOfTheBranchFoundByUpperCasedPrefix) {
  // Each declaration adds a circuit SYS_C1, and the lookup only ever takes the first, so the
  // branch B2 under the second is never found.
  DeclareMethods("SYS_C1", "B1", {{"CONNECT", "NOTE()"}, {"CLOSE", "NOTE()"}});
  DeclareMethods("SYS_C1", "B2", {{"MAIN", "NOTE()"}});
  const struct {
    const char* spec;
    const char* names;
  } kCases[] = {
      {"SYS_C1\\B1", "{'CONNECT','CLOSE'}"},
      {"sys_c\\b", "{'CONNECT','CLOSE'}"},  // the first circuit and its first branch
      {"SYS_C1\\B2", "{}"},                 // B2 belongs to the second circuit SYS_C1, never found
      {" SYS_C1\\B1", "{}"},                // not trimmed
      {"SYS_C2\\B1", "{}"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Literal(Run(std::string("KV_HOOP3('") + c.spec + "')")), c.names) << c.spec;
  EXPECT_TRUE(hook_.errors().empty());
  // With one part, the circuit is found, and reading part 2 for its first branch raises the bound
  // error, giving {}.
  EXPECT_EQ(Literal(Run("KV_HOOP3('SYS_C1')")), "{}");
  EXPECT_EQ(OnlyError(), "2/1132");
}

}  // namespace
}  // namespace kv
