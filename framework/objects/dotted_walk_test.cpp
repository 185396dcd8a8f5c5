#include "framework/objects/dotted_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "framework/testing/class_fixture.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

// The class CLS with the attributes NAME, DATA, DATASTR, FEEDBACK and LINK
// and the methods ECHO, WHO and RUN, and its objects A and B.
class DottedWalkTest : public ClassTest {
 protected:
  DottedWalkTest() {
    DeclareAttributes("DATA", "L", "S", {"NAME", "DATA", "DATASTR", "FEEDBACK", "LINK"});
    DeclareMethods("C1", "B1",
                   {{"ECHO", "NOTE('echo', KV_CASMETHOD())"},
                    {"WHO", "KV_OOP2('THIS.NAME')"},
                    {"RUN",
                     "NOTE(KV_CASMETHOD(), KV_OOP2('B.ECHO()'), KV_CASMETHOD(), "
                     "KV_OOP2('THIS.WHO'))"}});
    Run("KV_NCLASS('CLS', , 'DATA:L:S', 'C1\\B1')");  // object 1
    Run("KV_NOBJECT('A', 'CLS')");
    Run("KV_NOBJECT('B', 'CLS')");
    Run("KV_OOP1('A.NAME', 'a')");
    Run("KV_OOP1('B.NAME', 'b')");
    Notes().clear();
  }

  static std::string Slots(size_t object) {
    return Literal(Cell(var::kObjects, object, object_row::kAttributes));
  }
};

TEST_F(DottedWalkTest, AnAssignedAttributeKeepsItsTypeAndValue) {
  const struct {
    const char* value;
    const char* slot;
  } kCases[] = {
      {"'x'", "{'NAME','C',50,'x'}"},
      {"5", "{'NAME','N',50,5}"},
      {".T.", "{'NAME','L',50,.T.}"},
      {"NIL", "{'NAME','U',50,NIL}"},
      {"KV_HOOP1('a.b.c')", "{'NAME','A',50,{'a','b','c'}}"},
      {"KV_HOOP1('object.3')", "{'NAME','A',50,{'object','3'}}"},
      {"KV_HOOP1('OBJECTS.3')", "{'NAME','OBJECT',50,{'OBJECTS','3'}}"},
      {"KV_NOBJECT(, 'CLS')", "{'NAME','OBJECT',50,{'OBJECT',4}}"},
  };
  for (const auto& c : kCases) {
    Run(std::string("KV_OOP1('A.NAME', ") + c.value + ")");
    EXPECT_EQ(Slots(2), std::string("{") + c.slot + "}") << c.value;
    EXPECT_EQ(Literal(Run("KV_OOP2(' a . name ')")),
              Literal(Cell(var::kObjects, 2, 6).At(1).At(4)));
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DottedWalkTest, AnAssignedPartTakesTheFirstSlotThatBeginsWithIt) {
  Run("KV_OOP1('A.DATASTR', 'long')");
  Run("KV_OOP1('A.DATA', 'short')");  // the slot DATASTR begins with DATA
  Run("KV_OOP1('A.feedbackX ', 1)");  // begins with the attribute FEEDBACK
  EXPECT_EQ(Slots(2), "{{'NAME','C',50,'a'},{'DATASTR','C',50,'short'},{'feedbackX ','N',50,1}}");
  EXPECT_EQ(Literal(Run("KV_OOP2('A.DATASTR')")), "'short'");
  // A.NAMES begins with the attribute NAME, but no slot begins with NAMES.
  Run("KV_OOP1('A.NAMES', 'n')");
  EXPECT_EQ(Literal(Run("KV_OOP2('A.NAME')")), "'a'");
  EXPECT_EQ(Literal(Cell(var::kObjects, 2, object_row::kAttributes).At(4)), "{'NAMES','C',50,'n'}");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DottedWalkTest, ThisIsTheMethodObjectByTwoRules) {
  Run("KV_NOBJECT('THISX', 'CLS')");  // object 4
  Run("KV_OOP2('A.ECHO()')");
  const struct {
    const char* call;
    const char* method_object;  // cell 38 afterwards
    const char* a_slots;
    const char* thisx_slots;
  } kCases[] = {
      // KV_OOP1: any first part that begins with THIS.
      {"KV_OOP1('THISX.NAME', 'x')", "'A'", "{{'NAME','C',50,'x'}}", "{}"},
      {"KV_OOP1(' thisobj .NAME', 'y')", "'A'", "{{'NAME','C',50,'y'}}", "{}"},
      // KV_OOP2: THIS and THISOBJ only; THISX is an object's name.
      {"KV_OOP2('THISX.ECHO()')", "'THISX'", "{{'NAME','C',50,'y'}}", "{}"},
      {"KV_OOP1('This.NAME', 't')", "'THISX'", "{{'NAME','C',50,'y'}}", "{{'NAME','C',50,'t'}}"},
      {"KV_OOP2(' this .ECHO()')", "'THISX'", "{{'NAME','C',50,'y'}}", "{{'NAME','C',50,'t'}}"},
  };
  for (const auto& c : kCases) {
    Run(c.call);
    EXPECT_EQ(Literal(ServerCell(server_row::kMethodObjectName)), c.method_object) << c.call;
    EXPECT_EQ(Slots(2), c.a_slots) << c.call;
    EXPECT_EQ(Slots(4), c.thisx_slots) << c.call;
  }
  EXPECT_EQ(Literal(Run("KV_OOP2('ThisObj.NAME')")), "'t'");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DottedWalkTest, MysuperIsTheMethodObjectOnlyWhenReading) {
  Run("KV_OOP2('A.ECHO()')");
  // Its INIT is read as MYSUPER.INIT() on the method object A.
  Run("KV_NOBJECT('MySuper', 'CLS')");  // object 4
  EXPECT_EQ(OnlyError(), "2/1132");
  hook_.clear();
  Run("KV_OOP1('MYSUPER.NAME', 'm')");  // an object's name when assigning
  EXPECT_EQ(Slots(4), "{{'NAME','C',50,'m'}}");
  EXPECT_EQ(Slots(2), "{{'NAME','C',50,'a'}}");
  // When reading, the method object A, whose class has no parent.
  EXPECT_EQ(Literal(Run("KV_OOP2('mysuper.NAME')")), "NIL");
  EXPECT_EQ(OnlyError(), "2/1132");
}

TEST_F(DottedWalkTest, ThisBeforeAnyMethodIsTheObjectWithAnEmptyName) {
  EXPECT_EQ(Literal(ServerCell(server_row::kMethodObjectName)), "''");
  Run("KV_NOBJECT('', 'CLS')");
  Run("KV_OOP1('THIS.NAME', 'nameless')");
  EXPECT_EQ(Literal(Run("KV_OOP2('THIS.NAME')")), "'nameless'");
  EXPECT_EQ(Slots(4), "{{'NAME','C',50,'nameless'}}");
}

TEST_F(DottedWalkTest, AMethodRunsItsCallTextWithTheArguments) {
  const struct {
    const char* call;
    Strings notes;
    const char* result;
  } kCases[] = {
      {"KV_OOP2('A.ECHO()')", {"'echo',.T."}, "'echo'"},
      {"KV_OOP2('a.echo')", {"'echo',.T."}, "'echo'"},
      {"KV_OOP2('A.Echo (1, \"x\")')", {"(1,'x')", "'echo',.T."}, "'echo'"},
      // The address keeps the blank inside it: nothing is registered there.
      {"KV_OOP2('A. ECHO()')", {}, "NIL"},
      {"KV_OOP2('A.WHO')", {}, "'a'"},
      // Missing methods that begin with INIT or CLASSINIT: nothing.
      {"KV_OOP2('A.INITIALIZE()')", {}, "NIL"},
      {"KV_OOP2('A.classinit2')", {}, "NIL"},
  };
  for (const auto& c : kCases) {
    Notes().clear();
    EXPECT_EQ(Literal(Run(c.call)), c.result) << c.call;
    EXPECT_EQ(Notes(), c.notes) << c.call;
  }
  // The method object stays; the method flag is cleared.
  EXPECT_EQ(Literal(ServerCell(server_row::kMethodObjectName)), "'A'");
  EXPECT_EQ(Literal(Run("KV_CASMETHOD()")), ".F.");
  EXPECT_TRUE(console_.rows() == std::vector<std::string>{""});
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DottedWalkTest, ANestedMethodLeavesTheFlagClearAndThisOnItsObject) {
  EXPECT_EQ(Literal(Run("KV_OOP2('A.RUN')")), ".T.");
  EXPECT_EQ(Notes(), (Strings{"'echo',.T.", ".T.,'echo',.F.,'b'"}));
  EXPECT_EQ(Literal(ServerCell(server_row::kMethodObjectName)), "'A'");
}

TEST_F(DottedWalkTest, MiddlePartsFollowReferencesOrAreSkipped) {
  for (int object = 4; object <= 6; ++object) Run("KV_NOBJECT(, 'CLS')");
  Run("KV_OOP1('A.LINK', KV_NOBJECT(, 'CLS'))");  // {"OBJECT", 7}
  Run("KV_NOBJECT(, 'CLS')");
  Run("KV_OOP1('OBJ_7.NAME', 'seven')");
  Run("KV_OOP1('OBJ_8.NAME', 'eight')");
  const struct {
    const char* call;
    const char* result;
  } kCases[] = {
      {"KV_OOP2('A.LINK.NAME')", "'seven'"},       {"KV_OOP2('A.LINK.WHO')", "'seven'"},
      {"KV_OOP2('A.NOTANATTRIBUTE.NAME')", "'a'"},  // skipped
      {"KV_OOP2('A.FEEDBACK.NAME')", "'a'"},        // an attribute without a slot
      {"KV_OOP2('A.LINK.LINK.NAME')", "'seven'"},   // OBJ_7 has no LINK slot
  };
  for (const auto& c : kCases) EXPECT_EQ(Literal(Run(c.call)), c.result) << c.call;
  Run("KV_OOP1('A.LINK.NAME', 'changed')");
  EXPECT_EQ(Literal(Run("KV_OOP2('OBJ_7.NAME')")), "'changed'");
  // The last slot of the name is followed.
  Cell(var::kObjects, 2, object_row::kAttributes)
      .Append(rt::Value::ArrayOf({"link", "OBJECT", 50, rt::Value::ArrayOf({"OBJECT", 8})}));
  EXPECT_EQ(Literal(Run("KV_OOP2('A.LINK.WHO')")), "'eight'");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DottedWalkTest, MethodsComeFromTheChainInOrder) {
  Reset();
  DeclareAttributes("MOM", "L", "S", {"INHERITED"});
  DeclareMethods("MOMC", "B", {{"M", "NOTE('mom M')"}, {"P", "NOTE('mom P')"}});
  DeclareMethods(
      "KIDC", "B",
      {{"M", "NOTE('kid M')"}, {"SUPER", "KV_OOP2('MYSUPER.M')"}, {"THISM", "KV_OOP2('THIS.M')"}});
  DeclareMethods("SHORT1", "B", {{"S", "NOTE('short')"}});
  // The parent ends up stored below its child, found in the same pass.
  Run("KV_NCLASS('MOM', , '', '')");
  Run("KV_NCLASS('KID', 'mom ', '', 'KIDC\\B')");
  Run("KV_NCLASS('MOM', , 'MOM:L:S', 'MOMC\\B')");
  Run("KV_DELCLASS('MOM')");
  Run("KV_NCLASS('PLAIN', 'MOM', '', '')");
  Run("KV_NCLASS('SHORT', , '', 'SHORT\\B')");
  Run("KV_NOBJECT('K', 'KID')");
  Run("KV_NOBJECT('P', 'PLAIN')");
  Run("KV_NOBJECT('S', 'SHORT')");
  const struct {
    const char* call;
    Strings notes;
  } kCases[] = {
      {"KV_OOP2('K.M')", {"'kid M'"}},
      {"KV_OOP2('K.P')", {"'mom P'"}},
      {"KV_OOP2('K.SUPER')", {"'mom M'"}},
      {"KV_OOP2('K.THISM')", {"'kid M'"}},
      {"KV_OOP2('P.M')", {"'mom M'"}},  // the parent's spec gives the address
      // SHORT\B names the circuit SHORT1, but nothing is registered there.
      {"KV_OOP2('S.S')", {}},
  };
  for (const auto& c : kCases) {
    Notes().clear();
    Run(c.call);
    EXPECT_EQ(Notes(), c.notes) << c.call;
  }
  Run("KV_OOP1('K.INHERITED', 1)");
  EXPECT_EQ(Literal(Run("KV_OOP2('K.INHERITED')")), "1");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DottedWalkTest, RunTimeErrorsGoToTheHookAndTheOperationGivesUp) {
  DeclareMethods("ONLY", "B", {{"SUPER", "KV_OOP2('MYSUPER.ECHO')"}});
  Run("KV_NCLASS('SOLO', , 'DATA:L:S', 'ONLY\\B')");  // object 4, no parent
  Run("KV_NOBJECT('X', 'SOLO')");
  Run("KV_OOP1('A.DATA', KV_HOOP1('one'))");
  Run("KV_OOP1('A.DATASTR', KV_HOOP1('OBJECT:7', ':'))");
  Run("KV_OOP1('B.LINK', KV_NOBJECT(, 'SOLO'))");  // OBJ_6
  Run("KV_DELCLASS('SOLO')");
  const struct {
    const char* call;
    const char* error;
  } kCases[] = {
      {"KV_OOP2('NODOT')", "2/1132"},
      {"KV_OOP1('NODOT', 1)", "2/1132"},
      {"KV_OOP2(5)", "1/1100"},
      {"KV_OOP2('A.NAME.WHO')", "1/1100"},         // 'a' is no reference
      {"KV_OOP2('A.DATA.WHO')", "2/1132"},         // {'one'}
      {"KV_OOP1('A.DATASTR.NAME', 1)", "1/1100"},  // {'OBJECT','7'}
      // The class row of X, and of what B.LINK refers to, was removed.
      {"KV_OOP2('X.NAME')", "13/1004"},
      {"KV_OOP1('X.NAME', 1)", "13/1004"},
      {"KV_OOP2('B.LINK.ECHO')", "13/1004"},
  };
  for (const auto& c : kCases) {
    hook_.clear();
    Notes().clear();
    EXPECT_EQ(Literal(Run(c.call)), "NIL") << c.call;
    EXPECT_EQ(OnlyError(), c.error) << c.call;
    EXPECT_TRUE(Notes().empty()) << c.call;
  }
  EXPECT_EQ(Slots(5), "{}");
  EXPECT_EQ(hook_.errors().back().description.text(), "No exported method");
}

TEST_F(DottedWalkTest, MysuperOnAClassWithoutParentIsABoundError) {
  Run("KV_OOP2('A.ECHO')");
  hook_.clear();
  EXPECT_EQ(Literal(Run("KV_OOP2('MYSUPER.ECHO')")), "NIL");
  EXPECT_EQ(OnlyError(), "2/1132");
  EXPECT_TRUE(Notes().size() == 1);  // the first ECHO only
}

TEST_F(DottedWalkTest, AReferenceWhoseFirstCellIsNoTextIsACompareError) {
  KV_OOP1("A.NAME", rt::Value::ArrayOf({1, 2}));
  EXPECT_EQ(OnlyError(), "1/1101");
  EXPECT_EQ(Slots(2), "{{'NAME','A',50,{1,2}}}");
}

}  // namespace
}  // namespace kv
