// A program that ends in a fatal run-time error, for the end-to-end test of
// the stop box and the log. It stands up what the launcher would: the error
// procedures, the handler with the native kit, the launcher's step map for
// its window procedure, and the call levels down to a failing kit call.
//
//   fatal_error_probe [BOX_TEXT_FILE]
//
// With BOX_TEXT_FILE, a timer writes the text of the stop box to that file
// once the box is on the screen, so the test can check what it says.
#include <cstdio>
#include <string>

#include "errors/error_trap.h"
#include "errors/procedures.h"
#include "errors/step_map.h"
#include "runtime/call_levels.h"
#include "runtime/error.h"
#include "runtime/variables.h"
#include "tests/errors/box_text_probe.h"

int main(int argc, char** argv) {
  if (argc > 1) StartBoxTextProbe(argv[1]);
  errors::RegisterErrorProcedures();
  errors::ERRORSYS();

  const char* address = "Circuits\\Main\\Main\\Main";
  rt::CreatePublic("KV_RESISTANCES",
                   rt::Value::ArrayOf({rt::Value::ArrayOf({1, "R5139381072_1()", address})}));
  for (const char* table : {"KV_ESRES", "KV_ESGOAL", "KV_ESSTEP"}) {
    rt::CreatePublic(table, rt::Value::NewArray());
  }
  errors::KV_ESARES(address, 53);
  errors::KV_ESAGOAL(address, "Main");
  errors::KV_ESASTEP(address, "Window Properties", 5, 13);

  rt::CallLevel main_level("MAIN");
  main_level.Line(30);
  rt::CallLevel window("R5139381072_1");
  window.Line(65);
  rt::CallLevel define("_DEFINEWINDOW");
  define.Line(4);
  rt::RaiseError(rt::BaseError(rt::kGenBound, rt::kSubArrayRead, "Bound error", "array access"));
  std::fprintf(stderr, "fatal_error_probe: the error handler returned\n");
  return 3;
}
