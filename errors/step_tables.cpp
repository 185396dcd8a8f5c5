// The step map's tables as public variables: filled by the three appending
// functions, read by KV_ESMAP.
#include "errors/step_map.h"

#include "runtime/variables.h"

namespace errors {

namespace {

constexpr char kResistances[] = "KV_RESISTANCES";
constexpr char kEsres[] = "KV_ESRES";
constexpr char kEsgoal[] = "KV_ESGOAL";
constexpr char kEsstep[] = "KV_ESSTEP";

double AppendRow(const char* table, std::vector<rt::Value> cells) {
  rt::Value& rows = rt::Variable(table);
  rows.Append(rt::Value::ArrayOf(std::move(cells)));
  return static_cast<double>(rows.Len());
}

// Read inside the error handler, which may run before KV_ON made the
// tables: a missing one reads as empty instead of raising there.
rt::Value TableOrEmpty(const char* name) {
  const rt::Value* table = rt::FindVariable(name);
  return table != nullptr ? *table : rt::Value::NewArray();
}

}  // namespace

double KV_ESARES(const rt::Value& address, const rt::Value& base_line) {
  return AppendRow(kEsres, {address, base_line});
}

double KV_ESAGOAL(const rt::Value& address, const rt::Value& goal) {
  return AppendRow(kEsgoal, {address, goal});
}

double KV_ESASTEP(const rt::Value& address, const rt::Value& step, const rt::Value& first_line,
                  const rt::Value& last_line) {
  return AppendRow(kEsstep, {address, step, first_line, last_line});
}

StepTables CurrentStepTables() {
  return StepTables{TableOrEmpty(kResistances), TableOrEmpty(kEsres), TableOrEmpty(kEsgoal),
                    TableOrEmpty(kEsstep)};
}

std::string KV_ESMAP(std::string_view procedure, double line) {
  return MapCallLevel(CurrentStepTables(), procedure, line, Pieces::kAsStored);
}

}  // namespace errors
