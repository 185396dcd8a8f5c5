/*
 * Keeps the server level and the shared folder in their KV_SYSMEM cells. Setting the level reads a
 * whole number from the start of a text; level 3 is stored as level 2 with the level-3 flag set,
 * and then the level-3 start seam is run.
 */
#include "framework/messaging/server_level.h"

#include <string_view>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/messaging/messaging_seams.h"
#include "runtime/error.h"

namespace kv {
namespace {

constexpr double kLevelThree = 3;

// Example: "  12ab" skips the two blanks, reads 1 then 12, and stops at 'a', giving 12. A sign
// stops it at once, so " -3" gives 0.
double LeadingDigits(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  double number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    number = number * 10 + (text[at] - '0');
  }
  return number;
}

}  // namespace

rt::Value KV_SVSL(const rt::Value& level) {
  rt::Value text = level;
  // If the argument error's hook answers with a text, that text is read as the level. Any other
  // answer leaves cell 28 unchanged.
  if (!text.is_text()) {
    text = rt::RaiseArgumentError("server level: a text expected", {level});
    if (!text.is_text()) return rt::Value();
  }
  const double value = LeadingDigits(text.text());
  // Any level but 3 is stored as read, so "0" stores 0 and "abc" also stores 0.
  if (value != kLevelThree) {
    Sysmem(sysmem::kServerLevel) = value;
    return rt::Value();
  }
  // Both cells are set before the start seam runs, so the seam already sees level 2 with the flag
  // on. An unset seam is skipped.
  Sysmem(sysmem::kServerLevel) = kServerLevelTwo;
  Sysmem(sysmem::kLevel3On) = true;
  if (const MessagingStep start = Seams().level_three_start) start();
  return rt::Value();
}

rt::Value KV_GVSL() { return Sysmem(sysmem::kServerLevel); }

rt::Value KV_SVSP(const rt::Value& folder) {
  Sysmem(sysmem::kSharedFolder) = folder;
  return rt::Value();
}

rt::Value KV_GVSP() { return Sysmem(sysmem::kSharedFolder); }

}  // namespace kv
