/*
 * Channel procedures over the active server. KV_SICH writes a name into its input-channel cell and
 * marks KV_SERVERS changed. KV_OPCH takes the server's first KV_CHANNELS row whose name matches
 * under kPrefixUpper, selects its atom, shell and subshell names as selections 1 to 3, and loads
 * the subshell; it answers false when no row matches. KV_CLOSECH and KV_CLEARCH forward to
 * KV_UPLOADSUBSHELL and KV_DAAE.
 */
#include "framework/channels.h"

#include <cstddef>

#include "framework/electron_domain.h"
#include "framework/layout.h"
#include "framework/name_match.h"
#include "framework/selection.h"
#include "framework/state.h"
#include "framework/subshell_loading.h"
#include "framework/table_watch.h"

namespace kv {

rt::Value KV_SICH(const rt::Value& name) {
  ActiveServerRow().Set(server_row::kInputChannel, name);
  NoteChanged(var::kServers);
  return rt::Value();
}

rt::Value KV_OPCH(const rt::Value& name) {
  const rt::Value channels = StateVar(var::kChannels);
  const size_t found = FindNamed(channels, channel_row::kName, name, kPrefixUpper, Pick::kFirst,
                                 &StateVar(var::kActiveServer));
  if (found == 0) return false;
  const rt::Value channel = channels.At(found);
  KV_SELECT(1, channel.At(channel_row::kAtomName));
  KV_SELECT(2, channel.At(channel_row::kShellName));
  KV_SELECT(3, channel.At(channel_row::kSubshellName));
  KV_LOADSUBSHELL();
  return true;
}

rt::Value KV_CLOSECH() { return KV_UPLOADSUBSHELL(); }

rt::Value KV_CLEARCH() { return KV_DAAE(); }

}  // namespace kv
