/*
 * Keeps a list of idle entries, each pairing a server number with an address, and runs it.
 * KV_ADDRES appends an entry under the active server. KV_DOEVENTS runs each entry once with that
 * entry's server made active. KV_SLEEPT calls KV_DOEVENTS again and again until a wait has passed,
 * reading the wait in seconds with LeadingNumber.
 */
#include "framework/circuits/idle.h"

#include <chrono>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"

namespace kv {

rt::Value KV_ADDRES(const rt::Value& address) {
  AppendRow(var::kIdle, {StateVar(var::kActiveServer), address});
  return rt::Value();
}

rt::Value KV_DOEVENTS() {
  const rt::Value& idle = StateVar(var::kIdle);
  if (idle.Len() == 0) return rt::Value();
  const rt::Value callers_server = StateVar(var::kActiveServer);
  for (size_t entry = 1; entry <= idle.Len(); ++entry) {
    if (ActiveServerRow().At(server_row::kShutdown).logical()) continue;
    // Copied: the code run may append entries and move the list's rows.
    const rt::Value row = idle.At(entry);
    const rt::Value address = row.At(idle_row::kAddress);
    StateVar(var::kActiveServer) = row.At(idle_row::kServer);
    KV_CALLR(address);
  }
  // The caller's server is put back after the loop, because each entry's run leaves its own server
  // active.
  StateVar(var::kActiveServer) = callers_server;
  return rt::Value();
}

rt::Value KV_SLEEPT(const rt::Value& seconds) {
  const double wait = LeadingNumber(seconds.text());
  // A text with no leading number reads 0, so it returns here without running the list, like any
  // wait of 0 or less.
  if (!(wait > 0)) return rt::Value();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::chrono::duration<double> limit(wait);
  while (Clock::now() - start < limit) KV_DOEVENTS();
  return rt::Value();
}

double LeadingNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  double sign = 1;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) sign = text[at++] == '-' ? -1 : 1;
  double number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    number = number * 10 + (text[at] - '0');
  }
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    // The scale shrinks tenfold per digit. For example, "2.25" gives 2 + 2*0.1 + 5*0.01 = 2.25.
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10) {
      number += (text[at] - '0') * scale;
    }
  }
  return sign * number;
}

}  // namespace kv
