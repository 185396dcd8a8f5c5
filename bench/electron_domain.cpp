// KV_DAAE of a domain of 10,000 electrons spread over a store of 100,000,
// against the floor of any pass over the store: a plain loop that copies
// the 100,000 row values (shared, not deep) into a new list.
#include "framework/store/electron_domain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/ratio_main.h"
#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "runtime/error.h"
#include "runtime/variables.h"

namespace {

constexpr int kStoreRows = 100000;
constexpr int kDomainEntries = 10000;

// A fresh framework and the rows of a store of kStoreRows electrons.
std::vector<rt::Value> Store() {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::ClearVariables();
  kv::KV_ON();
  kv::KV_NEWSERVER("S", "Slave", "000");
  std::vector<rt::Value> rows;
  rows.reserve(kStoreRows);
  for (int row = 1; row <= kStoreRows; ++row) {
    rows.push_back(rt::Value::ArrayOf({1, 1, 1, 1 + row % 10, row, 1, "E", row}));
  }
  return rows;
}

// Every tenth row, in a random order.
std::vector<rt::Value> Domain() {
  std::vector<double> rows;
  for (int row = 1; row <= kStoreRows; row += kStoreRows / kDomainEntries) rows.push_back(row);
  std::shuffle(rows.begin(), rows.end(), std::mt19937(20261216));
  return std::vector<rt::Value>(rows.begin(), rows.end());
}

void BM_Daae(benchmark::State& state) {
  const std::vector<rt::Value> rows = Store();
  const std::vector<rt::Value> entries = Domain();
  for (auto _ : state) {
    state.PauseTiming();
    kv::StateVar(kv::var::kVars) = rt::Value::ArrayOf(rows);
    kv::Sysmem(kv::sysmem::kElectronDomain) = rt::Value::ArrayOf(entries);
    state.ResumeTiming();
    kv::KV_DAAE();
  }
  if (kv::StateVar(kv::var::kVars).Len() != kStoreRows - kDomainEntries) {
    state.SkipWithError("KV_DAAE removed the wrong number of rows");
  }
}
BENCHMARK(BM_Daae)->Unit(benchmark::kMicrosecond);

void BM_CopyRowValues(benchmark::State& state) {
  const rt::Value rows = rt::Value::ArrayOf(Store());
  rt::Value copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = rt::Value();
    state.ResumeTiming();
    copy = rt::Value::NewArray();
    for (size_t row = 1; row <= rows.Len(); ++row) copy.Append(rows.At(row));
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyRowValues)->Unit(benchmark::kMicrosecond);

}  // namespace

ORB_BENCH_RATIO("daae-10000-vs-copy", "BM_Daae", "BM_CopyRowValues");
