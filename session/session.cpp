#include "session/session.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "encounters/registry.h"
#include "engine/kind_dice.h"
#include "engine/location_tables.h"
#include "house/house_tables.h"
#include "record/json_line.h"
#include "record/names.h"
#include "record/seed.h"
#include "session/messages.h"
#include "session/shaper.h"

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

// The shaping stream's seed from the session's: mixed (splitmix64's steps), so that its
// faces are not those of the encounters' stream on the same seed.
std::uint64_t ShapingStreamSeed(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15u;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

// Throws, before any die is drawn, what cannot be rolled at all.
void Check(const Selections& selections, const std::optional<KindAsked>& kind,
           const house::TableSet* tables) {
  if (!kind) return;
  const LocationTable* table = ChooseTable(selections);
  if (table == nullptr) {
    throw std::invalid_argument("one kind is asked for, but a selection is outside its items");
  }
  if (tables == nullptr && kind->house == nullptr) {
    if (!table->Holds(kind->kind)) {
      throw KindNotHereError(KindNotOnTableMessage(kind->kind, *table));
    }
    return;
  }
  if (!TableReaches(*table, kind->kind, tables, kind->house)) {
    throw KindNotHereError(KindNotMetMessage(*kind, *table, tables));
  }
}

// A desk with the dice it reads through: a draw goes from the desk, through the dice of
// a kind asked for, to a recorder and on to the dice of the roll. A path with no kind
// asked for has no step between that it does not need.
struct Bench {
  explicit Bench(DiceSource& dice) : recorder(dice) {}

  // One checked roll, its draws kept by `faces`, not counted here. A roll that throws
  // leaves no encounter; where `keep` says, it puts the roll state back too.
  Encounter& RollOn(RecordingDice& faces, const Selections& selections,
                    const std::optional<KindAsked>& kind, bool keep) {
    // Each roll chooses the desk's dice, and no roll's choice outlives it.
    struct Rejoin {
      Bench& bench;
      ~Rejoin() { bench.desk.set_dice(bench.recorder); }
    } rejoin{*this};
    if (kind) {
      DiceSource& below =
          kindDice.emplace(faces, *ChooseTable(selections), kind->kind, tables, kind->house);
      desk.set_dice(kind->inner != nullptr ? innerDice.emplace(below, *kind->inner) : below);
    } else {
      desk.set_dice(faces);
    }

    if (keep) before.CopyFrom(desk);
    faces.Clear();
    last = {};
    try {
      last.outcome = RollCycle(desk, selections, Kinds(), tables);
    } catch (...) {
      if (keep) before.RestoreTo(desk);
      desk.lines.Clear();
      faces.Clear();
      throw;
    }
    last.selections = selections;
    last.lines = desk.lines;
    last.draws = faces.Draws();
    if (kind) last.kindRoll = kindDice->Roll();
    last.asked = kind;
    if (last.outcome.placed != nullptr) last.tables = tables->Digest();
    return last;
  }

  RecordingDice recorder;
  std::optional<KindDice> kindDice;
  std::optional<InnerKindDice> innerDice;
  Desk desk{recorder};

  const house::TableSet* tables = nullptr;  // the house tables in use, or none
  RollState before;  // as a roll that may be put back found it, in storage that stays
  Encounter last;
};

bool SameLines(std::span<const std::string> a, std::span<const std::string> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

struct Session::Parts {
  Parts(Source from, std::optional<std::uint64_t> seed_, std::vector<int> faces, DiceSource* own,
        std::uint64_t shapingSeed_)
      : seeded(seed_.value_or(0)),
        script(std::move(faces)),
        dice(from == Source::kSeed     ? static_cast<DiceSource&>(seeded)
             : from == Source::kScript ? static_cast<DiceSource&>(script)
                                       : *own),
        scripted(from == Source::kScript),
        seed(seed_),
        shapingSeed(shapingSeed_),
        shapingStream(ShapingStreamSeed(shapingSeed_)) {}

  // The encounter to reshape, taken in: its draws and lines are copied, since they may
  // live on the shaping desk, which the reshaped roll clears.
  void Take(const Encounter& encounter, std::size_t k) {
    if (k < 1 || k > encounter.draws.size()) {
      throw ShapeError(ShapeError::Fault::kNoSuchDraw,
                       NoSuchDrawMessage(k, encounter.draws.size()));
    }
    shaper.From(encounter.draws);
    // Line by line into the strings kept from before, so their room is kept too.
    if (shapedFrom.size() < encounter.lines.size()) shapedFrom.resize(encounter.lines.size());
    std::copy(encounter.lines.begin(), encounter.lines.end(), shapedFrom.begin());
    shapedLines = encounter.lines.size();
    selections = encounter.selections;
    asked = encounter.asked;
    reshapes = encounter.n;
  }

  // The encounter taken in, with draw k (from 0) showing `face`, on a desk whose roll
  // state starts zeroed, as a dice script's run starts: so its draws, given as a
  // script, roll it again.
  const Encounter& Shape(std::size_t k, int face) {
    shaper.Start(k, face);
    RollState{}.RestoreTo(shaping.desk);
    Encounter& shaped = shaping.RollOn(shaping.recorder, selections, asked, false);
    // A path that ends before draw k, where the draws given said it went on, is another
    // encounter's.
    if (shaper.Drawn() <= k) {
      throw ShapeError(ShapeError::Fault::kNotItsDice,
                       NotItsDiceMessage(shaper.Drawn() + 1, shaper.Draws()[shaper.Drawn()], 0));
    }
    shaped.n = reshapes;
    shaped.reshapes = reshapes;
    return shaped;
  }

  SeededDice seeded;
  ScriptedDice script;
  DiceSource& dice;  // the session's own: `seeded`, `script` or the caller's
  const bool scripted;
  const std::optional<std::uint64_t> seed;

  Bench rolls{dice};
  // RollFrom's draws go to the faces given for that roll.
  Relay given{dice};
  RecordingDice givenRecorder{given};
  mutable JsonLineWriter writer;
  std::uint64_t rolled = 0;

  // Shaping: its own stream and desk, and what it keeps of the encounter it reshapes.
  const std::uint64_t shapingSeed;
  SeededDice shapingStream;
  Shaper shaper{shapingStream};
  Bench shaping{shaper};
  // The lines, to tell whether a face changed them: the first `shapedLines` of these.
  std::vector<std::string> shapedFrom;
  std::size_t shapedLines = 0;
  Selections selections;
  std::optional<KindAsked> asked;
  std::uint64_t reshapes = 0;
  std::vector<int> otherFaces;  // the faces "again" tries, in storage that stays
  // The house tables in use, and every set used before: see UseTables.
  std::shared_ptr<const house::TableSet> tables;
  std::vector<std::shared_ptr<const house::TableSet>> tablesUsed;
};

Session::Session(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

Session Session::Seeded(std::uint64_t seed) {
  return Session(std::make_unique<Parts>(Source::kSeed, seed, std::vector<int>{}, nullptr, seed));
}

Session Session::Scripted(std::vector<int> faces, std::optional<std::uint64_t> shapingSeed) {
  return Session(std::make_unique<Parts>(Source::kScript, std::nullopt, std::move(faces), nullptr,
                                         shapingSeed.value_or(ClockSeed())));
}

Session Session::WithDice(DiceSource& dice, std::optional<std::uint64_t> seed) {
  return Session(std::make_unique<Parts>(Source::kCaller, seed, std::vector<int>{}, &dice,
                                         seed.value_or(ClockSeed())));
}

Session Session::Seeded(std::uint64_t seed, std::shared_ptr<const house::TableSet> tables) {
  Session session = Seeded(seed);
  session.UseTables(std::move(tables));
  return session;
}

void Session::UseTables(std::shared_ptr<const house::TableSet> tables) {
  Parts& p = *parts_;
  if (tables != nullptr &&
      std::find(p.tablesUsed.begin(), p.tablesUsed.end(), tables) == p.tablesUsed.end()) {
    p.tablesUsed.push_back(tables);
  }
  p.rolls.tables = tables.get();
  p.shaping.tables = tables.get();
  p.tables = std::move(tables);
}

const house::TableSet* Session::Tables() const { return parts_->tables.get(); }

const Encounter& Session::Roll(const Selections& selections, std::optional<KindAsked> kind) {
  Parts& p = *parts_;
  Check(selections, kind, p.tables.get());
  const std::size_t place = p.script.Used();
  try {
    p.rolls.RollOn(p.rolls.recorder, selections, kind, p.scripted);
  } catch (...) {
    if (p.scripted) {
      p.script.Rewind(place);
    } else {
      ++p.rolled;  // its dice were drawn all the same
    }
    throw;
  }
  p.rolls.last.n = ++p.rolled;
  return p.rolls.last;
}

const Encounter& Session::RollFrom(DiceSource& faces, const Selections& selections,
                                   std::optional<KindAsked> kind) {
  Parts& p = *parts_;
  Check(selections, kind, p.tables.get());
  p.given.To(faces);
  struct Rejoin {
    Parts& parts;
    ~Rejoin() { parts.given.To(parts.dice); }
  } rejoin{p};
  Encounter& last = p.rolls.RollOn(p.givenRecorder, selections, kind, true);
  last.n = p.rolled;
  return last;
}

const Encounter* Session::Again(const Encounter& encounter, std::size_t k) {
  Parts& p = *parts_;
  Check(encounter.selections, encounter.asked, p.tables.get());
  p.Take(encounter, k);
  const DrawRecord die = p.shaper.Draws()[k - 1];
  // The other faces, in an order drawn as they are tried (a shuffle one step at a time),
  // so the common case, where the first face tried changes the lines, draws once.
  std::vector<int>& faces = p.otherFaces;
  faces.clear();
  for (int face = 1; face <= die.sides; ++face) {
    if (face != die.face) faces.push_back(face);
  }
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const auto left = static_cast<int>(faces.size() - i);
    std::swap(faces[i], faces[i + static_cast<std::size_t>(p.shapingStream.Draw(left, {}))]);
    const Encounter& shaped = p.Shape(k - 1, faces[i]);
    if (!SameLines(shaped.lines, std::span(p.shapedFrom).first(p.shapedLines))) return &shaped;
  }
  return nullptr;
}

const Encounter& Session::Choose(const Encounter& encounter, std::size_t k, int face) {
  Parts& p = *parts_;
  Check(encounter.selections, encounter.asked, p.tables.get());
  p.Take(encounter, k);
  const DrawRecord& die = p.shaper.Draws()[k - 1];
  if (face < 1 || face > die.sides) {
    throw ShapeError(ShapeError::Fault::kBadFace, ChosenFaceMessage(k, die, face));
  }
  return p.Shape(k - 1, face);
}

std::vector<FaceOutcome> Session::Faces(const Encounter& encounter, std::size_t k) {
  Parts& p = *parts_;
  Check(encounter.selections, encounter.asked, p.tables.get());
  p.Take(encounter, k);
  const DrawRecord die = p.shaper.Draws()[k - 1];
  const std::span<const std::string> own = std::span(p.shapedFrom).first(p.shapedLines);
  // Each face starts from the stream as it is now, so that its fresh faces are those a
  // Choose of it would draw next; the stream is left there too.
  const SeededDice start = p.shapingStream;
  struct Rewind {
    Parts& parts;
    const SeededDice& start;
    ~Rewind() { parts.shapingStream = start; }
  } rewind{p, start};
  std::vector<FaceOutcome> outcomes;
  std::vector<std::vector<std::string>> linesOf;  // each outcome's lines, to group by
  for (int face = 1; face <= die.sides; ++face) {
    p.shapingStream = start;
    const Encounter& shaped = p.Shape(k - 1, face);
    std::size_t i = 0;
    while (i < linesOf.size() && !SameLines(linesOf[i], shaped.lines)) ++i;
    if (i == linesOf.size()) {
      linesOf.emplace_back(shaped.lines.begin(), shaped.lines.end());
      FaceOutcome& outcome = outcomes.emplace_back();
      outcome.changesNothing = SameLines(shaped.lines, own);
      outcome.lineCount = shaped.lines.size();
      for (std::size_t at = 0; at < shaped.lines.size() && !outcome.changesNothing; ++at) {
        if (at >= own.size() || own[at] != shaped.lines[at]) {
          outcome.changed.push_back({at, shaped.lines[at]});
        }
      }
    }
    outcomes[i].faces.push_back(face);
  }
  return outcomes;
}

std::uint64_t Session::ShapingSeed() const { return parts_->shapingSeed; }

void Session::AppendJsonLine(std::string& out, const Encounter& encounter) const {
  const Parts& p = *parts_;
  p.writer.Append(
      out, {encounter.selections, encounter.outcome, encounter.lines, encounter.draws, p.seed,
            encounter.n, encounter.kindRoll, encounter.reshapes, encounter.tables});
}

std::optional<std::uint64_t> Session::Seed() const { return parts_->seed; }
std::uint64_t Session::Rolled() const { return parts_->rolled; }
std::size_t Session::FacesUsed() const { return parts_->scripted ? parts_->script.Used() : 0; }
std::size_t Session::FacesLeft() const { return parts_->scripted ? parts_->script.Left() : 0; }
RollState Session::State() const { return RollState::Of(parts_->rolls.desk); }

}  // namespace quendrel
