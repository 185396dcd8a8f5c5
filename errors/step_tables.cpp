// The step map's tables as public variables: filled by the three appending
// functions, read by KV_ESMAP.
#include "errors/step_map.h"
#include "framework/core/layout.h"
#include "runtime/variables.h"

namespace errors {

namespace {

double AppendRow(const kv::VarName& table, std::vector<rt::Value> cells) {
  rt::Value& rows = rt::Variable(table.text());
  rows.Append(rt::Value::ArrayOf(std::move(cells)));
  return static_cast<double>(rows.Len());
}

// Read inside the error handler, which may run before KV_ON made the
// tables: a missing one reads as empty instead of raising there.
rt::Value TableOrEmpty(const kv::VarName& name) {
  const rt::Value* table = rt::FindVariable(name.text());
  return table != nullptr ? *table : rt::Value::NewArray();
}

}  // namespace

double KV_ESARES(const rt::Value& address, const rt::Value& base_line) {
  return AppendRow(kv::var::kEsRes, {address, base_line});
}

double KV_ESAGOAL(const rt::Value& address, const rt::Value& goal) {
  return AppendRow(kv::var::kEsGoal, {address, goal});
}

double KV_ESASTEP(const rt::Value& address, const rt::Value& step, const rt::Value& first_line,
                  const rt::Value& last_line) {
  return AppendRow(kv::var::kEsStep, {address, step, first_line, last_line});
}

StepTables CurrentStepTables() {
  return StepTables{TableOrEmpty(kv::var::kResistances), TableOrEmpty(kv::var::kEsRes),
                    TableOrEmpty(kv::var::kEsGoal), TableOrEmpty(kv::var::kEsStep)};
}

std::string KV_ESMAP(std::string_view procedure, double line) {
  return MapCallLevel(CurrentStepTables(), procedure, line, Pieces::kAsStored);
}

}  // namespace errors
