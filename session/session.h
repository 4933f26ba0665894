// A roll session: what the roller's run, the window's evening and the web module's
// session share. It holds the dice (a seed, a script, or a source of the caller's own),
// the recorder of every draw, the desk with its roll state, and the writer of the JSON
// line, and rolls one encounter at a time, counting them; and it shapes an encounter
// (one die rolled again, or set to a face) on a desk and a stream of its own. The front
// ends only ask for a roll or a shaping and show it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "engine/roll_cycle.h"
#include "session/kind_asked.h"

namespace quendrel::house {
class TableSet;
}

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
  std::optional<KindAsked> asked;      // the kind asked for, which a shaping asks for again
  // A reshaped encounter: the n of the one it reshapes, which is its own n too. Its JSON
  // line carries it as "reshapes".
  std::optional<std::uint64_t> reshapes;
  // An encounter whose d100 a house file placed (outcome.placed): the digest of that
  // file, which its JSON line carries as "tables"; empty for every other encounter.
  std::string_view tables = {};
};

// A draw or a face that does not fit the encounter to be shaped, said before any die is
// drawn; or an encounter given back whose draws are not the dice its selections roll.
class ShapeError : public std::invalid_argument {
 public:
  enum class Fault { kNoSuchDraw, kBadFace, kNotItsDice };
  ShapeError(Fault fault, const std::string& message)
      : std::invalid_argument(message), fault_(fault) {}
  Fault fault() const { return fault_; }

 private:
  Fault fault_;
};

// What one or more faces of a die give an encounter (Session::Faces): the faces, and the
// lines of the encounter each then reads where they differ from the encounter's own.
struct FaceOutcome {
  // A line of the encounter a face gives, at its place, that is not the encounter's line
  // there.
  struct Line {
    std::size_t at;  // from 0, among the lines of the encounter the face gives
    std::string text;
  };
  std::vector<int> faces;  // ascending: each gives these same lines
  // The face gives the encounter's own lines: the face it shows is among these. Such
  // faces decide nothing here, and `changed` is empty.
  bool changesNothing = false;
  std::vector<Line> changed;  // in line order
  std::size_t lineCount = 0;  // the lines of the encounter the face gives
};

// A kind asked for that the selections' table never reaches, said before any die is drawn.
class KindNotHereError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Session {
 public:
  // Rolls SeededDice(seed), as quendrel-roll --seed does; each JSON line carries the seed.
  // It shapes on the same seed.
  static Session Seeded(std::uint64_t seed);
  // The same, rolling the house tables given beside the built-in kinds.
  static Session Seeded(std::uint64_t seed, std::shared_ptr<const house::TableSet> tables);
  // Answers each draw with the next face of the script (faces 1..N, as on the die). It
  // shapes on `shapingSeed`, or one from the clock.
  static Session Scripted(std::vector<int> faces,
                          std::optional<std::uint64_t> shapingSeed = std::nullopt);
  // Rolls the caller's own source, which must outlive the session; `seed` is the seed
  // that source stands for, if any, for the JSON lines, and the one it shapes on (else
  // one from the clock).
  static Session WithDice(DiceSource& dice, std::optional<std::uint64_t> seed = std::nullopt);

  // A session moves as a whole (its encounters' spans still hold); the session moved
  // from is only to be given another or destroyed.
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  ~Session();

  // Rolls the next encounter on the selections; with a kind, the click's d100 is rolled
  // again until it reaches that kind, each roll a draw of its own.
  //
  // A kind the selections' table never reaches throws KindNotHereError with the
  // roller's message, before any die is drawn. A roll that throws part way (a script
  // that runs out or gives a face its die lacks, a fault in a generator) shows no
  // encounter. A script goes back to where the roll began, and the roll state with it,
  // so the session is as it was. Other dice cannot be put back: that roll keeps its
  // number, so that encounter n stays the n-th roll of the seed's stream.
  // A kind inside a kind (KindAsked::inner) has the kind's own die rolled again the same
  // way until it gives that one.
  const Encounter& Roll(const Selections& selections, std::optional<KindAsked> kind = std::nullopt);

  // Rolls one encounter from `faces` instead of the session's dice, on the same desk and
  // with the same checks, leaving the session's dice and count as they are: the
  // encounter has the number of the last one rolled. A roll that throws puts the roll
  // state back.
  const Encounter& RollFrom(DiceSource& faces, const Selections& selections,
                            std::optional<KindAsked> kind = std::nullopt);

  // Shaping. `encounter` is one this session rolled or shaped, or one given back with
  // its selections, kind asked for, draws, lines and n. Its draw k (from 1, as the
  // roller's messages count draws) gets a new face; the draws before it keep theirs;
  // every later draw takes the encounter's face for the same name (`what`) and the same
  // occurrence of that name where the encounter had one and it fits the die, and any
  // other draw a face of the session's shaping stream, which is not the stream of its
  // encounters. The result is an ordinary encounter of the same selections and kind
  // asked for, whose draws given as a script roll it again; it is numbered as the one it
  // reshapes, with `reshapes` set, and holds until the next shaping. The session's dice,
  // count, desk and last encounter stay as they were: shaping changes nothing that the
  // next roll gives.
  //
  // A k outside the encounter's draws, or a face outside its die, throws ShapeError
  // before any die is drawn; so does an encounter given back whose draws are not the
  // dice its selections roll, once that is seen.

  // Draw k rolled again: its other faces are tried in an order drawn from the shaping
  // stream until the lines differ. Null where no face changes them: this die decides
  // nothing in this encounter (kDecidesNothing).
  const Encounter* Again(const Encounter& encounter, std::size_t k);
  // Draw k set to `face`.
  const Encounter& Choose(const Encounter& encounter, std::size_t k, int face);
  // Each face of draw k, as Choose would give it, grouped by the lines it gives: faces
  // that read alike form one outcome, the faces that leave the encounter's lines as
  // they are form one outcome marked changesNothing; in the order of their first face.
  // Choose(encounter, k, f) called next gives exactly what the outcome of f says: the
  // shaping stream is where Faces found it. Throws as Choose does.
  std::vector<FaceOutcome> Faces(const Encounter& encounter, std::size_t k);
  // The seed of the shaping stream.
  std::uint64_t ShapingSeed() const;

  // Appends the encounter (the last one rolled, or shaped) as the roller's JSON line and
  // its newline; a reshaped one adds "reshapes". A line that is not valid UTF-8 throws
  // std::invalid_argument and appends nothing.
  void AppendJsonLine(std::string& out, const Encounter& encounter) const;

  // House tables: from the next roll (and shaping) on, the faces `tables` places go to
  // its tables or the kinds it names; null goes back to the built-in tables alone. The
  // session keeps every set it was given for as long as it lives, since the draws of the
  // encounters rolled with one name their dice by views into it.
  void UseTables(std::shared_ptr<const house::TableSet> tables);
  // The set in use, or null.
  const house::TableSet* Tables() const;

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
