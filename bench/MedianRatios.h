#pragma once
// A benchmark main that runs each benchmark five times (unless told otherwise), reports the medians and
// prints, last, the ratios of medians that the program names: a ratio of two runs of one process
// holds on a noisy machine where a time alone does not.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // With one repetition there is no aggregate: the run itself is the median.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians[r.run_name.str()] = r.GetAdjustedRealTime();
      else if (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.str()))
        medians[r.run_name.str()] = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> medians;
};

// Runs the benchmarks and prints "A / B = R" for each pair (names as the report shows them).
inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& ratios) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (char* a : args) repetitionsGiven |= std::string(a).rfind("--benchmark_repetitions", 0) == 0;
  static char repetitions[] = "--benchmark_repetitions=5",
              aggregates[] = "--benchmark_report_aggregates_only=true";
  if (!repetitionsGiven) {
    args.push_back(repetitions);
    args.push_back(aggregates);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [a, b] : ratios) {
    if (reporter.medians.count(a) && reporter.medians.count(b))
      std::printf("%s / %s = %.2f (medians)\n", a.c_str(), b.c_str(),
                  reporter.medians[a] / reporter.medians[b]);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
