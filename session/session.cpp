#include "session/session.h"

#include <stdexcept>
#include <utility>

#include "encounters/registry.h"
#include "engine/kind_dice.h"
#include "engine/location_tables.h"
#include "record/json_line.h"
#include "session/messages.h"

namespace quendrel {
namespace {

// Passes every draw on to a source that may change from one roll to the next.
class Relay final : public DiceSource {
 public:
  explicit Relay(DiceSource& to) : to_(&to) {}
  void To(DiceSource& to) { to_ = &to; }
  int Draw(int n, std::string_view what) override { return to_->Draw(n, what); }

 private:
  DiceSource* to_;
};

enum class Source { kSeed, kScript, kCaller };

}  // namespace

struct Session::Parts {
  Parts(Source from, std::optional<std::uint64_t> seed_, std::vector<int> faces, DiceSource* own)
      : seeded(seed_.value_or(0)),
        script(std::move(faces)),
        dice(from == Source::kSeed     ? static_cast<DiceSource&>(seeded)
             : from == Source::kScript ? static_cast<DiceSource&>(script)
                                       : *own),
        scripted(from == Source::kScript),
        seed(seed_) {}

  // Throws, before any die is drawn, what cannot be rolled at all.
  static void Check(const Selections& selections, std::optional<Kind> kind) {
    if (!kind) return;
    const LocationTable* table = ChooseTable(selections);
    if (table == nullptr) {
      throw std::invalid_argument("one kind is asked for, but a selection is outside its items");
    }
    if (!table->Holds(*kind)) throw std::invalid_argument(KindNotOnTableMessage(*kind, *table));
  }

  // One checked roll, its draws kept by `recorder`, not counted here. A roll that
  // throws leaves no encounter; where `keep` says, it puts the roll state back too.
  const Encounter& RollOn(RecordingDice& recorder, const Selections& selections,
                          std::optional<Kind> kind, bool keep) {
    // Each roll chooses the desk's dice, and no roll's choice outlives it.
    struct Rejoin {
      Parts& parts;
      ~Rejoin() { parts.desk.set_dice(parts.recorder); }
    } rejoin{*this};
    if (kind) {
      desk.set_dice(kindDice.emplace(recorder, *ChooseTable(selections), *kind));
    } else {
      desk.set_dice(recorder);
    }

    if (keep) before.CopyFrom(desk);
    recorder.Clear();
    last = {};
    try {
      last.outcome = RollCycle(desk, selections, Kinds());
    } catch (...) {
      if (keep) before.RestoreTo(desk);
      desk.lines.Clear();
      recorder.Clear();
      throw;
    }
    last.selections = selections;
    last.lines = desk.lines;
    last.draws = recorder.Draws();
    if (kind) last.kindRoll = kindDice->Roll();
    last.n = rolled;
    return last;
  }

  SeededDice seeded;
  ScriptedDice script;
  DiceSource& dice;  // the session's own: `seeded`, `script` or the caller's
  const bool scripted;
  const std::optional<std::uint64_t> seed;

  // A draw goes from the desk, through a kind's dice when one kind is asked for, to a
  // recorder and on to the session's dice or, for RollFrom, to the faces given for that
  // roll. The session's own path has no step between that it does not need.
  RecordingDice recorder{dice};
  Relay given{dice};
  RecordingDice givenRecorder{given};
  std::optional<KindDice> kindDice;
  Desk desk{recorder};

  RollState before;  // as a roll that may be put back found it, in storage that stays
  Encounter last;
  mutable JsonLineWriter writer;
  std::uint64_t rolled = 0;
};

Session::Session(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

Session Session::Seeded(std::uint64_t seed) {
  return Session(std::make_unique<Parts>(Source::kSeed, seed, std::vector<int>{}, nullptr));
}

Session Session::Scripted(std::vector<int> faces) {
  return Session(std::make_unique<Parts>(Source::kScript, std::nullopt, std::move(faces), nullptr));
}

Session Session::WithDice(DiceSource& dice, std::optional<std::uint64_t> seed) {
  return Session(std::make_unique<Parts>(Source::kCaller, seed, std::vector<int>{}, &dice));
}

const Encounter& Session::Roll(const Selections& selections, std::optional<Kind> kind) {
  Parts& p = *parts_;
  Parts::Check(selections, kind);
  const std::size_t place = p.script.Used();
  try {
    p.RollOn(p.recorder, selections, kind, p.scripted);
  } catch (...) {
    if (p.scripted) {
      p.script.Rewind(place);
    } else {
      ++p.rolled;  // its dice were drawn all the same
    }
    throw;
  }
  p.last.n = ++p.rolled;
  return p.last;
}

const Encounter& Session::RollFrom(DiceSource& faces, const Selections& selections,
                                   std::optional<Kind> kind) {
  Parts& p = *parts_;
  Parts::Check(selections, kind);
  p.given.To(faces);
  struct Rejoin {
    Parts& parts;
    ~Rejoin() { parts.given.To(parts.dice); }
  } rejoin{p};
  return p.RollOn(p.givenRecorder, selections, kind, true);
}

void Session::AppendJsonLine(std::string& out, const Encounter& encounter) const {
  const Parts& p = *parts_;
  p.writer.Append(out, {encounter.selections, encounter.outcome, encounter.lines, encounter.draws,
                        p.seed, encounter.n, encounter.kindRoll});
}

std::optional<std::uint64_t> Session::Seed() const { return parts_->seed; }
std::uint64_t Session::Rolled() const { return parts_->rolled; }
std::size_t Session::FacesUsed() const { return parts_->scripted ? parts_->script.Used() : 0; }
std::size_t Session::FacesLeft() const { return parts_->scripted ? parts_->script.Left() : 0; }
RollState Session::State() const { return RollState::Of(parts_->desk); }

}  // namespace quendrel
