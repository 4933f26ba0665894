#include "cli/run.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/roller.h"
#include "cli/stop_signals.h"
#include "encounters/registry.h"
#include "engine/roll_cycle.h"
#include "record/dice_script.h"
#include "record/json_line.h"
#include "record/kind_dice.h"
#include "record/seed.h"

namespace quendrel {

int Finish(Output& out, Output& err, int code) {
  out.Flush();
  if (out.Failed() && !out.BrokenPipe()) {
    err.Text().append("quendrel-roll: cannot write the output: ").append(out.Problem()) += '\n';
  }
  err.Flush();
  if (out.BrokenPipe() || err.BrokenPipe()) return kExitBrokenPipe;
  // An error already found keeps its own code.
  if (out.Failed() || err.Failed()) return code == kExitOk ? kExitFailure : code;
  return code;
}

void AppendTextEncounter(std::string& out, std::span<const std::string> lines, bool first) {
  if (!first) out.append("---\n");
  for (const std::string& line : lines) out.append(line) += '\n';
}

int RollEncounters(const Options& options, Output& out, Output& err) {
  const bool seeded = !options.dice.has_value();
  const std::uint64_t seed = options.seed.value_or(seeded ? ClockSeed() : 0);
  SeededDice seededDice(seed);
  ScriptedDice scriptedDice(options.dice.value_or(std::vector<int>{}));
  DiceSource& source = seeded ? static_cast<DiceSource&>(seededDice) : scriptedDice;
  RecordingDice recorder(source);
  KindDice kindDice(recorder, *ChooseTable(options.selections), options.kind.value_or(Kind{}));
  Desk desk(options.kind ? static_cast<DiceSource&>(kindDice) : recorder);
  JsonLineWriter json;

  // A seed the roller chose is always told, so that any run can be replayed.
  if (seeded && (!options.seed || options.trace)) {
    err.Text().append("seed: ").append(std::to_string(seed)) += '\n';
    // Out at once, not when the buffer fills: a run killed later is still replayable.
    err.Flush();
  }
  out.Lead(err);
  for (std::uint64_t n = 1; n <= options.count; ++n) {
    // A stop asked for by a signal is taken between encounters, so the output ends on
    // a whole one.
    if (StopSignal() != 0) break;
    recorder.Clear();
    kindDice.NextClick();
    RollOutcome outcome;
    try {
      outcome = RollCycle(desk, options.selections, Kinds());
    } catch (const DiceScriptError& error) {
      // The encounters before it, and their traces, go out before the message.
      out.Flush();
      err.Text().append("quendrel-roll: ").append(error.what()) += '\n';
      return Finish(out, err, kExitDice);
    }
    const std::vector<DrawRecord>& draws = recorder.Draws();
    if (options.json) {
      try {
        json.Append(out.Text(),
                    {options.selections, outcome, desk.lines, draws,
                     seeded ? std::optional<std::uint64_t>(seed) : std::nullopt, n,
                     options.kind ? std::optional<int>(kindDice.Roll()) : std::nullopt});
      } catch (const std::invalid_argument& error) {
        out.Flush();
        err.Text().append("quendrel-roll: encounter ").append(std::to_string(n));
        err.Text().append(": ").append(error.what()) += '\n';
        return Finish(out, err, kExitFailure);
      }
    } else {
      AppendTextEncounter(out.Text(), desk.lines, n == 1);
    }
    if (options.trace) {
      // Written once its encounter is: see Output::Lead.
      std::string& trace = out.FollowerText();
      trace.append("draws:");
      for (const DrawRecord& draw : draws) {
        trace.append(" d").append(std::to_string(draw.sides)) += '=';
        trace.append(std::to_string(draw.face));
      }
      trace += '\n';
    }
    out.Done();
    if (out.Failed() || err.Failed()) return Finish(out, err, kExitFailure);
  }
  if (!seeded && scriptedDice.Left() > 0 && StopSignal() == 0) {
    const std::size_t left = scriptedDice.Left();
    out.Flush();
    err.Text()
        .append("quendrel-roll: ")
        .append(FacesLeftOverMessage(left, scriptedDice.Used()))
        .append("\n");
    return Finish(out, err, kExitDice);
  }
  return Finish(out, err, kExitOk);
}

}  // namespace quendrel
