// The uninstaller's removal of the reader's keys from a 1 MB store, when the
// reader's key holds 1,000 subkeys against 10: one store of 1,000 against a
// hundred stores of 10 per iteration, so that both remove the same number of
// keys and a ratio above 1 is what each key costs more in the larger tree.
// The stores are laid out again, untimed, before each iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "platform/posix/reg_file_store.h"
#include "platform/testing/scratch_folder.h"
#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"

namespace {

constexpr std::size_t kStoreSize = 1 << 20;

// The reader's key with `subkeys` subkeys of two values each, in a store
// filled to 1 MB with another program's keys.
std::string StoreText(int subkeys) {
  std::string text = "REGEDIT4\n\n";
  const std::string reader = std::string("HKEY_CURRENT_USER\\") + uninstall::kReaderKey;
  text += "[" + reader + "]\n\"InstallPath\"=\"/opt/reader/\"\n\n";
  for (int i = 0; i < subkeys; ++i) {
    text += "[" + reader + "\\Recent File List\\File" + std::to_string(i) +
            "]\n\"Path\"=\"/home/user/document.pdf\"\n\"Page\"=dword:00000001\n\n";
  }
  for (int i = 0; text.size() < kStoreSize; ++i) {
    text += "[HKEY_CURRENT_USER\\Software\\Other Program\\Item" + std::to_string(i) +
            "]\n\"Setting\"=\"a value of another program that the uninstaller keeps\"\n\n";
  }
  return text;
}

void RemoveReaderKeys(benchmark::State& state, int subkeys, int stores) {
  static const platform::testing::ScratchFolder folder;
  const std::string text = StoreText(subkeys);
  std::vector<std::string> paths;
  for (int i = 0; i < stores; ++i) {
    paths.push_back(folder.File(std::to_string(subkeys) + "-" + std::to_string(i) + ".reg"));
  }
  uninstall::SetOsVersionForTesting(0x0A);  // the NT family: key by key
  for (auto _ : state) {
    state.PauseTiming();
    for (const std::string& path : paths) folder.Write(path.substr(path.rfind('/') + 1), text);
    state.ResumeTiming();
    for (const std::string& path : paths) {
      platform::RegFileStore store(path);
      uninstall::SetRegistryForTesting(&store);
      uninstall::RemoveRegistryKeys();
      uninstall::SetRegistryForTesting(nullptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * subkeys * stores);
}

void BM_Delete1000(benchmark::State& state) { RemoveReaderKeys(state, 1000, 1); }
void BM_Delete10HundredTimes(benchmark::State& state) { RemoveReaderKeys(state, 10, 100); }

// Fewer repetitions than the default: an iteration over a hundred stores
// takes seconds.
BENCHMARK(BM_Delete1000)->Unit(benchmark::kMillisecond)->Repetitions(8);
BENCHMARK(BM_Delete10HundredTimes)->Unit(benchmark::kMillisecond)->Repetitions(8);
ORB_BENCH_RATIO("regdelete-1000-vs-10", "BM_Delete1000", "BM_Delete10HundredTimes");

}  // namespace
