// Setting a cell of an array that an index watches, for a cell the index
// keys on and for one it does not, against setting a cell of an array that
// nobody watches: what the watch marks cost each write.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/ratio_main.h"
#include "runtime/value.h"

namespace {

constexpr int kSetsPerIteration = 1000;

// Sets cell `cell` of a row of five numbers, watched for cells `watched`
// (none: not watched), again and again.
void SetCells(benchmark::State& state, size_t cell, rt::CellMask watched) {
  uint64_t changes = 0;
  const rt::Value row = rt::Value::ArrayOf({1, 2, 3, 4, 5});
  if (watched != 0) row.Watch(&changes, watched, /*rows=*/false);
  double number = 0;
  for (auto _ : state) {
    for (int set = 0; set < kSetsPerIteration; ++set) row.Set(cell, number++);
    benchmark::DoNotOptimize(row.At(cell));
  }
  benchmark::DoNotOptimize(changes);
}

void BM_SetUnwatched(benchmark::State& state) { SetCells(state, 2, 0); }
BENCHMARK(BM_SetUnwatched);

void BM_SetWatchedCell(benchmark::State& state) { SetCells(state, 2, rt::CellBit(2)); }
BENCHMARK(BM_SetWatchedCell);

void BM_SetUnwatchedCellOfAWatchedRow(benchmark::State& state) {
  SetCells(state, 4, rt::CellBit(2));
}
BENCHMARK(BM_SetUnwatchedCellOfAWatchedRow);

}  // namespace

ORB_BENCH_RATIO("set-watched-vs-unwatched", "BM_SetWatchedCell", "BM_SetUnwatched");
ORB_BENCH_RATIO("set-other-cell-vs-unwatched", "BM_SetUnwatchedCellOfAWatchedRow",
                "BM_SetUnwatched");
