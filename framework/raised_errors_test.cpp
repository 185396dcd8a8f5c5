// The error records of the framework's bound, argument and undefined-variable
// errors where an operation meets a position, a row or a variable it lacks
// (store/domain_cursor.h, circuits/cursors.h, core/state.h, core/counters.h):
// each whole, in the order raised, with the hook answering empty.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/error.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using RaisedErrorsTest = FrameworkTest;

// Joins every recorded error, in the order the hook received them, into one text: subsystem/sub
// code, description, operation, then the arguments in literal form separated by ", ", each record
// closed by " | ". One comparison then checks the count, the order and the content of the records
// together.
std::string RecordsOf(const rt::RecordingHook& hook) {
  std::string records;
  for (const rt::Error& error : hook.errors()) {
    records += error.subsystem.text() + "/" + rt::NumberText(error.sub_code.number()) + " " +
               error.description.text() + ": " + error.operation.text() + " (";
    for (size_t k = 0; k < error.args.size(); ++k) {
      records += (k > 0 ? ", " : "") + testing::Literal(error.args[k]);
    }
    records += ") | ";
  }
  return records;
}

TEST_F(RaisedErrorsTest, EachSiteRaisesItsErrorWithItsRecord) {
  const struct {
    const char* what;
    void (*set_up)();
    const char* call;
    const char* records;
  } kCases[] = {
      {"KV_EID past the domain",
       [] {
         // The domain lists one entry while the cursor stands at 3, past it; the record shows the
         // domain array and the position tried.
         Sysmem(sysmem::kElectronDomain) = rt::Value::ArrayOf({4});
         Sysmem(sysmem::kDomainCursor) = 3;
       },
       "KV_EID()", "BASE/1132 Bound error: array access ({4}, 3) | "},
      {"KV_ENAME of an entry past KV_VARS",
       [] {
         // The one domain entry, 5, is used as a position into a table the record shows as empty,
         // so the access is out of bounds.
         Sysmem(sysmem::kElectronDomain) = rt::Value::ArrayOf({5});
         Sysmem(sysmem::kDomainCursor) = 1;
       },
       "KV_ENAME()", "BASE/1132 Bound error: array access ({}, 5) | "},
      {"KV_SEVALUE of an entry past KV_VARS",
       [] {
         // Same set-up as the KV_ENAME case above: writing a value goes through the same
         // out-of-range access as reading the name.
         Sysmem(sysmem::kElectronDomain) = rt::Value::ArrayOf({5});
         Sysmem(sysmem::kDomainCursor) = 1;
       },
       "KV_SEVALUE(1)", "BASE/1132 Bound error: array access ({}, 5) | "},
      {"KV_ENAME of an entry that is no number",
       [] {
         // The entry is a text where a position is needed, so an argument error is raised and it
         // is the only record.
         Sysmem(sysmem::kElectronDomain) = rt::Value::ArrayOf({"x"});
         Sysmem(sysmem::kDomainCursor) = 1;
       },
       "KV_ENAME()", "BASE/1100 Argument error: number expected ('x') | "},
      {"KV_SAA without a current atom", [] { Sysmem(sysmem::kVesselAtomCursor) = 2; }, "KV_SAA()",
       "BASE/1132 Bound error: array access ({}, 2) | "},
      {"a counter without an active server", [] { StateVar(var::kActiveServer) = 0; }, "KV_AC()",
       "BASE/1132 Bound error: array access ({}, 0) | "
       "BASE/1100 Argument error: array access (NIL) | "},
      {"a counter of a server past the table", [] { StateVar(var::kActiveServer) = 2; }, "KV_AC()",
       "BASE/1132 Bound error: array access ({}, 2) | "
       "BASE/1100 Argument error: array access (NIL) | "},
      {"a framework variable before KV_ON", [] { rt::ClearVariables(); }, "KV_AC()",
       "BASE/1003 Variable does not exist: KV_SERVERS ('KV_SERVERS') | "
       "BASE/1003 Variable does not exist: KV_AS ('KV_AS') | "
       "BASE/1100 Argument error: number expected (NIL) | "
       "BASE/1100 Argument error: array access (NIL) | "
       "BASE/1100 Argument error: array access (NIL) | "},
  };
  for (const auto& c : kCases) {
    // Each case starts from a fresh framework state, which its set-up then changes.
    KV_ON();
    c.set_up();
    // Drops the records raised by KV_ON and the set-up, leaving only those of the call under test.
    hook_.clear();
    Run(c.call);
    // A failure names the case by its description, since all cases share one test.
    EXPECT_EQ(RecordsOf(hook_), c.records) << c.what;
  }
}

}  // namespace
}  // namespace kv
