// The cost of shaping against a roll: one "again" on a draw that decides something (the
// common case, where the front ends offer it) and one "choose", each beside a session's
// roll on the same selections, timed in alternating batches inside one run, as the
// clicks are timed against their floor; and what every face of a d20 gives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/allocations.h"
#include "engine/location_tables.h"
#include "session/session.h"

namespace quendrel {
namespace {

constexpr int kBatch = 256;
constexpr std::size_t kEncounters = 512;

// An encounter held apart, and the draws of it that decide something.
struct Kept {
  Selections selections;
  RollOutcome outcome;
  std::vector<std::string> lines;
  std::vector<DrawRecord> draws;
  std::uint64_t n;
  std::vector<std::size_t> deciding;  // draw numbers, from 1

  Encounter View() const { return {selections, outcome, lines, draws, std::nullopt, n, {}, {}}; }
};

std::vector<Kept> Encounters(Session& session, const Selections& selections) {
  std::vector<Kept> kept;
  while (kept.size() < kEncounters) {
    const Encounter& e = session.Roll(selections);
    Kept k{
        selections, e.outcome, {e.lines.begin(), e.lines.end()}, {e.draws.begin(), e.draws.end()},
        e.n,        {}};
    for (std::size_t draw = 1; draw <= k.draws.size(); ++draw) {
      if (session.Again(k.View(), draw) != nullptr) k.deciding.push_back(draw);
    }
    if (!k.deciding.empty()) kept.push_back(std::move(k));
  }
  return kept;
}

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

// `choose`: the draw set to the face after the one it showed; else rolled again.
void Shaping(benchmark::State& state, Selections selections, bool choose) {
  Session session = Session::Seeded(1);
  const std::vector<Kept> kept = Encounters(session, selections);
  std::vector<Encounter> views;
  for (const Kept& k : kept) views.push_back(k.View());
  std::size_t next = 0;
  std::size_t draw = 0;
  // The first rolls and shapings grow the lines and texts the later ones write into.
  for (int i = 0; i < 1000; ++i) session.Roll(selections);
  const std::uint64_t allocationsBefore = Allocations();
  std::uint64_t rollAllocations = 0;
  double rollSeconds = 0;
  double shapeSeconds = 0;
  for (auto _ : state) {
    const std::uint64_t rollFrom = Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i)
      benchmark::DoNotOptimize(session.Roll(selections).lines.data());
    const auto between = std::chrono::steady_clock::now();
    rollAllocations += Allocations() - rollFrom;
    for (int i = 0; i < kBatch; ++i) {
      const Kept& k = kept[next];
      const std::size_t at = k.deciding[draw % k.deciding.size()];
      if (choose) {
        const int face = k.draws[at - 1].face % k.draws[at - 1].sides + 1;
        benchmark::DoNotOptimize(session.Choose(views[next], at, face).lines.data());
      } else {
        benchmark::DoNotOptimize(session.Again(views[next], at));
      }
      next = (next + 1) % kept.size();
      draw += next == 0;
    }
    const auto end = std::chrono::steady_clock::now();
    rollSeconds += Seconds(between - start);
    shapeSeconds += Seconds(end - between);
  }
  const double batches = static_cast<double>(state.iterations()) * kBatch;
  state.counters["roll_ns"] = rollSeconds / batches * 1e9;
  state.counters["shape_ns"] = shapeSeconds / batches * 1e9;
  state.counters["shape/roll"] = rollSeconds > 0 ? shapeSeconds / rollSeconds : 0;
  state.counters["allocs/shape"] =
      static_cast<double>(Allocations() - allocationsBefore - rollAllocations) / batches;
}

// What each face of a d20 gives (Session::Faces, as a Choose menu or a face picker asks
// it): 20 shapings a call, on a d20 of each encounter that decides something.
void Faces(benchmark::State& state, Selections selections) {
  Session session = Session::Seeded(1);
  const std::vector<Kept> kept = Encounters(session, selections);
  std::vector<Encounter> views;
  std::vector<std::size_t> d20s;
  for (const Kept& k : kept) {
    for (std::size_t at : k.deciding) {
      if (k.draws[at - 1].sides != 20) continue;
      views.push_back(k.View());
      d20s.push_back(at);
      break;
    }
  }
  std::size_t next = 0;
  std::size_t outcomes = 0;
  const std::uint64_t allocationsBefore = Allocations();
  for (auto _ : state) {
    const std::vector<FaceOutcome> faces = session.Faces(views[next], d20s[next]);
    outcomes += faces.size();
    benchmark::DoNotOptimize(faces.data());
    next = (next + 1) % views.size();
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["outcomes/call"] = static_cast<double>(outcomes) / calls;
  state.counters["allocs/call"] = static_cast<double>(Allocations() - allocationsBefore) / calls;
}

[[maybe_unused]] const bool registered = [] {
  for (const Selections& selections : {Selections{1, 0, 0}, Selections{3, 1, 2}}) {
    const std::string table(ChooseTable(selections)->name);
    benchmark::RegisterBenchmark(("Again/" + table).c_str(), Shaping, selections, false);
    benchmark::RegisterBenchmark(("Choose/" + table).c_str(), Shaping, selections, true);
    benchmark::RegisterBenchmark(("FacesOfAD20/" + table).c_str(), Faces, selections)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace quendrel
