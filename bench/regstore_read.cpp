// Reading a registry store whose one key holds 100,000 values against ten
// stores of 10,000, all held until the iteration ends: the same values and
// the same memory per iteration, so a ratio above 1 is what each value costs
// more in the larger key. The same for subkeys, written in reverse order,
// as no store of ours writes them but any editor may. (Reading one small store ten times over would
// reuse the memory of the one before, and weigh the allocator's page
// faults, not the store.)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "platform/posix/reg_file_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

// A store with `count` values, or subkeys, under one key, in a folder
// removed when the program ends.
std::string StoreWith(int count, bool subkeys) {
  static const platform::testing::ScratchFolder folder;
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Many]\n";
  for (int i = count; i > 0; --i) {
    text += subkeys ? "[HKEY_CURRENT_USER\\Software\\Many\\k" + std::to_string(i) + "]\n"
                    : "\"v" + std::to_string(i) + "\"=\"x\"\n";
  }
  return folder.Write(std::string(subkeys ? "keys" : "values") + std::to_string(count), text);
}

void ReadStore(benchmark::State& state, int values, int reads, bool subkeys = false) {
  const std::string path = StoreWith(values, subkeys);
  for (auto _ : state) {
    std::vector<std::unique_ptr<platform::RegFileStore>> stores;
    for (int i = 0; i < reads; ++i) {
      stores.push_back(std::make_unique<platform::RegFileStore>(path));
      if (!stores.back()->CheckReadable().ok()) state.SkipWithError("the store does not read");
    }
  }
  state.SetItemsProcessed(state.iterations() * values * reads);
}

void BM_Read100k(benchmark::State& state) { ReadStore(state, 100'000, 1); }
void BM_Read10kTenTimes(benchmark::State& state) { ReadStore(state, 10'000, 10); }

void BM_Subkeys100k(benchmark::State& state) { ReadStore(state, 100'000, 1, true); }
void BM_Subkeys10kTenTimes(benchmark::State& state) { ReadStore(state, 10'000, 10, true); }

BENCHMARK(BM_Read100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read10kTenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Subkeys100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Subkeys10kTenTimes)->Unit(benchmark::kMillisecond);
ORB_BENCH_RATIO("regstore-100k-vs-10k", "BM_Read100k", "BM_Read10kTenTimes");
ORB_BENCH_RATIO("regstore-subkeys-100k-vs-10k", "BM_Subkeys100k", "BM_Subkeys10kTenTimes");

}  // namespace
