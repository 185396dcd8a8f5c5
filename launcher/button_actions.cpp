// The buttons' procedures and the message drain.
#include "kit/window_procedures.h"
#include "launcher/procedures.h"
#include "runtime/call_levels.h"

namespace launcher {

namespace {

// The shell opens `file` with its default action, owned by the active
// window, shown maximised.
void Execute(const char* file) {
  kit::EXECUTE(kit::GETACTIVEWINDOW(), "", file, "", "", kit::kShowMaximized);
}

}  // namespace

rt::Value CLOSE(rt::Args) {
  rt::CallLevel level("CLOSE");
  kit::DOMETHOD("win1", "Release");
  return rt::Value();
}

rt::Value BOOK1(rt::Args) {
  rt::CallLevel level("BOOK1");
  Execute("lrnbooks/lrn1.pdf");
  return rt::Value();
}

rt::Value BOOK2(rt::Args) {
  rt::CallLevel level("BOOK2");
  Execute("lrnbooks/lrn2.pdf");
  return rt::Value();
}

rt::Value PDF(rt::Args) {
  rt::CallLevel level("PDF");
  Execute("pellow/pellow.exe");
  return rt::Value();
}

rt::Value WIN32EVENTS(rt::Args) {
  rt::CallLevel level("WIN32EVENTS");
  kit::PROCESSMESSAGES();
  return rt::Value();
}

}  // namespace launcher
