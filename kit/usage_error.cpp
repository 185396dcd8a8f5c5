// The kit's usage-error routine. It writes through the error module by
// procedure name, since the error module stands above the kit.
#include <string>
#include <vector>

#include "kit/html_escape.h"
#include "kit/kit.h"
#include "runtime/call_levels.h"
#include "runtime/clock.h"
#include "runtime/procedures.h"

namespace kit {

namespace {

constexpr char kCrLf[] = "\r\n";

void Call(const char* procedure, std::vector<rt::Value> args) {
  rt::CallProcedure(procedure, rt::Args(args));
}

}  // namespace

void MSGKITERROR(const std::string& message) {
  const rt::Value log = rt::CallProcedure("HTML_ERRORLOG", rt::Args());
  const rt::LocalTime now = rt::Now();
  Call("HTML_LINETEXT", {log, "Date:" + rt::DateText(now.date) + "  Time: " + rt::TimeText(now)});
  Call("HTML_LINETEXT", {log, "Error: " + KITVERSION()});
  Call("HTML_LINETEXT", {log, HtmlEscape(message)});
  std::string levels;
  for (const rt::CallLevel* level = rt::InnermostLevel(); level != nullptr && !level->name().empty();
       level = level->outer()) {
    const std::string line = "Called from " + std::string(level->name()) + "(" +
                             std::to_string(level->line()) + ")" + kCrLf;
    levels += line;
    Call("HTML_LINETEXT", {log, HtmlEscape(line)});
  }
  Call("HTML_LINE", {log});
  Call("HTML_END", {log});
  Call("SHOWERROR", {KITVERSION() + kCrLf + message + kCrLf + kCrLf + levels});
  EXITPROCESS(1);  // SHOWERROR ends the process; should it return, end here all the same
}

}  // namespace kit
