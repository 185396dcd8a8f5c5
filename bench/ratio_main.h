// A main() for benchmark programs that compare ours against a peer or a floor.
//
// A program registers its benchmarks as usual, then declares each comparison:
//
//   ORB_BENCH_RATIO("eval-vs-lua-preloaded", "BM_Eval", "BM_LuaPreloaded");
//
// and links orb_bench_main. After Google Benchmark's table, every comparison
// prints one line "ratio NAME VALUE": the first benchmark's real time per
// iteration over the second's, both measured in the same run.
#ifndef ORBENTA_BENCH_RATIO_MAIN_H_
#define ORBENTA_BENCH_RATIO_MAIN_H_

namespace orb::bench {

// Records a comparison; returns true so it can initialise a static.
bool AddRatio(const char* name, const char* ours, const char* peer);

}  // namespace orb::bench

#define ORB_BENCH_CONCAT2(a, b) a##b
#define ORB_BENCH_CONCAT(a, b) ORB_BENCH_CONCAT2(a, b)
#define ORB_BENCH_RATIO(name, ours, peer)                                      \
  static const bool ORB_BENCH_CONCAT(orb_bench_ratio_, __LINE__) =            \
      ::orb::bench::AddRatio(name, ours, peer)

#endif  // ORBENTA_BENCH_RATIO_MAIN_H_
