// The kit's usage-error routine. It writes through the error module by
// procedure name, since the error module stands above the kit.
#include <string>
#include <vector>

#include "kit/error_procedure_names.h"
#include "kit/html_escape.h"
#include "kit/kit.h"
#include "runtime/call_levels.h"
#include "runtime/clock.h"
#include "runtime/procedures.h"

namespace kit {

namespace {

using error_procedure::kHtmlEnd;
using error_procedure::kHtmlErrorLog;
using error_procedure::kHtmlLine;
using error_procedure::kHtmlLineText;
using error_procedure::kShowError;

constexpr char kCrLf[] = "\r\n";

void Call(const char* procedure, std::vector<rt::Value> args) {
  rt::CallProcedure(procedure, rt::Args(args));
}

}  // namespace

void MSGKITERROR(const std::string& message) {
  const rt::Value log = rt::CallProcedure(kHtmlErrorLog, rt::Args());
  const rt::LocalTime now = rt::Now();
  Call(kHtmlLineText, {log, "Date:" + rt::DateText(now.date) + "  Time: " + rt::TimeText(now)});
  Call(kHtmlLineText, {log, "Error: " + KITVERSION()});
  Call(kHtmlLineText, {log, HtmlEscape(message)});
  std::string levels;
  for (const rt::CallLevel* level = rt::InnermostLevel();
       level != nullptr && !level->name().empty(); level = level->outer()) {
    const std::string line = "Called from " + std::string(level->name()) + "(" +
                             std::to_string(level->line()) + ")" + kCrLf;
    levels += line;
    Call(kHtmlLineText, {log, HtmlEscape(line)});
  }
  Call(kHtmlLine, {log});
  Call(kHtmlEnd, {log});
  Call(kShowError, {KITVERSION() + kCrLf + message + kCrLf + kCrLf + levels});
  EXITPROCESS(1);  // SHOWERROR ends the process; should it return, end here all the same
}

}  // namespace kit
