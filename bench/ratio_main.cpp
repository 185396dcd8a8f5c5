#include "bench/ratio_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orb::bench {
namespace {

// Flags given before the command line's own, which override them. A
// repetition is short so that many fit in a run: the more there are, the
// likelier one of them falls in a quiet moment of the machine.
const char* const kDefaultFlags[] = {
    "--benchmark_repetitions=20",
    "--benchmark_min_time=0.05",
    "--benchmark_enable_random_interleaving=true",
};

struct Ratio {
  std::string name, ours, peer;
};

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

using Run = benchmark::BenchmarkReporter::Run;

// Prints the table with each benchmark's aggregates and its fastest
// repetition in place of every repetition, and keeps the fastest.
class FastestRepetitionReporter : public benchmark::ConsoleReporter {
 public:
  // No colours: their escape codes would run into the "ratio" lines.
  FastestRepetitionReporter() : ConsoleReporter(OO_Tabular) {}

  // Called once with a benchmark's repetitions, then once with their
  // aggregates (when there is more than one repetition).
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) Keep(run);
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1 || run.error_occurred) {
        shown.push_back(run);
      }
    }
    if (!runs.empty() && runs.front().run_type == Run::RT_Aggregate) {
      auto fastest = fastest_.find(runs.front().run_name.str());
      if (fastest != fastest_.end()) shown.push_back(AsMinimum(fastest->second));
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  // The fastest repetition's real time per iteration of the benchmark whose
  // name is `name` or begins with `name/`.
  bool Find(const std::string& name, double* time) const {
    for (const auto& [run_name, run] : fastest_) {
      if (run_name == name || run_name.rfind(name + "/", 0) == 0) {
        *time = run.GetAdjustedRealTime();
        return true;
      }
    }
    return false;
  }

 private:
  void Keep(const Run& run) {
    auto [kept, fresh] = fastest_.try_emplace(run.run_name.str(), run);
    if (!fresh && run.GetAdjustedRealTime() < kept->second.GetAdjustedRealTime()) {
      kept->second = run;
    }
  }

  // The repetition as a row "NAME_min" beside the library's aggregates.
  static Run AsMinimum(Run run) {
    run.run_type = Run::RT_Aggregate;
    run.aggregate_name = "min";
    run.aggregate_unit = benchmark::kTime;
    return run;
  }

  std::map<std::string, Run> fastest_;
};

}  // namespace

bool AddRatio(const char* name, const char* ours, const char* peer) {
  Ratios().push_back({name, ours, peer});
  return true;
}

}  // namespace orb::bench

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + 1);
  for (const char* flag : orb::bench::kDefaultFlags) args.push_back(const_cast<char*>(flag));
  args.insert(args.end(), argv + 1, argv + argc + 1);  // with argv's closing null
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  orb::bench::FastestRepetitionReporter reporter;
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
    std::printf("ratio %s %.4g\n", ratio.name.c_str(), ours / peer);
  }
  benchmark::Shutdown();
  return status;
}
