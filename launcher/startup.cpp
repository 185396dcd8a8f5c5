/*
 * Runs the program: registration, ERRORSYS, then INIT_ORBENTA and the start procedure with the
 * same argument values.
 */
#include "launcher/startup.h"

#include "errors/error_trap.h"
#include "errors/procedures.h"
#include "framework/procedures.h"
#include "launcher/procedures.h"
#include "runtime/procedures.h"
#include "runtime/pure_functions.h"

namespace launcher {

int RunOrbenta(const std::vector<std::string>& arguments) {
  RegisterLauncherProcedures();
  kv::RegisterFrameworkProcedures();
  errors::RegisterErrorProcedures();
  rt::RegisterRuntimeFunctions();
  errors::ERRORSYS();
  // Each argument becomes a runtime value once, and both procedures share these values.
  const std::vector<rt::Value> values(arguments.begin(), arguments.end());
  INIT_ORBENTA(rt::Args(values));
  // The start procedure is whichever name was registered first.
  rt::CallProcedure(rt::ProcedureNames().front(), rt::Args(values));
  return 0;
}

}  // namespace launcher
