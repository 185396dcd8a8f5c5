/*
 * Returns the active server's row and remembers the array and row it was read from, so later calls
 * can tell whether they changed.
 */
#include "framework/core/active_row_cache.h"

#include "framework/core/state.h"

namespace kv {

const rt::Value& ActiveRowCache::Find(const CallState& state) {
  const rt::Value& servers = *state.servers;
  const rt::Value& active = *state.active_server;
  const rt::Value::ArrayData* rows = servers.ElementsIfArray();
  const size_t index = active.is_number() ? rt::ToIndex(active.number()) : 0;
  // Index 0 underflows when 1 is subtracted and so also takes this branch, as a missing array or
  // an index past the last row does.
  if (rows == nullptr || index - 1 >= rows->size()) {
    // The errors, whose handlers may change anything: nothing is kept.
    found_.Forget();
    return ServerRowOf(servers, active);
  }
  if (!watch_.Holds(servers)) watch_.Seen(servers);
  const rt::Value& row = (*rows)[index - 1];
  watch_.Watch(row);
  row_ = &row;
  number_ = active.number();
  found_.Mark();
  return row;
}

}  // namespace kv
