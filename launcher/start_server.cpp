// The start procedure of a generated program that serves: it hands the
// active server to the framework's run loop.
#include "framework/circuits/run_loop.h"
#include "launcher/procedures.h"
#include "runtime/call_levels.h"

namespace launcher {

rt::Value STARTSERVER(rt::Args) {
  rt::CallLevel level("STARTSERVER");
  kv::KV_FIREON();
  return rt::Value();
}

}  // namespace launcher
