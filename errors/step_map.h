// The error step map: which goal, step and resistance of the visual program
// a call level belongs to.
//
// Three public tables, created empty by KV_ON and filled at start-up by the
// generated program, read together with the framework's KV_RESISTANCES
// (cells in framework/core/layout.h).
#ifndef ORBENTA_ERRORS_STEP_MAP_H_
#define ORBENTA_ERRORS_STEP_MAP_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace errors {

// Cells of a KV_ESRES row, ESRES_ROW.
inline constexpr std::size_t kEsresAddress = 1;
inline constexpr std::size_t kEsresBaseLine = 2;  // source line the step lines count from

// Cells of a KV_ESGOAL row, ESGOAL_ROW.
inline constexpr std::size_t kEsgoalAddress = 1;
inline constexpr std::size_t kEsgoalGoal = 2;

// Cells of a KV_ESSTEP row, ESSTEP_ROW; lines relative to the base line.
inline constexpr std::size_t kEsstepAddress = 1;
inline constexpr std::size_t kEsstepStep = 2;
inline constexpr std::size_t kEsstepFirstLine = 3;
inline constexpr std::size_t kEsstepLastLine = 4;

// Append one row with the values as passed (nothing is checked) and return
// the table's row count after the append.
double KV_ESARES(const rt::Value& address, const rt::Value& base_line);
double KV_ESAGOAL(const rt::Value& address, const rt::Value& goal);
double KV_ESASTEP(const rt::Value& address, const rt::Value& step, const rt::Value& first_line,
                  const rt::Value& last_line);

// The text of the call level `procedure` (a name without "()") at source
// `line`: "Called From: " with the goal, step, resistance and line of the
// first registered call text "<procedure>()", ending in CR LF when the
// address has a base line; "" when nothing maps. A table that does not
// exist yet counts as empty.
std::string KV_ESMAP(std::string_view procedure, double line);

// The tables one mapping reads, each an array of rows.
struct StepTables {
  rt::Value resistances;  // KV_RESISTANCES
  rt::Value esres;        // KV_ESRES
  rt::Value esgoal;       // KV_ESGOAL
  rt::Value esstep;       // KV_ESSTEP
};

// How the stored texts (goal, step, address, call text) enter the result.
enum class Pieces {
  kAsStored,     // for the stop box
  kHtmlEscaped,  // for the log, so a stored text cannot add markup
};

// KV_ESMAP over given tables.
std::string MapCallLevel(const StepTables& tables, std::string_view procedure, double line,
                         Pieces pieces);

// The tables as the public variables hold them now; a missing one is an
// empty array.
StepTables CurrentStepTables();

}  // namespace errors

#endif  // ORBENTA_ERRORS_STEP_MAP_H_
