// The window's evening without Qt: the encounters kept for browsing back with their
// notes, how the log names each, the reshapings, the sessions that shape them, and
// resume. The form (app/form1.h) only shows it; tests drive it without a widget.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/dice.h"
#include "evening/evening.h"
#include "session/owned_encounter.h"
#include "session/session.h"

namespace quendrel {

class SessionLog;

// An encounter of the evening as the history keeps it.
struct Kept {
  std::string text;    // as last shown, notes and all (UTF-8)
  std::string logged;  // what the log holds for it: its lines, or its notes last written
  std::optional<EncounterName> name;     // how a notes line names it; none: not in the log
  std::optional<OwnedEncounter> rolled;  // none for a roll that failed
  std::uint64_t id = 0;                  // the same for as long as it is kept
  bool toldUnlogged = false;             // that its notes cannot reach the log was said
  std::optional<std::uint64_t> from;     // the id of the one it was reshaped from

  // Its lines as rolled, for telling its notes apart; none for a roll that failed.
  std::span<const std::string> Lines() const {
    return rolled.has_value() ? std::span<const std::string>(rolled->lines)
                              : std::span<const std::string>();
  }
};

// What a shaping of the current encounter came to.
struct Shaped {
  enum class Outcome {
    kKept,            // a new encounter, kept after the one shaped and current now
    kDecidesNothing,  // Roll again on a die that decides nothing: nothing kept
    kUnchanged,       // Choose gave the same lines: nothing kept
    kRefused,         // the session refused it (`fault` says why): nothing kept
    kNotShapable,     // no such encounter or draw: nothing done
  };
  Outcome outcome = Outcome::kNotShapable;
  std::string fault;
};

// The name of a draw as the game master reads it: "townsfolk activity: d20 = 12".
std::string DrawName(const OwnedEncounter::Draw& draw);

class History {
 public:
  // Encounters kept for browsing back: far more than any evening rolls, and a bound on
  // what a window left rolling for days holds.
  static constexpr std::size_t kBound = 1000;

  // Rolls `dice` (the caller's, which must outlive the history) or, without, SeededDice
  // of `seed` or of the clock. Every encounter and notes go to `log`, if given.
  History(DiceSource* dice, std::optional<std::uint64_t> seed, SessionLog* log);

  // What goes wrong on the way (a log that does not take a line, a roll that fails), a
  // sentence each, for standard error.
  void OnProblem(std::function<void(const std::string&)> report) { report_ = std::move(report); }

  std::optional<std::uint64_t> Seed() const { return rolls_->Seed(); }
  SessionLog* Log() const { return log_; }
  bool Empty() const { return kept_.empty(); }
  std::size_t Size() const { return kept_.size(); }
  const Kept& At(std::size_t index) const { return kept_.at(index); }
  // The one the game master is on, an index; meaningless while Empty().
  std::size_t Current() const { return current_; }
  // The place in the evening of the encounter at `index`, from 1: kept ones dropped at
  // the front still count.
  std::uint64_t PlaceOf(std::size_t index) const { return firstKept_ + index; }
  // The place of the kept encounter `id`, if it is still kept.
  std::optional<std::uint64_t> PlaceOfId(std::uint64_t id) const;

  // Rolls the next encounter, logs it and keeps it after the newest; it becomes current.
  // A roll that fails is kept as what it says, and counted by the session all the same.
  void Roll(const Selections& selections);
  // The evening's session, for rolls the window makes in a batch (a prepared sheet): each
  // is then given to KeepRolled, so that the evening holds it as a click's.
  Session& Rolls() { return *rolls_; }
  // An encounter Rolls() has just rolled, or a roll of it that failed (`encounter` null,
  // `failure` what it says): logged and kept after the newest as Roll keeps one, and
  // current. Gives its place in the evening.
  std::uint64_t KeepRolled(const Encounter* encounter, const std::string& failure);

  // House tables from the next roll and shaping on; null: the built-in tables alone. The
  // log gets the tables' text on a line of its own before the first encounter rolled
  // with them (see docs/evening-format.md), so that the evening keeps them.
  void UseTables(std::shared_ptr<const house::TableSet> tables);
  const house::TableSet* Tables() const { return tables_.get(); }
  // Draw k (from 1) of the current encounter rolled again, or set to `face`; the
  // encounter given is logged, kept after it and made current.
  Shaped Reshape(std::size_t k, std::optional<int> face);
  // What each face of draw k (from 1) of the current encounter gives it, grouped as
  // Session::Faces groups them; none where it cannot be shaped. Throws as Choose does.
  std::vector<FaceOutcome> Faces(std::size_t k);
  // The text under the current encounter as the game master left it.
  void SetText(std::string text);
  // Writes the current encounter's notes when they differ from what the log holds.
  void WriteNotes();
  // Makes another encounter current, the notes of the one left written first. False
  // where there is no such encounter, or it is current already.
  bool Browse(std::size_t index);

  // Reopens the evening a log holds, before anything is rolled (see TForm1::Resume): read
  // with a bound of kBound encounters kept. Gives what it says of the file, worded.
  // `progress` is told the share of the session rolled again.
  std::vector<std::string> Resume(const Evening& evening,
                                  const std::function<void(double)>& progress = {});

 private:
  std::string LogEncounter(const Session& session, const Encounter& encounter);
  std::size_t Keep(const std::string& text, std::optional<OwnedEncounter> rolled,
                   std::optional<std::size_t> after = std::nullopt,
                   std::optional<std::uint64_t> from = std::nullopt);
  void KeepResumed(const Evening& evening);
  void Reseed(std::uint64_t seed);
  // The tables' line, where the log has not had the tables in use since they changed.
  std::string LogTables(const house::TableSet* tables);
  Session& ShaperFor(std::optional<std::uint64_t> seed);
  void Report(const std::string& problem) const;

  DiceSource* dice_;
  SessionLog* log_;
  // Rolls the encounters and counts them, failed rolls too; made again by a resume that
  // goes on with another seed.
  std::optional<Session> rolls_;
  std::deque<Kept> kept_;  // the evening's latest encounters, the oldest first
  // How the log names the encounter being rolled, once the log took it.
  std::optional<EncounterName> logging_;
  // How many reshaped encounters the log holds of each encounter (its seed and place), so
  // that the notes of the next one name it by its count.
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings_;
  std::map<std::optional<std::uint64_t>, Session> shapers_;  // by seed, made when needed
  std::uint64_t firstKept_ = 1;
  std::size_t current_ = 0;
  std::uint64_t nextId_ = 1;
  std::function<void(const std::string&)> report_;
  std::shared_ptr<const house::TableSet> tables_;  // in use, or null
  std::string tablesLogged_;  // the digest of the tables the log last had, if any
};

}  // namespace quendrel
