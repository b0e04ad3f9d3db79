#pragma once

// The console reporter of the benchmark programs that print a figure beside its baseline once
// every run is done: it shows the runs as usual and keeps each benchmark's time (the median when
// repeated, else its one run) and the counters reported.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {

class KeptTimes : public benchmark::ConsoleReporter {
 public:
  // Colours on a terminal only.
  KeptTimes() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      for (const auto& [name, counter] : run.counters) counters_[name] = counter.value;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      seconds_[run.run_name.function_name][run.run_name.args] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  /// The real time an iteration of `function` took, with `args` (such as "30000") when it has
  /// some, in `unit`; 0 when it did not run.
  double Time(const std::string& function, benchmark::TimeUnit unit, const std::string& args = "") const {
    const auto byArgs = seconds_.find(function);
    if (byArgs == seconds_.end()) return 0.0;
    const auto it = byArgs->second.find(args);
    return it == byArgs->second.end() ? 0.0 : it->second * benchmark::GetTimeUnitMultiplier(unit);
  }

  /// Every function that ran, with its times in seconds by its args.
  const std::map<std::string, std::map<std::string, double>>& Seconds() const { return seconds_; }

  /// The last value reported for the counter `name`; 0 when none was.
  double Counter(const std::string& name) const {
    const auto it = counters_.find(name);
    return it == counters_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, std::map<std::string, double>> seconds_;
  std::map<std::string, double> counters_;
};

}  // namespace bench
