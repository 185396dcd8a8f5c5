#include "errors/error_trap.h"

#include <cstdlib>

#include "dbf/engine.h"
#include "errors/error_message.h"
#include "errors/html_log.h"
#include "errors/step_map.h"
#include "kit/html_escape.h"
#include "kit/kit.h"
#include "kit/state.h"
#include "platform/status.h"
#include "platform/this_process.h"
#include "runtime/call_levels.h"
#include "runtime/clock.h"

namespace errors {

namespace {

constexpr char kCrLf[] = "\r\n";

// The error module's one static: set at start-up, before ERRORSYS runs.
bool ShowDetailFlag = true;

// Where the table engine's network-error indicator is set for the two
// quiet table cases.
rt::Value GiveUpOnTable() {
  dbf::DefaultEngine().set_net_error(true);
  return rt::Value(false);
}

std::string EntryDateLine(const rt::LocalTime& now) {
  return "<p class=\"updated\">Date: " + rt::DateText(now.date) + "  Time: " + rt::TimeText(now);
}

}  // namespace

void ERRORSYS() {
  // The log entry is written whole or cut back: a file-size limit inside it
  // must fail the write, not end the process with the entry torn.
  platform::FailWritesPastTheFileSizeLimit();
  rt::SetErrorHook([](const rt::Error& error) { return DEFERROR(error); });
  kit::INIT();
}

rt::Value DEFERROR(const rt::Error& error) {
  if (error.gen_code == rt::kGenZeroDivide) return rt::Value(0);
  if (error.gen_code == rt::kGenOpen && error.os_code == platform::kOsSharingViolation &&
      error.can_default) {
    return GiveUpOnTable();
  }
  if (error.gen_code == rt::kGenAppendLock && error.can_default) return GiveUpOnTable();

  const int log = HTML_ERRORLOG();
  std::string message = ERRORMESSAGE(error);
  if (error.os_code != 0) message += " (DOS Error " + std::to_string(error.os_code) + ")";
  HTML_LINETEXT(log, EntryDateLine(rt::Now()));
  HTML_LINETEXT(log, kit::HtmlEscape(message) + "</p>");

  std::string detail = message + kCrLf + kCrLf + "Error Details:" + kCrLf;
  HTML_LINETEXT(log, std::string("Error Details:") + kCrLf);
  const StepTables tables = CurrentStepTables();
  for (const rt::CallLevel* level = rt::InnermostLevel();
       level != nullptr && !level->name().empty(); level = level->outer()) {
    detail += MapCallLevel(tables, level->name(), level->line(), Pieces::kAsStored);
    HTML_LINETEXT(log, MapCallLevel(tables, level->name(), level->line(), Pieces::kHtmlEscaped));
  }
  HTML_LINE(log);
  HTML_END(log);
  SHOWERROR(detail, &error);
}

void SHOWERROR(const std::string& text, const rt::Error* error) {
  kit::ReleaseHotKeysAndFonts(kit::ControlFonts::kKept);
  dbf::DefaultEngine().CloseAll();
  const bool detail = LSHOWDETAILERROR();
  kit::MSGSTOP(detail || error == nullptr ? text : ERRORMESSAGE(*error), "Runtime Error");
  kit::EXITPROCESS(kFatalExitCode);
}

bool LSHOWDETAILERROR(std::optional<bool> value) {
  const bool old = ShowDetailFlag;
  if (value) ShowDetailFlag = *value;
  return old;
}

}  // namespace errors
