/*
 * Binds the error module's public calls to names in the run time's procedure table. Each call's
 * rt::Args are turned into typed C++ arguments, and the result comes back as an rt::Value.
 * Arguments of the wrong type fall back to defaults instead of failing: empty text, kNoLog for a
 * handle, 0 for a line. Procedures with nothing to return give an empty rt::Value.
 */
#include "errors/procedures.h"

#include "errors/error_trap.h"
#include "errors/html_log.h"
#include "errors/step_map.h"
#include "kit/error_procedure_names.h"
#include "runtime/procedures.h"

namespace errors {

namespace {

// The procedures the window kit calls by name.
namespace by_kit = kit::error_procedure;

// Anything but text is read as empty text.
std::string TextArg(const rt::Args& args, std::size_t index) {
  return args[index].is_text() ? args[index].text() : std::string();
}

// A log handle passed as a value; anything but a number is no log.
int HandleArg(const rt::Args& args, std::size_t index) {
  // kNoLog makes every writer a no-op. static_cast drops the fraction of a number, so 2.9 becomes
  // handle 2.
  return args[index].is_number() ? static_cast<int>(args[index].number()) : kNoLog;
}

// A missing or non-numeric line reads as 0.
double LineArg(const rt::Args& args, std::size_t index) {
  return args[index].is_number() ? args[index].number() : 0;
}

}  // namespace

// Names the window kit calls come from the by_kit constants; the others are literal strings.
void RegisterErrorProcedures() {
  rt::RegisterProcedure("ERRORSYS", [](rt::Args) {
    ERRORSYS();
    return rt::Value();
  });
  rt::RegisterProcedure(by_kit::kShowError,
                        [](rt::Args args) -> rt::Value { SHOWERROR(TextArg(args, 0)); });
  rt::RegisterProcedure(by_kit::kSetErrorLogFile, [](rt::Args args) {
    SETERRORLOGFILE(TextArg(args, 0));
    return rt::Value();
  });
  // The handle goes back as a number, which HandleArg reads again on the later calls.
  rt::RegisterProcedure(by_kit::kHtmlErrorLog, [](rt::Args) { return rt::Value(HTML_ERRORLOG()); });
  rt::RegisterProcedure("HTML_INI", [](rt::Args args) {
    return rt::Value(HTML_INI(TextArg(args, 0), TextArg(args, 1)));
  });
  rt::RegisterProcedure(by_kit::kHtmlLineText, [](rt::Args args) {
    HTML_LINETEXT(HandleArg(args, 0), TextArg(args, 1));
    return rt::Value();
  });
  rt::RegisterProcedure(by_kit::kHtmlLine, [](rt::Args args) {
    HTML_LINE(HandleArg(args, 0));
    return rt::Value();
  });
  rt::RegisterProcedure(by_kit::kHtmlEnd, [](rt::Args args) {
    HTML_END(HandleArg(args, 0));
    return rt::Value();
  });
  // The step-map procedures receive their arguments as raw values, unconverted.
  rt::RegisterProcedure("KV_ESARES",
                        [](rt::Args args) { return rt::Value(KV_ESARES(args[0], args[1])); });
  rt::RegisterProcedure("KV_ESAGOAL",
                        [](rt::Args args) { return rt::Value(KV_ESAGOAL(args[0], args[1])); });
  rt::RegisterProcedure("KV_ESASTEP", [](rt::Args args) {
    return rt::Value(KV_ESASTEP(args[0], args[1], args[2], args[3]));
  });
  rt::RegisterProcedure("KV_ESMAP", [](rt::Args args) {
    return rt::Value(KV_ESMAP(TextArg(args, 0), LineArg(args, 1)));
  });
}

}  // namespace errors
