// KV_OOP2 of a method whose call text runs an empty procedure, on an object
// whose class has a parent that declares the method, in a store of 10,000
// electrons, 1,000 resistances and 100 such objects, against KV_CALLR of the
// method's address; and the method of the 100 objects in turn against the
// method of one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/framework_start.h"
#include "bench/ratio_main.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_walk.h"
#include "framework/verbs/circuit_verbs.h"
#include "framework/verbs/matter_verbs.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace {

constexpr int kElectrons = 10000;
constexpr int kResistances = 1000;
constexpr int kElectronsPerSubshell = 20;
constexpr int kResistancesPerBranch = 10;
constexpr const char* kMethodAddress = "Circuits\\MOMC\\B\\M";
constexpr int kObjects = 100;

// Subshell `n` of atom DATA and shell L, with its electrons (the class's
// attributes in the first two).
void Subshell(int n, int electrons) {
  kv::KV_NEWSUBSHELL("S" + std::to_string(n));
  for (int e = 0; e < electrons; ++e) {
    const rt::Value args[] = {"V" + std::to_string(e), 1, 0};
    kv::KV_NEWVAR(rt::Args(args, 3));
  }
}

// A branch of the circuit created last, with `names` registered for EMPTY().
void Branch(const std::string& circuit, const std::string& branch,
            const std::vector<std::string>& names) {
  kv::KV_NEWBRANCH(branch);
  for (const std::string& name : names) {
    kv::KV_NRESIS(name);
    kv::KV_NEWR("EMPTY()", "Circuits\\" + circuit + "\\" + branch + "\\" + name);
  }
}

void Store() {
  orb::bench::StartFrameworkWithOneServer();
  rt::Assign("KV_FLAG", 1);
  rt::Assign("KV_FLAG2", 1);
  rt::Assign("KV_FLAG3", 2);
  kv::KV_NEWATOM("DATA");
  kv::KV_NEWSHELL("L");
  int electrons = 0;
  for (int n = 1; electrons < kElectrons; ++n) {
    Subshell(n, kElectronsPerSubshell);
    electrons += kElectronsPerSubshell;
  }
  // The parent's methods and the child's, then branches up to 1,000
  // resistances in all.
  kv::KV_NEWCIRCUIT("MOMC");
  Branch("MOMC", "B", {"INIT", "CLOSE", "M"});
  kv::KV_NEWCIRCUIT("KIDC");
  Branch("KIDC", "B", {"CONNECT", "SEND"});
  int resistances = 5;
  for (int c = 1; resistances < kResistances; ++c) {
    const std::string circuit = "C" + std::to_string(c);
    kv::KV_NEWCIRCUIT(circuit);
    std::vector<std::string> names;
    for (int r = 0; r < kResistancesPerBranch && resistances + r < kResistances; ++r) {
      names.push_back("R" + std::to_string(r));
    }
    Branch(circuit, "B", names);
    resistances += static_cast<int>(names.size());
  }
  kv::KV_NCLASS("MOM", rt::Value(), "DATA:L:S1", "MOMC\\B");
  kv::KV_NCLASS("KID", "MOM", "DATA:L:S2", "KIDC\\B");
  kv::KV_NOBJECT("OBJ", "KID");
  for (int n = 2; n <= kObjects; ++n) kv::KV_NOBJECT("OBJ" + std::to_string(n), "KID");
}

void BM_Oop2(benchmark::State& state) {
  Store();
  const rt::Value text("OBJ.M()");
  for (auto _ : state) {
    rt::Value result = kv::KV_OOP2(text);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Oop2);

void BM_Oop2Objects(benchmark::State& state) {
  Store();
  std::vector<rt::Value> texts = {rt::Value("OBJ.M()")};
  for (int n = 2; n <= kObjects; ++n) texts.emplace_back("OBJ" + std::to_string(n) + ".M()");
  size_t next = 0;
  for (auto _ : state) {
    rt::Value result = kv::KV_OOP2(texts[next]);
    benchmark::DoNotOptimize(result);
    if (++next == texts.size()) next = 0;
  }
}
BENCHMARK(BM_Oop2Objects);

void BM_Callr(benchmark::State& state) {
  Store();
  const rt::Value address(kMethodAddress);
  for (auto _ : state) {
    rt::Value result = kv::KV_CALLR(address);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_Callr);

}  // namespace

ORB_BENCH_RATIO("oop2-vs-callr", "BM_Oop2", "BM_Callr");
ORB_BENCH_RATIO("oop2-100-vs-1", "BM_Oop2Objects", "BM_Oop2");
