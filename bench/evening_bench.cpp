// Resume of an evening whose every encounter has notes: the file read once and its session
// rolled again, in time linear in the encounters (a notes line finds its encounter by its
// name, never by a scan from the start). Run with
//   ./build-bench/bench/quendrel-bench --benchmark_filter=Evening
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "evening/evening.h"
#include "session/session.h"

namespace quendrel {
namespace {

// A log of `count` encounters of seed 11, each followed by its notes, as the window writes.
const std::string& AnnotatedLog(std::int64_t count) {
  static std::map<std::int64_t, std::string> logs;
  std::string& log = logs[count];
  if (log.empty()) {
    Session session = Session::Seeded(11);
    for (std::int64_t n = 1; n <= count; ++n) {
      session.AppendJsonLine(log, session.Roll({1, 0, 0}));
      log += R"({"notes":"Typed under it.","of":{"seed":11,"n":)" + std::to_string(n) + "}}\n";
    }
  }
  return log;
}

void EveningResumeAnnotated(benchmark::State& state) {
  const std::string& log = AnnotatedLog(state.range(0));
  for (auto _ : state) {
    const Evening evening = ReadEvening(log, {.keep = 1000, .progress = {}});
    Session session = Session::Seeded(11);
    const ResumeResult result = Replay(evening.plan, session, 0);
    benchmark::DoNotOptimize(result.rolled);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(log.size()));
}
BENCHMARK(EveningResumeAnnotated)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same log as the window resumes it: read once, its session rolled again as it is
// read (ReadOptions::replay), so that it holds the session's position and the newest
// 1,000 encounters, whatever the length of the file; Replay only hands the session over.
void EveningResumeReplayed(benchmark::State& state) {
  const std::string& log = AnnotatedLog(state.range(0));
  for (auto _ : state) {
    const Evening evening = ReadEvening(log, {.keep = 1000, .progress = {}, .replay = true});
    Session session = Session::Seeded(11);
    const ResumeResult result = Replay(evening.plan, session, 0);
    benchmark::DoNotOptimize(result.rolled);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(log.size()));
}
BENCHMARK(EveningResumeReplayed)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The reader alone, the same log: what a page's import of a file waits for before any
// roll again. Its time a line is the time over twice the encounters (each has its notes).
void EveningRead(benchmark::State& state) {
  const std::string& log = AnnotatedLog(state.range(0));
  for (auto _ : state) {
    const Evening evening = ReadEvening(log);
    benchmark::DoNotOptimize(evening.entries.size());
  }
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(log.size()));
}
BENCHMARK(EveningRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quendrel
