#include "cli/run.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "cli/roller.h"
#include "cli/stop_signals.h"
#include "record/seed.h"
#include "session/messages.h"
#include "session/session.h"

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

namespace {

// The run's session: on the script when the options give one, else on the seed. A
// script shapes on the seed.
Session StartSession(const Options& options, std::uint64_t seed) {
  if (options.dice) return Session::Scripted(*options.dice, seed);
  return Session::Seeded(seed);
}

// The options' shaping applied to the encounter, each step to what the one before gave.
// Null, with the message and the exit code in `err` and `code`, where a step cannot be
// done.
const Encounter* Shape(Session& session, const Encounter* encounter,
                       const std::vector<ShapeStep>& steps, Output& err, int& code) {
  for (const ShapeStep& step : steps) {
    try {
      if (step.face) {
        encounter = &session.Choose(*encounter, step.draw, *step.face);
        continue;
      }
      // Kept before the tries, which overwrite a shaped encounter's draws.
      const std::optional<DrawRecord> die =
          step.draw >= 1 && step.draw <= encounter->draws.size()
              ? std::optional<DrawRecord>(encounter->draws[step.draw - 1])
              : std::nullopt;
      const Encounter* again = session.Again(*encounter, step.draw);
      if (again == nullptr) {
        err.Text().append("quendrel-roll: ").append(step.given).append(": ");
        err.Text().append(DecidesNothingMessage(step.draw, *die)) += '\n';
        code = kExitDecidesNothing;
        return nullptr;
      }
      encounter = again;
    } catch (const ShapeError& error) {
      err.Text().append("quendrel-roll: ").append(step.given).append(": ").append(error.what());
      err.Text().append("\n").append(kHelpHint);
      code = kExitUsage;
      return nullptr;
    }
  }
  return encounter;
}

}  // namespace

int RollEncounters(const Options& options, Output& out, Output& err) {
  const bool seeded = !options.dice.has_value();
  // A script's run has a seed only to shape with.
  const bool shapesScript = !seeded && !options.shape.empty();
  const std::uint64_t seed = options.seed.value_or(seeded || shapesScript ? ClockSeed() : 0);
  Session session = StartSession(options, seed);
  if (options.tables != nullptr) session.UseTables(options.tables);

  // A seed the roller chose is always told, so that any run can be replayed.
  if ((seeded || shapesScript) && (!options.seed || options.trace)) {
    err.Text().append("seed: ").append(std::to_string(seed)) += '\n';
    // Out at once, not when the buffer fills: a run killed later is still replayable.
    err.Flush();
  }
  out.Lead(err);
  for (std::uint64_t n = 1; n <= options.count; ++n) {
    // A stop asked for by a signal is taken between encounters, so the output ends on
    // a whole one.
    if (StopSignal() != 0) break;
    const Encounter* encounter = nullptr;
    try {
      encounter = &session.Roll(options.selections, options.kind);
    } catch (const DiceScriptError& error) {
      // The encounters before it, and their traces, go out before the message.
      out.Flush();
      err.Text().append("quendrel-roll: ").append(error.what()) += '\n';
      return Finish(out, err, kExitDice);
    }
    if (!options.shape.empty()) {
      int code = kExitOk;
      encounter = Shape(session, encounter, options.shape, err, code);
      if (encounter == nullptr) return Finish(out, err, code);
    }
    if (options.json) {
      try {
        session.AppendJsonLine(out.Text(), *encounter);
      } catch (const std::invalid_argument& error) {
        out.Flush();
        err.Text().append("quendrel-roll: encounter ").append(std::to_string(n));
        err.Text().append(": ").append(error.what()) += '\n';
        return Finish(out, err, kExitFailure);
      }
    } else {
      AppendTextEncounter(out.Text(), encounter->lines, n == 1);
    }
    if (options.trace) {
      // Written once its encounter is: see Output::Lead.
      std::string& trace = out.FollowerText();
      trace.append("draws:");
      for (const DrawRecord& draw : encounter->draws) {
        trace.append(" d").append(std::to_string(draw.sides)) += '=';
        trace.append(std::to_string(draw.face));
      }
      trace += '\n';
    }
    out.Done();
    if (out.Failed() || err.Failed()) return Finish(out, err, kExitFailure);
  }
  if (!seeded && session.FacesLeft() > 0 && StopSignal() == 0) {
    const std::size_t left = session.FacesLeft();
    out.Flush();
    err.Text()
        .append("quendrel-roll: ")
        .append(FacesLeftOverMessage(left, session.FacesUsed()))
        .append("\n");
    return Finish(out, err, kExitDice);
  }
  return Finish(out, err, kExitOk);
}

}  // namespace quendrel
