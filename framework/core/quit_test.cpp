// The framework's quit, each case in a child process: its console lines,
// that nothing after it runs, and exit code 1.
#include "framework/core/quit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "framework/testing/child_run.h"
#include "framework/testing/class_fixture.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/console.h"

namespace kv {
namespace {

using testing::Ending;
using testing::QuitLines;
using testing::RunInChild;

rt::Value Say(rt::Args args) {
  rt::ConsoleWriteLine(args[0].text());
  return rt::Value();
}

// The class CLS (attributes NAME, FEEDBACK and LINK) with the object A, and
// the class KID whose parent MOM declares ONLYMOM.
class QuitTest : public ClassTest {
 protected:
  QuitTest() {
    rt::RegisterProcedure("SAY", Say);
    DeclareAttributes("DATA", "L", "S", {"NAME", "FEEDBACK", "LINK"});
    DeclareMethods(
        "C", "B",
        {{"ECHO", "NOTE('echo')"}, {"QUITS", "NOTE(KV_OOP2('NOBODY.X'), SAY('inner after'))"}});
    DeclareMethods("MOMC", "B", {{"ONLYMOM", "SAY('mom')"}});
    DeclareMethods("KIDC", "B", {{"SUPER", "NOTE(KV_OOP2('MYSUPER.ONLYMOM'), SAY('after'))"}});
    Run("KV_NCLASS('CLS', , 'DATA:L:S', 'C\\B')");
    Run("KV_NCLASS('MOM', , '', 'MOMC\\B')");
    Run("KV_NCLASS('KID', 'MOM', '', 'KIDC\\B')");
    Run("KV_NOBJECT('A', 'CLS')");
    Run("KV_NOBJECT('K', 'KID')");
  }
};

TEST_F(QuitTest, EachFailedLookupWritesItsLinesAndEndsWithCode1) {
  const struct {
    std::vector<std::string> setup;
    const char* call;
    std::vector<std::string> lines;
  } kCases[] = {
      {{}, "KV_NOBJECT('X', 'cls')", {"Error : class not found"}},
      {{}, "KV_OOP2('NOBODY.NAME')", {" ERROR : OBJECT NOT FOUND "}},
      {{}, "KV_OOP1('NOBODY.NAME', 1)", {" ERROR : OBJECT NOT FOUND "}},
      // THIS before any method: the object named "", which there is not.
      {{}, "KV_OOP2('THIS.NAME')", {" ERROR : OBJECT NOT FOUND "}},
      // A reference reaches only an object of the default name.
      {{"KV_OOP1('A.LINK', KV_NOBJECT('NAMED', 'CLS'))", "KV_OOP1('NAMED.NAME', 1)"},
       "KV_OOP2('A.LINK.NAME')",
       {" ERROR : OBJECT NOT FOUND "}},
      {{},
       "KV_NCLASS('ORPHAN', 'NoMom', '', '')",
       {" Error Mother Class not found ! ", " Mother Class Name :- NoMom"}},
      {{},
       "KV_NCLASS('SELF', ' self', '', '')",
       {" Error Mother Class loop ! ", " Mother Class Name :-  self"}},
      {{"KV_NCLASS('B1', , '', '')", "KV_NCLASS('A1', 'B1', '', '')", "KV_DELCLASS('B1')",
        "KV_DELOBJECT('B1')"},
       "KV_NCLASS('B1', 'a1', '', '')",
       {" Error Mother Class loop ! ", " Mother Class Name :- B1"}},
      {{}, "KV_OOP2('A.NOPE(1, 2)')", {"Error : Method NOPE(1, 2) Not Found"}},
      // An attribute without a slot is taken for a method.
      {{}, "KV_OOP2('A.FEEDBACK')", {"Error : Method FEEDBACK Not Found"}},
      {{"KV_OOP1('A.FEEDBACKX', 1)"},
       "KV_OOP2('A.FEEDBACK')",
       {"Error : Method FEEDBACK Not Found"}},
      // "." in an argument splits the text.
      {{}, "KV_OOP2('A.ECHO(1.5)')", {"Error : Method 5) Not Found"}},
      // MYSUPER takes the second ONLYMOM of the chain: there is none.
      {{}, "KV_OOP2('K.SUPER')", {"Error : Method ONLYMOM Not Found"}},
      {{}, "KV_OOP1('A.NOPE', 1)", {"Error : Attribute NOPE Not Found"}},
      // Nothing after the quit runs in the method or in its callers.
      {{}, "SAY(KV_OOP2('A.QUITS'))", {" ERROR : OBJECT NOT FOUND "}},
  };
  for (const auto& c : kCases) {
    const Ending ending = RunInChild([&] {
      for (const std::string& call : c.setup) Run(call);
      Run(c.call);
    });
    EXPECT_EQ(ending.output, QuitLines(c.lines)) << c.call;
    EXPECT_EQ(ending.exit_code, 1) << c.call;
  }
}

TEST_F(QuitTest, OpenTablesAreClosedSoThatPendingWritesReachTheirFiles) {
  platform::testing::ScratchFolder folder;
  const std::string path =
      folder.Write("USERS.DBF", dbf::testing::TableBytes({{"NAME", 'C', 4}}, {"ANNA"}));
  const Ending ending = RunInChild([&] {
    dbf::Engine& engine = dbf::DefaultEngine();
    engine.SelectFree();
    engine.OpenShared(path);
    engine.Append();
    engine.PutField("NAME", "ZED");
    Run("KV_OOP2('NOBODY.NAME')");
  });
  EXPECT_EQ(ending.output, QuitLines({" ERROR : OBJECT NOT FOUND "}));
  EXPECT_EQ(ending.exit_code, 1);
  const std::string bytes = folder.Read("USERS.DBF");
  EXPECT_NE(bytes.find(" ANNA ZED "), std::string::npos) << bytes;
}

}  // namespace
}  // namespace kv
