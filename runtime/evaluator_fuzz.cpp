// Feeds arbitrary bytes to the evaluator as a call text: whatever the text,
// evaluation ends with a value or an error through the hook, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace {

rt::Value First(rt::Args args) { return args[0]; }
rt::Value Count(rt::Args args) { return rt::Value(args.count()); }

void SetUp() {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::RegisterProcedure("F", First);
  rt::RegisterProcedure("COUNT", Count);
  rt::CreatePublic("NAME", "SMITH");
  rt::CreatePublic("AGE", 42);
  rt::CreatePublic("DAY", rt::Date::FromYmd(2026, 12, 15));
  rt::CreatePublic("LIST", rt::Value::ArrayOf({10, rt::Value::ArrayOf({"a", "b"}), "x"}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (SetUp(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rt::Evaluate(text);
  return 0;
}
