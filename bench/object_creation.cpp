// KV_NOBJECT of unnamed objects of one class whose INIT method runs an empty
// procedure: the time per object while a server's object table grows to
// 100,000 rows, against the time per object while it grows to 10,000. Each
// object's INIT looks the new object up by name among all before it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/framework_start.h"
#include "bench/ratio_main.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/objects/classes.h"
#include "framework/verbs/circuit_verbs.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace {

// A fresh framework with one server and the class K, whose INIT runs EMPTY().
void ClassWithInit() {
  orb::bench::StartFrameworkWithOneServer();
  rt::Assign("KV_FLAG", 1);
  rt::Assign("KV_FLAG2", 1);
  rt::Assign("KV_FLAG3", 2);
  kv::KV_NEWCIRCUIT("KC");
  kv::KV_NEWBRANCH("B");
  kv::KV_NRESIS("INIT");
  kv::KV_NEWR("EMPTY()", "Circuits\\KC\\B\\INIT");
  kv::KV_NCLASS("K", rt::Value(), "", "KC\\B");
}

// Each iteration makes state.range(0) objects from none; its time is the
// time per object.
void BM_NewObjects(benchmark::State& state) {
  const auto objects = state.range(0);
  const rt::Value class_name("K");
  for (auto _ : state) {
    ClassWithInit();
    const auto start = std::chrono::steady_clock::now();
    for (int64_t n = 0; n < objects; ++n) {
      rt::Value reference = kv::KV_NOBJECT(rt::Value(), class_name);
      benchmark::DoNotOptimize(reference);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count() / static_cast<double>(objects));
  }
  rt::ClearVariables();
}
BENCHMARK(BM_NewObjects)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(1)->Repetitions(7);

}  // namespace

ORB_BENCH_RATIO("objects-100k-vs-10k", "BM_NewObjects/100000", "BM_NewObjects/10000");
