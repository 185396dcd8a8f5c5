#include "kit/error_procedure_names.h"
#include "kit/kit.h"
#include "runtime/procedures.h"

namespace kit {

void INIT() {
  State& state = GetState();
  state = State{};
  state.ErrorLogEnabled = true;
  // By name: the error module stands above the kit.
  const rt::Value empty_name{""};
  rt::CallProcedure(error_procedure::kSetErrorLogFile, rt::Args(&empty_name, 1));
}

}  // namespace kit
