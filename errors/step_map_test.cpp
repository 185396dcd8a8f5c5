/*
 * Checks MapCallLevel against hand-built tables, and KV_ESMAP against the public variables. A call
 * level maps through the first resistance row whose call text, trimmed and compared without regard
 * to case, is "<procedure>()". That row's address then picks a base line, a goal, and steps whose
 * line ranges count from the base line. The expected texts show which pieces appear for each mix
 * of present and absent rows.
 */
#include "errors/step_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace errors {
namespace {

constexpr char kMain[] = "Circuits\\Main\\Main\\Main";

// Each inner vector becomes one array row, moved into the table in the order given.
rt::Value Rows(std::vector<std::vector<rt::Value>> rows) {
  rt::Value table = rt::Value::NewArray();
  for (auto& row : rows) table.Append(rt::Value::ArrayOf(std::move(row)));
  return table;
}

StepTables LauncherLikeTables() {
  return StepTables{
      Rows({{1, "  r5139381072_1()  ", kMain},
            {1, "WIN32EVENTS()", "WIN32EVENTS"},
            {1, "DUP()", "NoRows"},
            {1, "DUP()", kMain},
            {1, "GOALONLY()", "G"},
            {2, "NOGOAL()", "N"},
            {1, "ARGS(1)", kMain},
            {1, "ESC()", "a<b>&\"c\""}}),
      Rows({{kMain, 53}, {"n", 10}, {"a<b>&\"c\"", 0}}),
      Rows({{" circuits\\main\\main\\main", "Main"}, {"G", "Goal G"}, {"a<b>&\"c\"", "<i>"}}),
      Rows({{kMain, "Window Properties", 5, 13},
            {kMain, "Activate window", 66, 66},
            {kMain, "Shadowed", 66, 66},
            {"N", "N step", 0, 5},
            {"a<b>&\"c\"", "x&y", 0, 0}})};
}

TEST(StepMap, MapsACallLevelThroughTheFirstMatchingCallText) {
  struct Case {
    const char* procedure;
    double line;
    const char* text;
  };
  // Line is line minus base line: 65 − 53 = 12, inside Window Properties (5 to 13); 119 − 53 = 66;
  // 100 − 53 = 47. GOALONLY's address has a goal but no base line, so its text stops after the
  // goal with no CR LF. NOGOAL's address has no goal, and its text has no Goal or Step. ARGS(1) is
  // not "ARGS()".
  const Case cases[] = {
      {"R5139381072_1", 65,
       "Called From:  Goal: Main Step: Window Properties Resistance: Circuits\\Main\\Main\\Main"
       " Line: 12 ( R5139381072_1() , 65 ) \r\n"},
      {"R5139381072_1", 119,  // two steps cover 66: the first registered wins
       "Called From:  Goal: Main Step: Activate window Resistance: Circuits\\Main\\Main\\Main"
       " Line: 66 ( R5139381072_1() , 119 ) \r\n"},
      {"R5139381072_1", 100,  // inside no step range
       "Called From:  Goal: Main Resistance: Circuits\\Main\\Main\\Main Line: 47 ( R5139381072_1() "
       ", 100 ) \r\n"},
      {"R5139381072_1", 50,  // before the base line
       "Called From:  Goal: Main Resistance: Circuits\\Main\\Main\\Main Line: -3 ( R5139381072_1() "
       ", 50 ) \r\n"},
      {"DUP", 60, ""},  // the first row's address has no rows; the second is never looked at
      {"GOALONLY", 5, "Called From:  Goal: Goal G"},
      {"NOGOAL", 12, "Called From:  Resistance: N Line: 2 ( NOGOAL() , 12 ) \r\n"},
      {"ARGS", 60, ""},
      {"WIN32EVENTS", 3, ""},
      {"PDF", 4, ""},
      {"", 0, ""},
  };
  const StepTables tables = LauncherLikeTables();
  for (const Case& c : cases) {
    EXPECT_EQ(MapCallLevel(tables, c.procedure, c.line, Pieces::kAsStored), c.text)
        << c.procedure << " " << c.line;
  }
}

TEST(StepMap, EscapesStoredTextsOnlyForTheLog) {
  const StepTables tables = LauncherLikeTables();
  EXPECT_EQ(MapCallLevel(tables, "ESC", 0, Pieces::kAsStored),
            "Called From:  Goal: <i> Step: x&y Resistance: a<b>&\"c\" Line: 0 ( ESC() , 0 ) \r\n");
  // Only the goal, step and address change; the fixed words and the call text come out the same
  // either way.
  EXPECT_EQ(MapCallLevel(tables, "ESC", 0, Pieces::kHtmlEscaped),
            "Called From:  Goal: &lt;i&gt; Step: x&amp;y Resistance: a&lt;b&gt;&amp;&quot;c&quot;"
            " Line: 0 ( ESC() , 0 ) \r\n");
}

TEST(StepMap, MalformedRowsArePassedOverWithoutRaising) {
  rt::RecordingHook hook;
  // One bad shape each: a one-cell row, a numeric call text, a numeric address, a base line stored
  // as text, a goal table that is a string, a step line that is text, and, below, a bare number as
  // a row.
  StepTables tables{Rows({{1}, {1, 7, kMain}, {1, "X()", 5}, {1, "Y()", kMain}}),
                    Rows({{kMain, "53"}}), rt::Value("not a table"), Rows({{kMain, "s", "a", 9}})};
  tables.resistances.Append(rt::Value(3));
  EXPECT_EQ(MapCallLevel(tables, "X", 1, Pieces::kAsStored), "");
  EXPECT_EQ(MapCallLevel(tables, "Y", 1, Pieces::kAsStored), "");
  EXPECT_TRUE(hook.errors().empty());
}

TEST(StepMap, TablesAreFilledThroughThePublicVariables) {
  rt::ClearVariables();
  rt::RecordingHook hook;
  // ClearVariables removed all four tables, so this takes the path where a missing table reads as
  // empty.
  EXPECT_EQ(KV_ESMAP("R5139381072_1", 65), "");  // before KV_ON: no tables, no error
  EXPECT_TRUE(hook.errors().empty());

  for (const char* table : {"KV_RESISTANCES", "KV_ESRES", "KV_ESGOAL", "KV_ESSTEP"}) {
    rt::CreatePublic(table, rt::Value::NewArray());
  }
  rt::Variable("KV_RESISTANCES").Append(rt::Value::ArrayOf({1, "R5139381072_1()", kMain}));
  // Each append returns the table's row count, so the second step row answers 2.
  EXPECT_EQ(KV_ESARES(kMain, 53), 1);
  EXPECT_EQ(KV_ESAGOAL(kMain, "Main"), 1);
  EXPECT_EQ(KV_ESASTEP(kMain, "Start", 0, 0), 1);
  EXPECT_EQ(KV_ESASTEP(kMain, "Window Properties", 5, 13), 2);
  EXPECT_EQ(
      KV_ESMAP("R5139381072_1", 65),
      "Called From:  Goal: Main Step: Window Properties Resistance: Circuits\\Main\\Main\\Main"
      " Line: 12 ( R5139381072_1() , 65 ) \r\n");
  // 53 − 53 = 0 falls in Start's range of 0 to 0.
  EXPECT_THAT(KV_ESMAP("R5139381072_1", 53), ::testing::HasSubstr(" Step: Start Resistance: "));
  // Drops the public tables so later tests do not see them.
  rt::ClearVariables();
}

}  // namespace
}  // namespace errors
