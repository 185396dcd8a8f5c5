// Processes that log at the same moment: each entry stays whole and the log
// has one head.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "errors/html_log.h"
#include "errors/testing/log_test_fixture.h"

namespace errors {
namespace {

// 4 processes times 50 entries, so the log must hold exactly 200 whole entries.
constexpr int kProcesses = 4;
constexpr int kEntries = 50;

void WriteEntries(int process) {
  for (int entry = 0; entry < kEntries; ++entry) {
    const int log = HTML_ERRORLOG();
    const std::string id = std::to_string(process) + "." + std::to_string(entry);
    // Five identical lines tagged "process.entry" make any foreign line inside an entry detectable
    // by the pattern below.
    for (int line = 0; line < 5; ++line) HTML_LINETEXT(log, "entry " + id);
    HTML_LINE(log);
    HTML_END(log);
  }
}

using LogConcurrencyTest = LogTest;

TEST_F(LogConcurrencyTest, EntriesOfSeveralProcessesNeverInterleave) {
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WriteEntries(process);
      // _exit keeps the child from returning into the test runner and running its teardown a
      // second time.
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
  }

  const std::string log = ReadLog();
  // rfind at position 0 is a prefix test: the single head must open the file.
  ASSERT_EQ(log.rfind(Head(), 0), 0u) << "the log must begin with its head";
  const std::regex entry(
      R"((entry (\d+\.\d+)<BR>\r\n)(entry \2<BR>\r\n){4}<HR>\r\n</BODY></HTML>)");
  std::string rest = log.substr(Head().size());
  int entries = 0;
  std::smatch match;
  // match_continuous anchors each match at the start of rest, so the first stray byte stops the
  // loop and stays in rest.
  while (std::regex_search(rest, match, entry, std::regex_constants::match_continuous)) {
    ++entries;
    rest = match.suffix();
  }
  EXPECT_EQ(entries, kProcesses * kEntries);
  EXPECT_EQ(rest, "") << "interleaved or extra bytes";
}

}  // namespace
}  // namespace errors
