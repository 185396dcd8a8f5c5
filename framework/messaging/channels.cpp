/*
 * Implements the channel verbs on shared state: the active server's row holds its input channel
 * name, and the channel table holds rows with the atom, shell and subshell names of each channel.
 * KV_OPCH and StoreReceivedData find a channel in the same way, by prefix among the active
 * server's own rows. Opening selects the channel's three names and loads the subshell. Storing
 * instead looks up the ids of those names and appends one data-block electron to KV_VARS.
 */
#include "framework/messaging/channels.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/store/electron_domain.h"
#include "framework/store/selection.h"
#include "framework/store/subshell_loading.h"
#include "framework/store/subshell_lookup.h"

namespace kv {
namespace {

// The channel's subshell is found among every server's rows, each name by
// upper-cased prefix.
constexpr SubshellRule kChannelSubshell{kAnyServer, kPrefixUpper, kPrefixUpper, kPrefixUpper,
                                        NotFound::kEmpty};

}  // namespace

rt::Value KV_SICH(const rt::Value& name) {
  SetServerCell(server_row::kInputChannel, name);
  return rt::Value();
}

rt::Value KV_OPCH(const rt::Value& name) {
  const rt::Value channels = StateVar(var::kChannels);
  // Passing the active server as the owner limits the search to that server's channel rows; 0
  // means no match, and rows count from 1.
  const size_t found = FindNamed(channels, channel_row::kName, name, kPrefixUpper, Pick::kFirst,
                                 &StateVar(var::kActiveServer));
  if (found == 0) return false;
  const rt::Value channel = channels.At(found);
  KV_SELECT(1, channel.At(channel_row::kAtomName));
  KV_SELECT(2, channel.At(channel_row::kShellName));
  KV_SELECT(3, channel.At(channel_row::kSubshellName));
  // The three selections must come first, since the load works on the selected names.
  KV_LOADSUBSHELL();
  return true;
}

rt::Value KV_CLOSECH() { return KV_UPLOADSUBSHELL(); }

rt::Value KV_CLEARCH() { return KV_DAAE(); }

void StoreReceivedData(const rt::Value& data) {
  // Read once, so the electron's owner is the same server the channel search was limited to.
  const rt::Value owner = StateVar(var::kActiveServer);
  const rt::Value input = ActiveServerRow().At(server_row::kInputChannel);
  const rt::Value channels = StateVar(var::kChannels);
  const size_t channel =
      FindNamed(channels, channel_row::kName, input, kPrefixUpper, Pick::kFirst, &owner);
  if (channel == 0) return;
  const rt::Value row = channels.At(channel);
  const SubshellIds ids =
      LookUpSubshell(row.At(channel_row::kAtomName), row.At(channel_row::kShellName),
                     row.At(channel_row::kSubshellName), kChannelSubshell);
  // Reached only when a channel matched, so a store that finds no channel leaves the electron
  // counter as it was.
  const rt::Value id = NextId(server_row::kElectronCounter);
  // Field order is owner, atom, shell and subshell ids, the new counter value, the type, its name
  // and the data.
  AppendRow(var::kVars, {owner, ids.atom, ids.shell, ids.subshell, id, electron_row::kTypeDataBlock,
                         "DATA_BLOCK", data});
}

}  // namespace kv
