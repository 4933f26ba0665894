// A scripted session's roll, on a script of 43,000 faces and on one of ten million: a
// roll reads its faces where the script stands and, should it fail, goes back to that
// place, so its cost does not grow with the script. Run with
//   ./build-bench/bench/quendrel-bench --benchmark_filter=Session
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "bench/allocations.h"
#include "session/session.h"

namespace quendrel {
namespace {

constexpr Selections kPoorMainDay{1, 0, 0};

// The faces of whole seeded encounters, at least `faces` of them, so that every roll of
// the script fits its dice.
const std::vector<int>& ScriptOf(std::int64_t faces) {
  static std::map<std::int64_t, std::vector<int>> scripts;
  std::vector<int>& script = scripts[faces];
  if (script.empty()) {
    Session seeded = Session::Seeded(43);
    while (static_cast<std::int64_t>(script.size()) < faces) {
      for (const DrawRecord& draw : seeded.Roll(kPoorMainDay).draws) script.push_back(draw.face);
    }
  }
  return script;
}

void SessionScriptedRoll(benchmark::State& state) {
  const std::vector<int>& script = ScriptOf(state.range(0));
  std::optional<Session> session(Session::Scripted(script));
  // The desk's texts reach their size before the count starts.
  for (int i = 0; i < 1000; ++i) session->Roll(kPoorMainDay);
  // Allocations are counted over the rolls of that first, warmed session; a session
  // started when the script has run out grows its own texts anew.
  const std::uint64_t before = Allocations();
  std::optional<std::uint64_t> warmAllocations;
  std::int64_t rolls = 0;
  std::int64_t warmRolls = 0;
  for (auto _ : state) {
    if (session->FacesLeft() == 0) {
      state.PauseTiming();
      if (!warmAllocations) {
        warmAllocations = Allocations() - before;
        warmRolls = rolls;
      }
      session.emplace(Session::Scripted(script));
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(session->Roll(kPoorMainDay).lines.data());
    ++rolls;
  }
  if (!warmAllocations) {
    warmAllocations = Allocations() - before;
    warmRolls = rolls;
  }
  state.SetItemsProcessed(rolls);
  state.counters["faces"] = static_cast<double>(script.size());
  state.counters["allocs/roll"] =
      warmRolls == 0 ? 0 : static_cast<double>(*warmAllocations) / static_cast<double>(warmRolls);
}
BENCHMARK(SessionScriptedRoll)->Arg(43'000)->Arg(10'000'000);

}  // namespace
}  // namespace quendrel
