/*
 * Checks the one-line message against a table of error records, each row giving every field and
 * the exact text expected.
 */
#include "errors/error_message.h"

#include <gtest/gtest.h>

namespace errors {
namespace {

TEST(ErrorMessage, BuildsEachPartFromTheRecord) {
  struct Case {
    int severity;
    rt::Value subsystem, sub_code, description, file_name, operation;
    const char* message;
  };
  const rt::Value none;
  // Severity 1 still reads "Warning", so the boundary lies above it; subsystem 5 and subcode "7"
  // are refused for their types just as absent ones are, and a number description with a blank
  // operation leaves only the head.
  const Case cases[] = {
      {2, "BASE", 1132, "Bound error", none, "array access",
       "Error BASE/1132  Bound error: array access"},
      {1, "BASE", 1132, "Bound error", none, none, "Warning BASE/1132  Bound error"},
      {0, "BASE", 1132, none, none, none, "Warning BASE/1132"},
      {3, none, none, "Lost", none, none,
       "Error ???"
       "/???  Lost"},
      {2, 5, "7", none, none, none,
       "Error ???"
       "/???"},
      {2, "DBF", 1001, "Open error", "KV2.DBF", "open", "Error DBF/1001  Open error: KV2.DBF"},
      {2, "DBF", 1001, "Open error", " \t", "open", "Error DBF/1001  Open error: open"},
      {2, "DBF", 1001, 17, 3, "\r\n", "Error DBF/1001"},
  };
  for (const Case& c : cases) {
    rt::Error error;
    error.severity = c.severity;
    error.subsystem = c.subsystem;
    error.sub_code = c.sub_code;
    error.description = c.description;
    error.file_name = c.file_name;
    error.operation = c.operation;
    EXPECT_EQ(ERRORMESSAGE(error), c.message);
  }
}

}  // namespace
}  // namespace errors
