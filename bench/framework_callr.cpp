// KV_CALLR of the address registered last, whose call text runs an empty
// procedure, with 10 and with 10,000 registrations spread over 4 servers,
// against evaluating the cached call text directly.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/framework_start.h"
#include "bench/ratio_main.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace {

constexpr const char* kCallText = "EMPTY()";
constexpr const char* kLastAddress = "Circuits\\Last\\Main\\Main";
constexpr int kServers = 4;

// A fresh framework with `registrations` rows, the last one for the active
// server under kLastAddress.
void Registry(int registrations) {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::RegisterProcedure("EMPTY", orb::bench::Empty);
  rt::ClearVariables();
  kv::KV_ON();
  for (int server = 1; server <= kServers; ++server) kv::KV_NEWSERVER("S", "Slave", "000");
  for (int row = 1; row < registrations; ++row) {
    rt::Assign("KV_AS", 1 + row % kServers);
    kv::KV_NEWR(kCallText, "Circuits\\C" + std::to_string(row) + "\\Main\\Main");
  }
  rt::Assign("KV_AS", kServers);
  kv::KV_NEWR(kCallText, kLastAddress);
}

void BM_Callr(benchmark::State& state) {
  Registry(static_cast<int>(state.range(0)));
  const rt::Value address(kLastAddress);
  for (auto _ : state) {
    rt::Value result = kv::KV_CALLR(address);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Callr)->Arg(10)->Arg(10000);

void BM_EvalCached(benchmark::State& state) {
  Registry(10);
  for (auto _ : state) {
    rt::Value result = rt::Evaluate(kCallText);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_EvalCached);

}  // namespace

ORB_BENCH_RATIO("callr-10000-vs-10", "BM_Callr/10000", "BM_Callr/10");
ORB_BENCH_RATIO("callr-vs-eval", "BM_Callr/10000", "BM_EvalCached");
