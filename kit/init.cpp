#include "kit/kit.h"

#include "runtime/procedures.h"

namespace kit {

void INIT() {
  State& state = GetState();
  state = State{};
  state.ErrorLogEnabled = true;
  // By name: the error module stands above the kit.
  const rt::Value empty_name{""};
  rt::CallProcedure("_SETERRORLOGFILE", rt::Args(&empty_name, 1));
}

}  // namespace kit
