#include "bench/ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orb::bench {
namespace {

struct Ratio {
  std::string name, ours, peer;
};

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

// Prints the usual table and keeps each benchmark's time per iteration.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // No colours: their escape codes would run into the "ratio" lines.
  CollectingReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of the benchmark whose name is `name` or begins with `name/`.
  bool Find(const std::string& name, double* time) const {
    for (const auto& [run_name, run_time] : times_) {
      if (run_name == name || run_name.rfind(name + "/", 0) == 0) {
        *time = run_time;
        return true;
      }
    }
    return false;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

bool AddRatio(const char* name, const char* ours, const char* peer) {
  Ratios().push_back({name, ours, peer});
  return true;
}

}  // namespace orb::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  orb::bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int status = 0;
  for (const auto& ratio : orb::bench::Ratios()) {
    double ours = 0, peer = 0;
    if (!reporter.Find(ratio.ours, &ours) || !reporter.Find(ratio.peer, &peer) || peer <= 0) {
      std::fprintf(stderr, "ratio %s: benchmark %s or %s did not run\n", ratio.name.c_str(),
                   ratio.ours.c_str(), ratio.peer.c_str());
      status = 1;
      continue;
    }
    std::printf("ratio %s %.3f\n", ratio.name.c_str(), ours / peer);
  }
  benchmark::Shutdown();
  return status;
}
