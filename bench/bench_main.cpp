// Runs every benchmark, then prints the ratios the project holds itself to, from the
// same run: each table's click against its floor (measured side by side within each
// Click/<table> benchmark), and JSON Lines against text mode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Prints the usual console report and meanwhile keeps, by benchmark name, the figures PrintRatios
// needs once all runs are over.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Single runs overwrite one another until a median of that name comes; after it they are
      // ignored. Other aggregates, such as the mean, never count.
      if (!median && (run.run_type != Run::RT_Iteration || medianOf_.count(name) != 0)) continue;
      if (median) medianOf_.insert(name);
      // Time per iteration in the benchmark's own unit, so two times divide fairly only where
      // their units agree.
      times_[name] = run.GetAdjustedCPUTime();
      const auto ratio = run.counters.find("cycle/floor");
      if (ratio != run.counters.end()) cycles_[name] = ratio->second;
      const auto json = run.counters.find("json/text");
      if (json != run.counters.end()) jsonOverText_ = json->second;
    }
  }

  void PrintRatios() const {
    if (!cycles_.empty()) {
      std::printf("\n%-22s %s\n", "table", "cycle/floor");
      double sum = 0;
      double worst = 0;
      for (const auto& [name, ratio] : cycles_) {
        // Drops the part up to the slash. A name without one prints whole, since npos + 1 wraps to
        // 0.
        std::printf("%-22s %6.2f\n", name.substr(name.find('/') + 1).c_str(), ratio.value);
        sum += ratio.value;
        worst = std::max(worst, ratio.value);
      }
      std::printf("%-22s %6.2f\n", "mean", sum / static_cast<double>(cycles_.size()));
      std::printf("%-22s %6.2f\n", "highest", worst);
    }
    // Zero means that no run brought this counter, for instance because a filter left it out.
    if (jsonOverText_ > 0) std::printf("Roller JSON/text, side by side: %.2f\n", jsonOverText_);
    for (const char* what : {"Roller", "Format"}) {
      // Needs both forms: 120 for Json over 100 for Text prints 1.20, and one alone prints
      // nothing.
      const auto text = times_.find(std::string(what) + "/Text");
      const auto json = times_.find(std::string(what) + "/Json");
      if (text != times_.end() && json != times_.end() && text->second > 0) {
        std::printf("%s JSON/text: %.2f\n", what, json->second / text->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, benchmark::Counter> cycles_;
  std::set<std::string> medianOf_;
  double jsonOverText_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken its own flags out of argv by now, so whatever is left is unknown and ends
  // the program before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
