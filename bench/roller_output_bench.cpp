// The roller's two output forms on the same seeded encounters, side by side: text mode
// and JSON Lines. Roller/* is the whole loop of the roller (click, record, format into
// its output buffer), RollerSideBySide the same two loops taking turns, for their
// ratio; Format/* formats encounters rolled beforehand, to show the writers alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cli/run.h"
#include "encounters/registry.h"
#include "engine/dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"
#include "record/json_line.h"

namespace quendrel {
namespace {

constexpr std::size_t kPiece = 64 * 1024;  // the roller writes out in pieces this large
constexpr std::size_t kSamples = 21 * 256;
constexpr std::uint64_t kSeed = 1;

// Every table in turn, so that both forms see every kind, in runs of clicks on one table
// as the roller makes them.
constexpr std::size_t kRun = 256;
Selections SelectionsOf(std::size_t click) {
  const std::size_t tableIndex = click / kRun % LocationTables().size();
  if (tableIndex < 3) return {0, 0, static_cast<int>(tableIndex)};
  const auto rest = static_cast<int>(tableIndex - 3);
  return {1 + rest / 6, (rest % 6) / 3, rest % 3};
}

enum class Form { kText, kJson };

// The buffer one benchmark formats into, handed on in pieces as the roller's is.
struct Piece {
  JsonLineWriter json;
  std::string out;
  std::size_t bytes = 0;

  Piece() { out.reserve(kPiece * 2); }

  void Add(Form form, const EncounterRecord& record) {
    if (form == Form::kJson) {
      json.Append(out, record);
    } else {
      AppendTextEncounter(out, record.lines, record.n == 1);
    }
    if (out.size() >= kPiece) {
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
      out.clear();
    }
  }
  std::int64_t Written() const { return static_cast<std::int64_t>(bytes + out.size()); }
};

void Roller(benchmark::State& state, Form form) {
  SeededDice seeded(kSeed);
  RecordingDice recorder(seeded);
  Desk desk(recorder);
  Piece piece;
  std::uint64_t n = 0;
  for (auto _ : state) {
    ++n;
    recorder.Clear();
    const Selections selections = SelectionsOf(n);
    const RollOutcome outcome = RollCycle(desk, selections, Kinds());
    piece.Add(form, {selections, outcome, desk.lines, recorder.Draws(), kSeed, n});
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(piece.Written());
}

// One roller of each form, each with its own seeded dice, so both roll the same
// encounters; they take turns, a run at a time, inside one benchmark, so that both see
// the same machine (on a shared machine the speed drifts by more than a few percent
// between two benchmarks run one after the other).
struct RollerLoop {
  SeededDice seeded{kSeed};
  RecordingDice recorder{seeded};
  Desk desk{recorder};
  Piece piece;
  std::uint64_t n = 0;

  void Run(Form form) {
    for (std::size_t i = 0; i < kRun; ++i) {
      ++n;
      recorder.Clear();
      const Selections selections = SelectionsOf(n);
      const RollOutcome outcome = RollCycle(desk, selections, Kinds());
      piece.Add(form, {selections, outcome, desk.lines, recorder.Draws(), kSeed, n});
    }
  }
};

void RollerSideBySide(benchmark::State& state) {
  RollerLoop text;
  RollerLoop json;
  double textSeconds = 0;
  double jsonSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    text.Run(Form::kText);
    const auto between = std::chrono::steady_clock::now();
    json.Run(Form::kJson);
    const auto end = std::chrono::steady_clock::now();
    textSeconds += std::chrono::duration<double>(between - start).count();
    jsonSeconds += std::chrono::duration<double>(end - between).count();
  }
  const double encounters = static_cast<double>(state.iterations()) * kRun;
  state.counters["text_ns"] = textSeconds / encounters * 1e9;
  state.counters["json_ns"] = jsonSeconds / encounters * 1e9;
  state.counters["json/text"] = textSeconds > 0 ? jsonSeconds / textSeconds : 0;
}

// Encounters rolled once, kept whole for the writers.
struct Sample {
  Selections selections;
  RollOutcome outcome;
  std::vector<std::string> lines;
  std::vector<DrawRecord> draws;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    SeededDice seeded(kSeed);
    RecordingDice recorder(seeded);
    Desk desk(recorder);
    std::vector<Sample> rolled;
    for (std::size_t i = 0; i < kSamples; ++i) {
      recorder.Clear();
      const Selections selections = SelectionsOf(i);
      const RollOutcome outcome = RollCycle(desk, selections, Kinds());
      rolled.push_back(
          {selections, outcome, {desk.lines.begin(), desk.lines.end()}, recorder.Draws()});
    }
    return rolled;
  }();
  return samples;
}

void Format(benchmark::State& state, Form form) {
  const std::vector<Sample>& samples = Samples();
  Piece piece;
  std::uint64_t n = 0;
  for (auto _ : state) {
    const Sample& sample = samples[n % kSamples];
    ++n;
    piece.Add(form, {sample.selections, sample.outcome, sample.lines, sample.draws, kSeed, n});
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(piece.Written());
}

BENCHMARK(RollerSideBySide);
BENCHMARK_CAPTURE(Roller, Text, Form::kText);
BENCHMARK_CAPTURE(Roller, Json, Form::kJson);
BENCHMARK_CAPTURE(Format, Text, Form::kText);
BENCHMARK_CAPTURE(Format, Json, Form::kJson);

}  // namespace
}  // namespace quendrel
