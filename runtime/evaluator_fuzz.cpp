// Feeds arbitrary bytes to the evaluator as a call text: whatever the text,
// evaluation ends with a value or an error through the hook, never a crash.
// A text that is a plain condition must give PlainConditionHolds's answer,
// and one without side effects PureCondition's, wherever evaluating it
// raises nothing and gives a logical, and no answer anywhere else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/plain_condition.h"
#include "runtime/procedures.h"
#include "runtime/pure_condition.h"
#include "runtime/pure_functions.h"
#include "runtime/variables.h"

namespace {

int errors = 0;

rt::Value First(rt::Args args) { return args[0]; }
rt::Value Count(rt::Args args) { return rt::Value(args.count()); }

void SetUp() {
  rt::SetErrorHook([](const rt::Error&) {
    ++errors;
    return rt::Value();
  });
  rt::RegisterProcedure("F", First);
  rt::RegisterProcedure("COUNT", Count);
  rt::RegisterRuntimeFunctions();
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
  errors = 0;
  const rt::Value result = rt::Evaluate(text);
  const std::shared_ptr<rt::Expression> expression = rt::Compile(text);
  std::vector<const rt::Value*> operands;
  for (const std::string& name : expression->names) operands.push_back(rt::FindVariable(name));
  const bool evaluated = errors == 0 && result.is_logical();
  auto agrees = [&](const std::optional<bool>& answer) {
    return answer.has_value() == evaluated && (!evaluated || *answer == result.logical());
  };
  if (rt::IsPlainCondition(*expression) &&
      !agrees(rt::PlainConditionHolds(*expression, operands.data()))) {
    std::abort();
  }
  rt::PureCondition pure(*expression);
  if (pure.pure() && !agrees(pure.Holds(operands.data()))) std::abort();
  return 0;
}
