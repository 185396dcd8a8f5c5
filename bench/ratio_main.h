// A main() for benchmark programs that compare ours against a peer or a floor.
//
// A program registers its benchmarks as usual, then declares each comparison:
//
//   ORB_BENCH_RATIO("eval-vs-lua-preloaded", "BM_Eval", "BM_LuaPreloaded");
//
// and links orb_bench_main. Every benchmark runs in repetitions (20 of at
// least 0.05 s each, unless a benchmark or the command line sets its own),
// shuffled among the repetitions of the program's other benchmarks, so that
// ours and the peer are measured over the same stretch of time. The table
// shows each benchmark's mean, median, spread and its fastest repetition
// ("_min"); after it, every comparison prints one line "ratio NAME VALUE":
// the fastest repetition of the first benchmark over the fastest of the
// second, in real time per iteration. The fastest repetition is the one the
// rest of the machine slowed least, so the ratio moves little between runs.
#ifndef ORBENTA_BENCH_RATIO_MAIN_H_
#define ORBENTA_BENCH_RATIO_MAIN_H_

namespace orb::bench {

// Records a comparison; returns true so it can initialise a static.
bool AddRatio(const char* name, const char* ours, const char* peer);

}  // namespace orb::bench

#define ORB_BENCH_CONCAT2(a, b) a##b
#define ORB_BENCH_CONCAT(a, b) ORB_BENCH_CONCAT2(a, b)
#define ORB_BENCH_RATIO(name, ours, peer)                          \
  static const bool ORB_BENCH_CONCAT(orb_bench_ratio_, __LINE__) = \
      ::orb::bench::AddRatio(name, ours, peer)

#endif  // ORBENTA_BENCH_RATIO_MAIN_H_
