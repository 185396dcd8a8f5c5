// The code registry KV_RESISTANCES and calls by address.
//
// Each CODE_ROW maps a resistance address, for the server that was active
// when it was registered, to a call text. Only the active server's rows are
// found, and the first registration under an address wins; later ones under
// the same address are never found.
#ifndef ORBENTA_FRAMEWORK_CORE_REGISTRY_H_
#define ORBENTA_FRAMEWORK_CORE_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/expression.h"
#include "runtime/value.h"

namespace kv {

// Appends the row {KV_AS, call text, address}, both texts unchanged and
// unchecked; with the trace on, shows it. Returns empty.
rt::Value KV_NEWR(const rt::Value& call_text, const rt::Value& address);

// The call text registered under `address` for the active server, the
// address compared upper-cased (blanks and an argument list count); empty
// when there is none. Inside a message poll it first restores the user's
// work area.
rt::Value KV_GRFUNC(const rt::Value& address);

// Runs the code registered under `address` for the active server and
// returns what the evaluated call text yields; empty when nothing is
// registered. The address may end in an argument list: from its first "("
// on, the rest of the address is put, trimmed, in place of the last two
// characters ("()") of the call text. Addresses are compared trimmed and
// upper-cased. The called procedure runs inside this call. Inside a message
// poll it first restores the user's work area. A call text that cannot be
// evaluated raises its error at the evaluation; an address that is not a
// text raises the argument error.
rt::Value KV_CALLR(const rt::Value& address);

// KV_CALLR of a text, for callers that build addresses in a buffer of their
// own. The text need not outlive the call.
rt::Value CallAddress(std::string_view address);

// What the registry lookup of KV_CALLR found for an address, for callers
// that run the same address again and again.
struct ResolvedCall {
  std::string address;  // as given, argument list included
  rt::Value server;     // KV_AS at the lookup
  size_t row = 0;       // the registry row found; 0 for none
  // With `expression`, the row's call text; without, the text to evaluate
  // (the call text with the argument list in place of its "()").
  std::string call_text;
  std::shared_ptr<rt::Expression> expression;
  uint64_t watched = 0;  // the registry's state it was found in
};

// KV_CALLR(address), leaving in `call` what its lookup found. `watched` is
// 0 when the lookup raised an error (and would raise it again): such a call
// is never run again as it was found. REQUIRES: `*call` is left as it is
// until the call returns.
rt::Value CallAndResolve(std::string_view address, ResolvedCall* call);

// KV_CALLR(call.address) for a call that CallAndResolve filled, when its
// caller knows that the active server and the registry are as they were
// then: runs what it found without looking again. REQUIRES: `call` is left
// as it is until the call returns (the code it runs may make calls of its
// own).
rt::Value CallAsFound(const ResolvedCall& call);

// KV_CALLR(address) for a caller that calls many addresses again and again,
// each with a slot of its own: runs what `*slot` holds while it is a call of
// `address` and the active server and the registry are as they were when
// it was found; else looks the
// address up and leaves in `*slot` what it found (null after a lookup that
// raised an error). The call run is held until it returns, so the code run
// may change the slot. REQUIRES: `slot` stays where it is until the call
// returns.
rt::Value CallInSlot(std::string_view address, std::shared_ptr<const ResolvedCall>* slot);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_REGISTRY_H_
