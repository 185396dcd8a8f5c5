/*
 * Keeps the user's work area around the message poll. The guard notes the selected area, alias and
 * record when it is built. MarkRunning copies them into the KV_SYSMEM cells, and the destructor
 * puts back both the cells and the selection. During the poll, RestoreUserWorkAreaInPoll reads the
 * cells back to select the alias again. InsidePollCell finds cell 42 again only after a watched
 * change.
 */
#include "framework/core/work_area.h"

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "runtime/compare.h"

namespace kv {

namespace internal {

void RestoreUserWorkAreaInPoll() {
  if (!Sysmem(sysmem::kInsidePoll).logical()) return;
  const rt::Value& alias = Sysmem(sysmem::kSavedAlias);
  if (rt::IsEmpty(alias)) return;
  dbf::Engine& engine = dbf::DefaultEngine();
  // An alias that is no longer open selects nothing, and then no record of
  // another table may be moved.
  if (!engine.SelectAlias(alias.text())) return;
  // The saved cell passes through RecordNumberOf. For example, 2.7 goes to record 2, and 0 or NaN
  // goes to 0.
  engine.GoTo(RecordNumberOf(Sysmem(sysmem::kSavedRecord)));
}

InsidePollCell inside_poll_cell;

const rt::Value* InsidePollCell::FindAgain(const rt::Value& sysmem) {
  const rt::Value::ArrayData* cells = sysmem.ElementsIfArray();
  if (cells == nullptr || cells->size() < sysmem::kInsidePoll) {
    found_.Forget();
    return nullptr;
  }
  // Cells 0 with rows true: only replacing, resizing or appending moves the count, not writes to
  // single cells.
  sysmem.Watch(&changes_, /*cells=*/0, /*rows=*/true);
  // Assigning over the marked array would move the watch count on again.
  if (!array_.SameReference(sysmem)) array_ = sysmem;
  // kInsidePoll counts from 1, so its element is one before it.
  cell_ = &(*cells)[sysmem::kInsidePoll - 1];
  found_.Mark();
  return cell_;
}

}  // namespace internal

int64_t RecordNumberOf(const rt::Value& number) {
  const double value = number.number();
  constexpr double kPastAnyTable = 4294967296.0;
  // The negated test also catches NaN, which fails every comparison. For example, 4294967296.5
  // gives 4294967296.
  if (!(value >= 1)) return 0;
  return value < kPastAnyTable ? static_cast<int64_t>(value) : static_cast<int64_t>(kPastAnyTable);
}

UserWorkAreaDuringPoll::UserWorkAreaDuringPoll() {
  dbf::Engine& engine = dbf::DefaultEngine();
  area_ = engine.selected();
  alias_ = engine.Alias();
  record_ = engine.RecordNumber();
}

void UserWorkAreaDuringPoll::MarkRunning() {
  const rt::Value& inside = Sysmem(sysmem::kInsidePoll);
  // When cell 42 is already true, set by the run loop or an outer guard, the cells are left alone
  // and this guard restores nothing.
  if (marked_here_ || (inside.is_logical() && inside.logical())) return;
  marked_here_ = true;
  saved_inside_ = inside;
  saved_alias_ = Sysmem(sysmem::kSavedAlias);
  saved_record_ = Sysmem(sysmem::kSavedRecord);
  Sysmem(sysmem::kInsidePoll) = true;
  Sysmem(sysmem::kSavedAlias) = alias_;
  Sysmem(sysmem::kSavedRecord) = record_;
}

UserWorkAreaDuringPoll::~UserWorkAreaDuringPoll() {
  if (marked_here_) {
    Sysmem(sysmem::kInsidePoll) = saved_inside_;
    Sysmem(sysmem::kSavedAlias) = saved_alias_;
    Sysmem(sysmem::kSavedRecord) = saved_record_;
  }
  dbf::Engine& engine = dbf::DefaultEngine();
  // An empty alias means the area held no table: the area number is selected again and no record
  // is moved.
  if (alias_.empty()) {
    engine.Select(area_);
  } else if (engine.SelectAlias(alias_)) {
    engine.GoTo(record_);
  }
}

}  // namespace kv
