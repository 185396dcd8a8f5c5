#include "framework/core/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/call_levels.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using testing::Calls;
using Strings = std::vector<std::string>;

class RegistryTest : public FrameworkTest {
 protected:
  RegistryTest() {
    testing::RegisterRecorders();
    KV_NEWSERVER("Server1", "Slave", "000");
  }
};

TEST_F(RegistryTest, CallFindsTheAddressTrimmedAndUpperCased) {
  KV_NEWR("WIN32EVENTS()", "WIN32EVENTS");
  KV_NEWR("R5139381072_1()", "Circuits\\Main\\Main\\Main");
  const struct {
    const char* address;
    const char* runs;  // "" when nothing runs
  } kCases[] = {
      {"Circuits\\Main\\Main\\Main", "R5139381072_1()@1"},
      {" circuits\\main\\main\\main ", "R5139381072_1()@1"},
      {"\t\r\n circuits\\MAIN\\main\\main", "R5139381072_1()@1"},
      {"win32events", "WIN32EVENTS()@1"},
      {"Circuits\\Main\\Main\\Main\t", ""},  // a trailing tab is not trimmed
      {"Circuits\\Main\\Main", ""},
      {"Circuits\\Main\\Main\\Main\\", ""},
      {"", ""},
  };
  for (const auto& c : kCases) {
    Calls().clear();
    const rt::Value result = KV_CALLR(c.address);
    EXPECT_EQ(Calls(), *c.runs ? Strings{c.runs} : Strings{}) << c.address;
    // The procedure's result, or empty when nothing ran.
    EXPECT_EQ(result.is_text(), *c.runs != '\0') << c.address;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(RegistryTest, CallTextIsFoundByTheAddressUpperCasedOnly) {
  KV_NEWR("R5139381072_1()", "Circuits\\Main\\Main\\Main");
  const struct {
    const char* address;
    const char* call_text;  // "" for the empty value
  } kCases[] = {
      {"circuits\\main\\main\\main", "R5139381072_1()"},
      {"CIRCUITS\\MAIN\\MAIN\\MAIN", "R5139381072_1()"},
      {" circuits\\main\\main\\main", ""},
      {"Circuits\\Main\\Main\\Main()", ""},  // an argument list is part of the address
      {"Circuits", ""},
  };
  for (const auto& c : kCases) {
    const rt::Value text = KV_GRFUNC(c.address);
    if (*c.call_text) {
      EXPECT_EQ(text.text(), c.call_text) << c.address;
    } else {
      EXPECT_TRUE(text.is_empty()) << c.address;
    }
  }
  EXPECT_TRUE(Calls().empty());  // looking up runs nothing
}

TEST_F(RegistryTest, FirstRegistrationUnderAnAddressWins) {
  KV_NEWR("R5139381072_1()", "X");
  KV_NEWR("OTHER()", " x ");
  KV_NEWR("ANOTHER()", "X");
  KV_CALLR("x");
  EXPECT_EQ(Calls(), Strings{"R5139381072_1()@1"});
  EXPECT_EQ(KV_GRFUNC("X").text(), "R5139381072_1()");
  EXPECT_EQ(KV_GRFUNC(" X ").text(), "OTHER()");  // not trimmed: another address
  EXPECT_EQ(Var(var::kResistances).Len(), 3u);
}

TEST_F(RegistryTest, RegistrationsBelongToTheServerActiveWhenMade) {
  KV_NEWR("R5139381072_1()", "A");
  KV_NEWSERVER("Server2", "Slave", "000");
  KV_NEWR("OTHER()", "B");
  EXPECT_TRUE(KV_CALLR("A").is_empty());
  EXPECT_TRUE(KV_GRFUNC("A").is_empty());
  KV_CALLR("B");
  rt::Assign(var::kActiveServer.text(), 1);
  EXPECT_TRUE(KV_CALLR("B").is_empty());
  KV_CALLR("A");
  EXPECT_EQ(Calls(), (Strings{"OTHER()@2", "R5139381072_1()@1"}));
  EXPECT_EQ(Cell(var::kResistances, 2, code_row::kServer).number(), 2);
}

TEST_F(RegistryTest, ArgumentListReplacesTheEmptyListOfTheCallText) {
  KV_NEWR("ANOTHER()", "Circuits\\SYS_C1\\B1\\STARTUP");
  const struct {
    const char* address;
    Strings runs;
  } kCases[] = {
      {"Circuits\\SYS_C1\\B1\\STARTUP(1, 2)", {"ANOTHER(1,2)@1"}},
      {"Circuits\\SYS_C1\\B1\\STARTUP()", {"ANOTHER()@1"}},
      {"CIRCUITS\\SYS_C1\\B1\\STARTUP ( 'a' ) ", {"ANOTHER(a)@1"}},
      // Split at the first "(": the rest, both lists, is the argument text.
      {"Circuits\\SYS_C1\\B1\\STARTUP(OTHER(), 3)", {"OTHER()@1", "ANOTHER(OTHER,3)@1"}},
      {"Circuits\\SYS_C1\\B1(\\STARTUP()", {}},
  };
  for (const auto& c : kCases) {
    Calls().clear();
    KV_CALLR(c.address);
    EXPECT_EQ(Calls(), c.runs) << c.address;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(RegistryTest, CallTextsThatCannotRunRaiseAtTheEvaluation) {
  KV_NEWR("NO_SUCH_PROCEDURE()", "A");
  KV_NEWR("R5139381072_1(", "B");
  KV_CALLR("A");
  EXPECT_EQ(OnlyError(), "12/1001");
  hook_.clear();
  KV_CALLR("B");
  EXPECT_EQ(OnlyError(), "7/1449");
}

TEST_F(RegistryTest, AnAddressThatIsNotATextRaisesTheArgumentError) {
  KV_CALLR(12);
  EXPECT_EQ(hook_.errors().size(), 1u);
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenArgument);
  EXPECT_TRUE(Calls().empty());
}

// Registers a hundred more resistances, then calls back into the registry.
rt::Value RegisterMany(rt::Args) {
  for (int i = 0; i < 100; ++i) KV_NEWR("OTHER()", "FILLER");
  return KV_CALLR("INNER");
}

TEST_F(RegistryTest, CodeRunByACallMayRegisterAndCallAgain) {
  rt::RegisterProcedure("REGISTER_MANY", RegisterMany);
  KV_NEWR("REGISTER_MANY()", "OUTER");
  KV_NEWR("R5139381072_1()", "INNER");
  EXPECT_EQ(KV_CALLR("OUTER").text(), "R5139381072_1");
  EXPECT_EQ(Var(var::kResistances).Len(), 102u);
  EXPECT_EQ(Calls(), Strings{"R5139381072_1()@1"});
}

// What CHURN() does to the registry before it calls "A" and "B", each of
// which then lets go of what the lookup before it remembered.
void (*churn)() = nullptr;

rt::Value Churn(rt::Args) {
  static bool churning = false;
  if (!churning) {  // "A" may run CHURN() again
    churning = true;
    churn();
    KV_CALLR("A");
    KV_CALLR("B");
    for (size_t i = 0; i <= rt::kMaxCachedExpressions; ++i) rt::Evaluate(std::to_string(i));
    rt::ClearExpressionCache();
    churning = false;
  }
  return "CHURN";
}

// The call text of "A" goes on after its code has let go of every holder of
// its parse but the evaluator's cache, and filled that cache and asked it to
// start afresh, also when the cache had started afresh before the call
// (under ASan, a parse let go of too early is read after its release): the
// table replaced, the row's text changed in place, the row
// replaced, the address registered anew or other addresses called.
TEST_F(RegistryTest, ACallTextGoesOnWhateverItsCodeDoesToTheRegistry) {
  rt::RegisterProcedure("CHURN", Churn);
  const struct {
    const char* what;
    void (*change)();
  } kCases[] = {
      {"the table replaced",
       [] {
         KV_ON();
         KV_NEWSERVER("Server1", "Slave", "000");
         KV_NEWR("ANOTHER()", "A");
         KV_NEWR("OTHER()", "B");
       }},
      {"the text changed in place",
       [] { Var(var::kResistances).At(1).Set(code_row::kCallText, "ANOTHER()"); }},
      {"the row replaced",
       [] {
         Var(var::kResistances).Set(1, rt::Value::ArrayOf({1, "ANOTHER()", "A"}));
       }},
      {"registered anew",
       [] {
         Var(var::kResistances).Set(1, rt::Value::ArrayOf({1, "OTHER()", "C"}));
         KV_NEWR("ANOTHER()", "A");
       }},
      {"other addresses called", [] { KV_CALLR("C"); }},
  };
  for (const auto& c : kCases) {
    for (const bool cache_cleared : {false, true}) {
      KV_ON();
      KV_NEWSERVER("Server1", "Slave", "000");
      KV_NEWR("CHURN() + WIN32EVENTS()", "A");
      KV_NEWR("OTHER()", "B");
      KV_NEWR("R5139381072_1()", "C");
      churn = [] {};
      KV_CALLR("A");  // found through the index
      KV_CALLR("A");  // remembered, with the parse of row 1
      // Once the cache has started afresh, only the registry holds the parse.
      if (cache_cleared) rt::ClearExpressionCache();
      churn = c.change;
      Calls().clear();
      EXPECT_EQ(KV_CALLR("A").text(), "CHURNWIN32EVENTS") << c.what << cache_cleared;
      EXPECT_EQ(Calls().back(), "WIN32EVENTS()@1") << c.what << cache_cleared;
    }
  }
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

// Makes "B" and then "C" the call remembered, when `rotating`.
bool rotating = false;

rt::Value Rotate(rt::Args) {
  if (rotating) {
    for (const char* address : {"B", "B", "C", "C"}) KV_CALLR(address);
  }
  return "ROTATE";
}

// The call remembered for "A" is the last holder of its parse once the
// registry has parsed another table's rows and the evaluator's cache has
// started afresh; with its own table put back, it runs again as remembered,
// and its code makes other calls remembered: the call text goes on (under
// ASan, a parse let go of too early is read after its release).
TEST_F(RegistryTest, ACallTextGoesOnWhenItsCodeMakesOtherCallsRemembered) {
  rt::RegisterProcedure("ROTATE", Rotate);
  KV_NEWR("ROTATE() + WIN32EVENTS()", "A");
  KV_NEWR("OTHER()", "B");
  KV_NEWR("R5139381072_1()", "C");
  rotating = false;
  KV_CALLR("A");
  KV_CALLR("A");  // remembered
  const rt::Value aside = Var(var::kResistances);
  Var(var::kResistances) = rt::Value::NewArray();
  Var(var::kResistances).Append(rt::Value::ArrayOf({1, "OTHER()", "E"}));
  Var(var::kResistances).Append(rt::Value::ArrayOf({1, "OTHER()", "D"}));
  KV_CALLR("D");  // once, at another row: not remembered
  Var(var::kResistances) = aside;
  rt::ClearExpressionCache();
  rotating = true;
  Calls().clear();
  EXPECT_EQ(KV_CALLR("A").text(), "ROTATEWIN32EVENTS");
  rotating = false;
  EXPECT_EQ(Calls().back(), "WIN32EVENTS()@1");
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

// Hides KV_AS behind a private of its own while it calls "B".
rt::Value CallAsServerTwo(rt::Args) {
  rt::CallLevel level("CALL_AS_SERVER_TWO");
  rt::CreatePrivate(var::kActiveServer.text(), 2);
  return KV_CALLR("B");
}

TEST_F(RegistryTest, APrivateActiveServerIsSeenWhileItLives) {
  rt::RegisterProcedure("CALL_AS_SERVER_TWO", CallAsServerTwo);
  KV_NEWR("CALL_AS_SERVER_TWO()", "A");
  KV_NEWSERVER("Server2", "Slave", "000");
  KV_NEWR("OTHER()", "B");
  rt::Assign(var::kActiveServer.text(), 1);
  KV_CALLR("B");  // not server 1's
  KV_CALLR("A");
  KV_CALLR("B");
  EXPECT_EQ(Calls(), Strings{"OTHER()@2"});
  EXPECT_EQ(Var(var::kActiveServer).number(), 1);
}

TEST_F(RegistryTest, RowsAppendedStraightOntoTheTableAreFound) {
  KV_CALLR("A");  // the index has seen the empty table
  Var(var::kResistances).Append(rt::Value::ArrayOf({1, "OTHER()", "A"}));
  KV_CALLR("A");
  EXPECT_EQ(Calls(), Strings{"OTHER()@1"});
}

// Rows changed in place by code, through any variable holding the table or
// a row, and telling no framework verb, are found as the walk finds them:
// row 1 readdressed with its length kept, a row replaced through a second
// holder, and a table changed while another stood in its place, put back.
TEST_F(RegistryTest, RowsChangedInPlaceAreFoundAsTheWalkFindsThem) {
  const struct {
    const char* what;
    void (*change)();
    const char* address;
    const char* runs;  // "" when nothing runs
  } kCases[] = {
      {"row 1 readdressed", [] { Var(var::kResistances).At(1).Set(code_row::kAddress, "C"); }, "C",
       "OTHER()@1"},
      {"the old address of row 1",
       [] { Var(var::kResistances).At(1).Set(code_row::kAddress, "C"); }, "A", ""},
      {"row 1's server changed", [] { Var(var::kResistances).At(1).Set(code_row::kServer, 2); },
       "A", ""},
      {"a row replaced through a second holder",
       [] {
         const rt::Value holder = Var(var::kResistances);
         holder.Set(1, holder.At(2));
         holder.Set(2, rt::Value::ArrayOf({1, "OTHER()", "A"}));
       },
       "A", "OTHER()@1"},
      {"the table put back after KV_ON",
       [] {
         const rt::Value saved = Var(var::kResistances);
         KV_ON();
         KV_NEWSERVER("Server1", "Slave", "000");
         saved.At(1).Set(code_row::kAddress, "B");
         saved.At(2).Set(code_row::kAddress, "A");
         rt::Assign(var::kResistances.text(), saved);
       },
       "A", "R5139381072_1()@1"},
  };
  for (const auto& c : kCases) {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    KV_NEWR("OTHER()", "A");
    KV_NEWR("R5139381072_1()", "B");
    KV_CALLR("A");  // both indexes have seen the table
    KV_GRFUNC("A");
    c.change();
    Calls().clear();
    const rt::Value text = KV_GRFUNC(c.address);
    KV_CALLR(c.address);
    EXPECT_EQ(Calls(), *c.runs ? Strings{c.runs} : Strings{}) << c.what;
    EXPECT_EQ(text.is_empty() ? "" : text.text() + "@1", c.runs) << c.what;
  }
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

TEST_F(RegistryTest, OnForgetsEveryRegistration) {
  KV_NEWR("OTHER()", "A");
  KV_CALLR("A");
  KV_ON();
  KV_NEWSERVER("Server1", "Slave", "000");
  EXPECT_TRUE(KV_CALLR("A").is_empty());
  EXPECT_TRUE(KV_GRFUNC("A").is_empty());
  KV_NEWR("R5139381072_1()", "A");
  KV_CALLR("A");
  EXPECT_EQ(Calls(), (Strings{"OTHER()@1", "R5139381072_1()@1"}));
}

TEST_F(RegistryTest, NewRTraceShowsTheCallTextAndTheAddress) {
  rt::Assign(var::kVisible.text(), true);
  KV_NEWR("WIN32EVENTS()", "WIN32EVENTS");
  ASSERT_EQ(console_.rows().size(), 6u);
  EXPECT_EQ(console_.rows()[1], " Creating New RESISTANCE...");
  EXPECT_EQ(console_.rows()[4], " FUNCTION NAME                : WIN32EVENTS()");
  EXPECT_EQ(console_.rows()[5], " RESISTANCE ADDRESS           : WIN32EVENTS");
  EXPECT_EQ(console_.key_waits(), 1);
}

}  // namespace
}  // namespace kv
