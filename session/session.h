// A roll session: what the roller's run, the window's evening and the web module's
// session share. It holds the dice (a seed, a script, or a source of the caller's own),
// the recorder of every draw, the desk with its roll state, and the writer of the JSON
// line, and rolls one encounter at a time, counting them. The front ends only ask for a
// roll and show it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "engine/roll_cycle.h"

namespace quendrel {

// One encounter as its session rolled it. The spans point into the session and hold
// until its next roll.
struct Encounter {
  Selections selections;
  RollOutcome outcome;                 // the location table, the d100 that chose, the kind
  std::span<const std::string> lines;  // as the window shows them
  std::span<const DrawRecord> draws;   // every die in draw order, with what it was read for
  std::optional<int> kindRoll;         // one kind asked for: the d100 that reached it
  std::uint64_t n = 0;                 // its place in the session, from 1
};

class Session {
 public:
  // Rolls SeededDice(seed), as quendrel-roll --seed does; each JSON line carries the seed.
  static Session Seeded(std::uint64_t seed);
  // Answers each draw with the next face of the script (faces 1..N, as on the die).
  static Session Scripted(std::vector<int> faces);
  // Rolls the caller's own source, which must outlive the session; `seed` is the seed
  // that source stands for, if any, for the JSON lines.
  static Session WithDice(DiceSource& dice, std::optional<std::uint64_t> seed = std::nullopt);

  // A session moves as a whole (its encounters' spans still hold); the session moved
  // from is only to be given another or destroyed.
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  ~Session();

  // Rolls the next encounter on the selections; with a kind, the click's d100 is rolled
  // again until it reaches that kind, each roll a draw of its own.
  //
  // A kind the selections' table never reaches throws std::invalid_argument with the
  // roller's message, before any die is drawn. A roll that throws part way (a script
  // that runs out or gives a face its die lacks, a fault in a generator) shows no
  // encounter. A script goes back to where the roll began, and the roll state with it,
  // so the session is as it was. Other dice cannot be put back: that roll keeps its
  // number, so that encounter n stays the n-th roll of the seed's stream.
  const Encounter& Roll(const Selections& selections, std::optional<Kind> kind = std::nullopt);

  // Rolls one encounter from `faces` instead of the session's dice, on the same desk and
  // with the same checks, leaving the session's dice and count as they are: the
  // encounter has the number of the last one rolled. A roll that throws puts the roll
  // state back. For an encounter rolled again, or with a face chosen.
  const Encounter& RollFrom(DiceSource& faces, const Selections& selections,
                            std::optional<Kind> kind = std::nullopt);

  // Appends the encounter (the last one rolled) as the roller's JSON line and its
  // newline. A line that is not valid UTF-8 throws std::invalid_argument and appends
  // nothing.
  void AppendJsonLine(std::string& out, const Encounter& encounter) const;

  // The seed of a seeded session, or the one a caller's source stands for.
  std::optional<std::uint64_t> Seed() const;
  // Encounters rolled so far, rolls that failed but kept their number among them.
  std::uint64_t Rolled() const;
  // A script's faces drawn and not yet drawn; none for other dice.
  std::size_t FacesUsed() const;
  std::size_t FacesLeft() const;
  // The desk's roll state as the last roll left it.
  RollState State() const;

 private:
  struct Parts;
  explicit Session(std::unique_ptr<Parts> parts);

  // The desk and the dice it reads through stay in place however the session is moved.
  std::unique_ptr<Parts> parts_;
};

}  // namespace quendrel
