// The twelve identifier-counter getters. Each returns one counter cell of
// the active server's row: the last id handed out for that kind of entity,
// which is also the number of ids handed out so far (deleted rows still
// count). With no active server (KV_AS 0) each raises the bound error.
#ifndef ORBENTA_FRAMEWORK_CORE_COUNTERS_H_
#define ORBENTA_FRAMEWORK_CORE_COUNTERS_H_

#include "runtime/value.h"

namespace kv {

rt::Value KV_AC();      // atoms
rt::Value KV_SC();      // shells
rt::Value KV_SSC();     // subshells
rt::Value KV_EC();      // electrons
rt::Value KV_VC();      // vessels
rt::Value KV_RC();      // reactions
rt::Value KV_CC();      // circuits
rt::Value KV_BC();      // branches
rt::Value KV_RESC();    // resistances
rt::Value KV_VETOSC();  // vetos
rt::Value KV_CHC();     // channels
rt::Value KV_CONC();    // connections

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_COUNTERS_H_
