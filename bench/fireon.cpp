// One pass of the run loop KV_FIREON over 1,000 resistances whose call
// texts run an empty procedure (no companion, an empty idle list), against
// KV_CALLR of the same 1,000 addresses in table order, and the same 1,000
// resistances laid out as 10 circuits of 10 branches of 10 against one
// circuit of one branch. The last resistance shuts the server down, which
// ends the pass; each repetition lets the server run again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/framework_start.h"
#include "bench/ratio_main.h"
#include "framework/circuits/run_loop.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/procedures.h"
#include "framework/verbs/circuit_verbs.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace {

// A fresh framework whose one server has `circuits` x `branches` x
// `resistances` resistances, every switch on; their addresses in table order.
std::vector<rt::Value> Program(int circuits, int branches, int resistances) {
  kv::RegisterFrameworkProcedures();
  orb::bench::StartFrameworkWithOneServer();
  std::vector<rt::Value> addresses;
  for (int c = 1; c <= circuits; ++c) {
    rt::Assign(kv::var::kFlag3.text(), kv::flag_mode::kCodeSection);
    const std::string circuit = "C" + std::to_string(c);
    kv::KV_NEWCIRCUIT(circuit);
    kv::KV_MSWITCH("ON");
    for (int b = 1; b <= branches; ++b) {
      const std::string branch = "B" + std::to_string(b);
      kv::KV_NEWBRANCH(branch);
      kv::KV_BSWITCH("ON");
      for (int r = 1; r <= resistances; ++r) {
        const std::string resistance = "R" + std::to_string(r);
        kv::KV_NRESIS(resistance);
        addresses.emplace_back("Circuits\\" + circuit + "\\" + branch + "\\" + resistance);
      }
    }
  }
  for (size_t n = 0; n < addresses.size(); ++n) {
    kv::KV_NEWR(n + 1 == addresses.size() ? "KV_SHUTDOWN()" : "EMPTY()", addresses[n]);
  }
  return addresses;
}

void Fireon(benchmark::State& state, int circuits, int branches, int resistances) {
  Program(circuits, branches, resistances);
  for (auto _ : state) {
    kv::ActiveServerRow().Set(kv::server_row::kShutdown, false);
    rt::Value result = kv::KV_FIREON();
    benchmark::DoNotOptimize(result);
  }
}

void BM_FireonFlat(benchmark::State& state) { Fireon(state, 1, 1, 1000); }
BENCHMARK(BM_FireonFlat);

void BM_FireonSpread(benchmark::State& state) { Fireon(state, 10, 10, 10); }
BENCHMARK(BM_FireonSpread);

void BM_CallrInTableOrder(benchmark::State& state) {
  const std::vector<rt::Value> addresses = Program(1, 1, 1000);
  for (auto _ : state) {
    for (const rt::Value& address : addresses) {
      rt::Value result = kv::KV_CALLR(address);
      benchmark::DoNotOptimize(result);
    }
  }
}
BENCHMARK(BM_CallrInTableOrder);

}  // namespace

ORB_BENCH_RATIO("fireon-vs-callr", "BM_FireonFlat", "BM_CallrInTableOrder");
ORB_BENCH_RATIO("fireon-spread-vs-flat", "BM_FireonSpread", "BM_FireonFlat");
