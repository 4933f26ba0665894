// Runs every benchmark, then prints the ratios the project holds itself to, from the
// same run: each table's click against its floor, and JSON Lines against text mode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration && medianOf_.count(run.run_name.str()) == 0) {
        times_[run.run_name.str()] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[run.run_name.str()] = run.GetAdjustedCPUTime();
        medianOf_.insert(run.run_name.str());
      }
    }
  }

  void PrintRatios() const {
    std::vector<std::pair<std::string, double>> cycles;
    for (const auto& [name, time] : times_) {
      if (name.rfind("RollCycle/", 0) != 0) continue;
      const std::string table = name.substr(std::string("RollCycle/").size());
      const auto floor = times_.find("Floor/" + table);
      if (floor != times_.end() && floor->second > 0)
        cycles.emplace_back(table, time / floor->second);
    }
    if (!cycles.empty()) {
      std::printf("\n%-22s %s\n", "table", "cycle/floor");
      double sum = 0;
      for (const auto& [table, ratio] : cycles) {
        std::printf("%-22s %6.2f\n", table.c_str(), ratio);
        sum += ratio;
      }
      std::printf("%-22s %6.2f\n", "mean", sum / static_cast<double>(cycles.size()));
    }
    for (const char* what : {"Roller", "Format"}) {
      const auto text = times_.find(std::string(what) + "/Text");
      const auto json = times_.find(std::string(what) + "/Json");
      if (text != times_.end() && json != times_.end() && text->second > 0) {
        std::printf("%s JSON/text: %.2f\n", what, json->second / text->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medianOf_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
