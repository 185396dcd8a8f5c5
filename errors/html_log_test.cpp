/*
 * Tests the HTML log writers through their public calls only, comparing the exact bytes the
 * LogTest fixture reads back from the log file, which begin with the fixture's Head(). The cases
 * cover trimming of line text, handles that name no open log, logging switched off, creating a log
 * that already exists, an entry nested inside another, and how SETERRORLOGFILE picks the log path.
 */
#include "errors/html_log.h"

#include <gtest/gtest.h>

#include "errors/testing/log_test_fixture.h"
#include "kit/file_path.h"

namespace errors {
namespace {

using HtmlLogTest = LogTest;

// Only trailing blanks are cut. The tab survives, and so does "x ) \r\n", because it ends in a
// line break rather than a blank. The empty text still yields "<BR>\r\n".
TEST_F(HtmlLogTest, LineTextDropsTrailingBlanksOnly) {
  const int log = HTML_ERRORLOG();
  ASSERT_GT(log, 0);
  HTML_LINETEXT(log, "a  ");
  HTML_LINETEXT(log, "tab\t");
  HTML_LINETEXT(log, "Called From: x ) \r\n");
  HTML_LINETEXT(log, "");
  HTML_END(log);
  EXPECT_EQ(ReadLog(), Head() +
                           "a<BR>\r\n"
                           "tab\t<BR>\r\n"
                           "Called From: x ) \r\n<BR>\r\n"
                           "<BR>\r\n"
                           "</BODY></HTML>");
}

TEST_F(HtmlLogTest, WritersIgnoreHandlesThatAreNotOpenLogs) {
  // -1 and 0 are turned away by Find's handle > 0 test, and 42 was never registered, so the map
  // lookup misses and no file is ever created.
  for (int handle : {-1, 0, 42}) {
    HTML_LINETEXT(handle, "x");
    HTML_LINE(handle);
    HTML_END(handle);
  }
  EXPECT_FALSE(LogExists());
}

TEST_F(HtmlLogTest, LoggingOffTouchesNoFile) {
  // With the switch off, both openers return kNoLog before any file is opened.
  kit::GetState().ErrorLogEnabled = false;
  EXPECT_EQ(HTML_ERRORLOG(), kNoLog);
  EXPECT_EQ(HTML_INI(log_path_, kLogTitle), kNoLog);
  EXPECT_FALSE(LogExists());
}

TEST_F(HtmlLogTest, CreatingAnExistingLogAppendsWithoutASecondHead) {
  const int first = HTML_ERRORLOG();
  HTML_END(first);
  // kCreateNew fails because the file exists, so HTML_INI falls back to OpenExisting. The file is
  // not empty, so no head is written, and "more" lands right after the first entry's closing tags.
  const int second = HTML_INI(log_path_, kLogTitle);
  ASSERT_GT(second, 0);
  HTML_LINETEXT(second, "more");
  HTML_END(second);
  EXPECT_EQ(ReadLog(), Head() + "</BODY></HTML>more<BR>\r\n</BODY></HTML>");
}

TEST_F(HtmlLogTest, AnEntryStartedInsideAnotherSharesTheOpenFile) {
  const int outer = HTML_ERRORLOG();
  HTML_LINETEXT(outer, "outer");
  // The second HTML_ERRORLOG finds the path already open and shares its EntryFile under a new
  // handle. The inner HTML_END writes its closing tags but does not finish the file, because the
  // outer handle still holds it.
  const int inner = HTML_ERRORLOG();  // would wait for ever on its own lock
  ASSERT_GT(inner, 0);
  EXPECT_NE(inner, outer);
  HTML_LINETEXT(inner, "inner");
  HTML_END(inner);
  HTML_LINETEXT(outer, "outer again");
  HTML_END(outer);
  EXPECT_EQ(ReadLog(), Head() +
                           "outer<BR>\r\ninner<BR>\r\n</BODY></HTML>outer again<BR>\r\n"
                           "</BODY></HTML>");
}

TEST_F(HtmlLogTest, LogPathIsTheGivenNameOrErrorLogBesideTheProgram) {
  SETERRORLOGFILE("custom.htm");
  EXPECT_EQ(kit::GetState().ErrorLogFile, "custom.htm");

  const bool posix = kit::NativePathStyle() == kit::PathStyle::kPosix;
  kit_.set_exe_file_name(posix ? "/home/ann/Apps/Orbenta/orbenta"
                               : "c:\\Apps\\Orbenta\\orbenta.exe");
  // A name of only whitespace counts as blank, so the log goes beside the program. On the Windows
  // style the test expects the folder upper-cased.
  SETERRORLOGFILE(" \t\r\n");
  EXPECT_EQ(kit::GetState().ErrorLogFile,
            posix ? "/home/ann/Apps/Orbenta/ErrorLog.htm" : "C:\\APPS\\ORBENTA\\ErrorLog.htm");
}

}  // namespace
}  // namespace errors
