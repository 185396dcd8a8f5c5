// The active server's row for method calls, which read it twice each. Kept
// while nothing watched has changed anywhere, the variables are the same and
// KV_AS holds the same number: the server table and the row found are
// watched (framework/core/table_watch.h), so that adding, removing or
// replacing a row, or replacing the table, moves rt::WatchedChanges() on.
// Only the row's place is kept; its cells are read afresh each time.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_ACTIVE_ROW_CACHE_H_
#define ORBENTA_FRAMEWORK_CORE_ACTIVE_ROW_CACHE_H_

#include "framework/core/call_state.h"
#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "runtime/value.h"

namespace kv {

class ActiveRowCache {
 public:
  // state.ActiveServerRow(), which raises the same errors; `state` is
  // CurrentCallState().
  [[gnu::always_inline]] const rt::Value& Row(const CallState& state) {
    const rt::Value& active = *state.active_server;
    if (found_.StillSo() && active.is_number() && active.number() == number_) {
      return *row_;
    }
    return Find(state);
  }

 private:
  const rt::Value& Find(const CallState& state);

  TableWatch watch_{var::kServers, /*cells=*/0};
  const rt::Value* row_ = nullptr;
  double number_ = 0;
  FoundUnchanged found_;
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_ACTIVE_ROW_CACHE_H_
