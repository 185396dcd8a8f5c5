#include "framework/work_area.h"

#include <cstdint>

#include "dbf/engine.h"
#include "framework/layout.h"
#include "framework/state.h"
#include "runtime/compare.h"

namespace kv {

void RestoreUserWorkArea() {
  if (!Sysmem(sysmem::kInsidePoll).logical()) return;
  const rt::Value& alias = Sysmem(sysmem::kSavedAlias);
  if (rt::IsEmpty(alias)) return;
  dbf::Engine& engine = dbf::DefaultEngine();
  // An alias that is no longer open selects nothing, and then no record of
  // another table may be moved.
  if (!engine.SelectAlias(alias.text())) return;
  const double record = Sysmem(sysmem::kSavedRecord).number();
  constexpr double kPastAnyTable = 4294967296.0;  // record numbers are 32-bit
  engine.GoTo(record >= 1 && record < kPastAnyTable ? static_cast<int64_t>(record) : 0);
}

}  // namespace kv
