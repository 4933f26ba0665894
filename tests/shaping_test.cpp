// Shaping an encounter: one die rolled again or set to a face, the dice before it kept,
// the later ones kept by name and occurrence where they fit, and the result an ordinary
// encounter that its own draws roll again; the session's own rolls untouched by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "encounters/registry.h"
#include "engine/location_tables.h"
#include "session/kind_asked.h"
#include "session/messages.h"
#include "session/session.h"

namespace quendrel::testing {
namespace {

// An encounter held apart from the session that rolled it, as a front end keeps one
// it shows; View() gives it back as shaping takes it.
struct Kept {
  Selections selections;
  RollOutcome outcome;
  std::vector<std::string> lines;
  std::vector<DrawRecord> draws;
  std::optional<int> kindRoll;
  std::uint64_t n = 0;
  std::optional<KindAsked> asked;
  std::optional<std::uint64_t> reshapes;

  Encounter View() const {
    return {selections, outcome, lines, draws, kindRoll, n, asked, reshapes};
  }
};

Kept Keep(const Encounter& e) {
  return {e.selections,
          e.outcome,
          {e.lines.begin(), e.lines.end()},
          {e.draws.begin(), e.draws.end()},
          e.kindRoll,
          e.n,
          e.asked,
          e.reshapes};
}

std::vector<int> FacesOf(std::span<const DrawRecord> draws) {
  std::vector<int> faces;
  for (const DrawRecord& draw : draws) faces.push_back(draw.face);
  return faces;
}

std::string Describe(const Kept& e, std::size_t k) {
  std::string text = std::string(e.outcome.kind->name) + " on " +
                     std::string(e.outcome.table->name) + ", draw " + std::to_string(k) + " (" +
                     std::string(e.draws[k - 1].what) + "), faces";
  for (int face : FacesOf(e.draws)) text.append(" ").append(std::to_string(face));
  return text;
}

// The rule, checked on a result `r` of shaping draw k of `e`: the draws before k kept,
// draw k on the same die with the face chosen (or another one, rolled again), every
// later draw with e's face of the same name and occurrence where e had one that fits;
// and the result rolled again, line for line and draw for draw, by its own faces as a
// script with the same kind asked for.
void CheckRule(const Kept& e, std::size_t k, const Encounter& r, std::optional<int> chosen) {
  ASSERT_GE(r.draws.size(), k);
  for (std::size_t i = 0; i + 1 < k; ++i) {
    EXPECT_EQ(r.draws[i].sides, e.draws[i].sides) << "draw " << i + 1;
    EXPECT_EQ(r.draws[i].face, e.draws[i].face) << "draw " << i + 1;
    EXPECT_EQ(r.draws[i].what, e.draws[i].what) << "draw " << i + 1;
  }
  const DrawRecord& die = r.draws[k - 1];
  EXPECT_EQ(die.sides, e.draws[k - 1].sides);
  EXPECT_EQ(die.what, e.draws[k - 1].what);
  if (chosen) {
    EXPECT_EQ(die.face, *chosen);
  } else {
    EXPECT_NE(die.face, e.draws[k - 1].face);
  }
  std::map<std::string_view, std::vector<int>> facesByName;
  for (const DrawRecord& draw : e.draws) facesByName[draw.what].push_back(draw.face);
  std::map<std::string_view, std::size_t> seen;
  for (std::size_t j = 0; j < r.draws.size(); ++j) {
    const DrawRecord& draw = r.draws[j];
    const std::size_t occurrence = seen[draw.what]++;
    if (j < k) continue;
    const std::vector<int>& faces = facesByName[draw.what];
    if (occurrence < faces.size() && faces[occurrence] <= draw.sides) {
      EXPECT_EQ(draw.face, faces[occurrence])
          << "draw " << j + 1 << " (" << draw.what << ") is occurrence " << occurrence + 1;
    }
    EXPECT_GE(draw.face, 1);
    EXPECT_LE(draw.face, draw.sides);
  }
  EXPECT_EQ(r.n, e.n);
  EXPECT_EQ(r.reshapes, e.n);
  EXPECT_EQ(r.asked, e.asked);

  Session replay = Session::Scripted(FacesOf(r.draws));
  const Encounter& again = replay.Roll(e.selections, e.asked);
  EXPECT_EQ(std::vector<std::string>(again.lines.begin(), again.lines.end()),
            std::vector<std::string>(r.lines.begin(), r.lines.end()));
  EXPECT_EQ(FacesOf(again.draws), FacesOf(r.draws));
  EXPECT_EQ(replay.FacesLeft(), 0u);
  EXPECT_EQ(again.outcome.kind, r.outcome.kind);
  EXPECT_EQ(again.kindRoll, r.kindRoll);
}

bool SameLines(const Kept& e, const Encounter& r) {
  return std::equal(e.lines.begin(), e.lines.end(), r.lines.begin(), r.lines.end());
}

// The faces a sweep chooses for a die: every one of a small die; of a large one the
// ends, the middle and the neighbours of the face it showed.
std::vector<int> FacesToChoose(const DrawRecord& die) {
  if (die.sides <= 24) {
    std::vector<int> all(static_cast<std::size_t>(die.sides));
    for (int face = 1; face <= die.sides; ++face) all[static_cast<std::size_t>(face - 1)] = face;
    return all;
  }
  std::set<int> some{1,        2, die.sides / 3, die.sides / 2, 2 * die.sides / 3, die.sides - 1,
                     die.sides};
  if (die.face > 1) some.insert(die.face - 1);
  if (die.face < die.sides) some.insert(die.face + 1);
  return {some.begin(), some.end()};
}

// Every draw of `e` chosen and rolled again, the rule checked each time; "again" finds
// a change wherever a chosen face made one. Gives how many draws decided nothing.
int ShapeEveryDraw(Session& session, const Kept& e) {
  int decidedNothing = 0;
  const Encounter view = e.View();
  for (std::size_t k = 1; k <= e.draws.size(); ++k) {
    SCOPED_TRACE(Describe(e, k));
    bool changes = false;
    for (int face : FacesToChoose(e.draws[k - 1])) {
      const Encounter& chosen = session.Choose(view, k, face);
      CheckRule(e, k, chosen, face);
      if (face == e.draws[k - 1].face) {
        EXPECT_TRUE(SameLines(e, chosen)) << "the face it had gives the encounter it was";
      }
      changes = changes || !SameLines(e, chosen);
    }
    const Encounter* again = session.Again(view, k);
    if (again == nullptr) {
      EXPECT_FALSE(changes) << "a chosen face changes the lines, but again found none";
      ++decidedNothing;
      continue;
    }
    CheckRule(e, k, *again, std::nullopt);
    EXPECT_FALSE(SameLines(e, *again)) << "again gave the lines it had";
  }
  return decidedNothing;
}

// Up to three selections whose table holds the kind: the first, one between, the last.
std::vector<Selections> SelectionsHolding(Kind kind) {
  std::vector<Selections> holding;
  for (const Selections& selections : AllSelections()) {
    if (ChooseTable(selections)->Holds(kind)) holding.push_back(selections);
  }
  if (holding.size() > 3) holding = {holding.front(), holding[holding.size() / 2], holding.back()};
  return holding;
}

// The sweep: for every kind, on selections that hold it, encounters rolled with that
// kind asked for (so the d100's rerolls are shaped too) and without; every draw shaped.
// A twin session that never shapes rolls the same encounters all along.
TEST(Shaping, EveryDrawOfEveryKindKeepsTheRuleAndReplays) {
  int decidedNothing = 0;
  int draws = 0;
  for (const KindEntry& entry : Kinds()) {
    for (const Selections& selections : SelectionsHolding(entry.kind)) {
      SCOPED_TRACE(std::string(entry.name) + " on " + std::string(ChooseTable(selections)->name));
      const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(entry.kind);
      Session session = Session::Seeded(seed);
      Session twin = Session::Seeded(seed);
      for (int i = 0; i < 4;) {
        const std::optional<KindAsked> asked =
            i < 3 ? std::optional<KindAsked>(entry.kind) : std::nullopt;
        const Kept e = Keep(session.Roll(selections, asked));
        const Kept twins = Keep(twin.Roll(selections, asked));
        ASSERT_EQ(e.lines, twins.lines);
        ASSERT_EQ(FacesOf(e.draws), FacesOf(twins.draws));
        if (asked) {
          ASSERT_EQ(e.outcome.kind->kind, entry.kind);
        }
        // The set leaves out encounters of a rare kind that took many rolls of the d100 to
        // reach: each of those rolls shaped is a roll of all of them, tried face by face.
        if (e.draws.size() > 6 && e.draws[6].what == e.draws.front().what) continue;
        ++i;
        decidedNothing += ShapeEveryDraw(session, e);
        draws += static_cast<int>(e.draws.size());
        ASSERT_EQ(session.State(), twin.State()) << "shaping changed the session's roll state";
        ASSERT_EQ(session.Rolled(), twin.Rolled());
      }
    }
  }
  // Both kinds of die are met: the sweep is not vacuous either way.
  EXPECT_GT(decidedNothing, 0);
  EXPECT_GT(draws - decidedNothing, 1000);
}

// A reshaped encounter's draws sit where its own path draws them: the second "band size"
// takes the encounter's second, wherever it falls. In the poor quarter's main street by
// day, 8 is a barbarian band (its band sizes 1 and 7 the 4th and 6th draws), and 37 an
// adventurer, whose band size is its 2nd and 3rd.
TEST(Shaping, LaterDrawsTakeTheFaceOfTheSameNameAndOccurrence) {
  const Selections poorMainDay{1, 0, 0};
  Session session = Session::Scripted({8, 8, 20, 1, 3, 7, 6, 10, 15, 12}, 5);
  const Kept barbarians = Keep(session.Roll(poorMainDay));
  ASSERT_EQ(barbarians.outcome.kind->kind, Kind::Barbarian);
  ASSERT_EQ(barbarians.draws[3].what, "band size");
  ASSERT_EQ(barbarians.draws[5].what, "band size");

  const Encounter& adventurers = session.Choose(barbarians.View(), 1, 37);
  ASSERT_EQ(adventurers.outcome.kind->kind, Kind::Adventurer);
  ASSERT_GE(adventurers.draws.size(), 3u);
  EXPECT_EQ(adventurers.draws[1].what, "band size");
  EXPECT_EQ(adventurers.draws[2].what, "band size");
  EXPECT_EQ(adventurers.draws[1].face, 1);
  EXPECT_EQ(adventurers.draws[2].face, 7);
  CheckRule(barbarians, 1, adventurers, 37);
}

// Dice that the encounter's path draws but never reads: every face leaves the lines as
// they are, and again says so rather than give the same encounter as new. The town by
// day, 14: the watch, whose second die is drawn and not read on this path.
TEST(Shaping, AgainOnADieThatDecidesNothingSaysSo) {
  const Selections townDay{0, 0, 0};
  Session session = Session::Scripted({14, 9, 1, 3, 2}, 1);
  const Kept watch = Keep(session.Roll(townDay));
  ASSERT_EQ(watch.outcome.kind->kind, Kind::Town);
  const Encounter view = watch.View();
  EXPECT_EQ(session.Again(view, 2), nullptr);
  for (int face = 1; face <= watch.draws[1].sides; ++face) {
    EXPECT_TRUE(SameLines(watch, session.Choose(view, 2, face))) << face;
  }
  // The kind's die decides all.
  const Encounter* other = session.Again(view, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(SameLines(watch, *other));
  EXPECT_EQ(DecidesNothingMessage(2, watch.draws[1]),
            "draw 2 (" + std::string(watch.draws[1].what) + "), a d" +
                std::to_string(watch.draws[1].sides) +
                ", decides nothing in this encounter: no face of it changes the lines");
}

// The new faces come from a stream of the session's own: the same seed shapes alike,
// whether the encounter came from that seed or from a script of its faces with that
// seed given for shaping; and "again" after "again" goes on along the stream.
TEST(Shaping, TheShapingStreamIsTheSessionsOwnAndReproducible) {
  const Selections selections{2, 1, 2};
  for (std::uint64_t seed : {std::uint64_t{3}, std::uint64_t{44}, ~std::uint64_t{0}}) {
    Session seeded = Session::Seeded(seed);
    const Kept e = Keep(seeded.Roll(selections));
    Session scripted = Session::Scripted(FacesOf(e.draws), seed);
    const Kept same = Keep(scripted.Roll(selections));
    ASSERT_EQ(same.lines, e.lines);
    EXPECT_EQ(seeded.ShapingSeed(), seed);
    EXPECT_EQ(scripted.ShapingSeed(), seed);
    for (std::size_t k = 1; k <= e.draws.size(); ++k) {
      const Encounter* a = seeded.Again(e.View(), k);
      const Encounter* b = scripted.Again(same.View(), k);
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (a != nullptr) {
        EXPECT_EQ(FacesOf(a->draws), FacesOf(b->draws)) << "draw " << k;
      }
    }
  }

  // A d20 rolled again and again shows more than one face along the way.
  Session session = Session::Seeded(9);
  const Kept townsperson = Keep(session.Roll({1, 0, 0}, Kind::Townsperson));
  ASSERT_EQ(townsperson.draws[1].what, "townsperson kind");
  std::set<int> faces;
  for (int i = 0; i < 8; ++i) faces.insert(session.Again(townsperson.View(), 2)->draws[1].face);
  EXPECT_GT(faces.size(), 2u);
  // A script without a shaping seed gets one from the clock, below 2^53.
  EXPECT_LT(Session::Scripted({100}).ShapingSeed(), std::uint64_t{1} << 53);
}

// Shaping leaves everything of the session's own as it was, whatever it shapes: its next
// rolls are those of a twin that never shaped, and so is its roll state in between.
TEST(Shaping, TheSessionsOwnRollsAreThoseOfATwinThatNeverShaped) {
  for (const Selections& selections : {Selections{1, 0, 0}, Selections{3, 1, 2}}) {
    Session session = Session::Seeded(77);
    Session twin = Session::Seeded(77);
    for (int n = 0; n < 30; ++n) {
      const Encounter& rolled = session.Roll(selections);
      const std::vector<std::string> lines(rolled.lines.begin(), rolled.lines.end());
      const Encounter& twins = twin.Roll(selections);
      ASSERT_EQ(lines, std::vector<std::string>(twins.lines.begin(), twins.lines.end()));
      // The encounter shown is the session's last; shaping it, and shaping what that
      // gives, leaves it in place.
      const Encounter* shaped = &rolled;
      for (int i = 0; i < n % 4 + 1; ++i) {
        const Encounter* next =
            session.Again(*shaped, 1 + static_cast<std::size_t>(i) % 2 % shaped->draws.size());
        if (next != nullptr) shaped = next;
      }
      EXPECT_EQ(std::vector<std::string>(rolled.lines.begin(), rolled.lines.end()), lines);
      ASSERT_EQ(session.State(), twin.State());
    }
  }
  Session scripted = Session::Scripted({45, 6, 2, 10, 8, 100}, 1);
  const Encounter& first = scripted.Roll({1, 0, 0});
  scripted.Choose(first, 2, 12);
  scripted.Again(first, 1);
  EXPECT_EQ(scripted.FacesUsed(), 5u);
  EXPECT_EQ(scripted.Rolled(), 1u);
  EXPECT_EQ(scripted.Roll({1, 0, 0}).lines.front(), "100 Special");
}

// A reshaped encounter's line is its own line with one key added, the n of the
// encounter it reshapes, after the seed and n a seeded session writes.
TEST(Shaping, TheLineOfAReshapedEncounterAddsReshapes) {
  const Selections selections{1, 0, 0};
  Session seeded = Session::Seeded(12);
  seeded.Roll(selections);
  const Kept second = Keep(seeded.Roll(selections));
  const Encounter& shaped = seeded.Choose(second.View(), 1, 45);
  std::string line;
  seeded.AppendJsonLine(line, shaped);

  Session replay = Session::Scripted(FacesOf(shaped.draws));
  std::string replayed;
  replay.AppendJsonLine(replayed, replay.Roll(selections));
  ASSERT_EQ(replayed.back(), '\n');
  replayed.insert(replayed.size() - 2, R"(,"seed":12,"n":2,"reshapes":2)");
  EXPECT_EQ(line, replayed);

  Session scripted = Session::Scripted(FacesOf(second.draws), 12);
  std::string scriptLine;
  scripted.AppendJsonLine(scriptLine, scripted.Choose(scripted.Roll(selections), 1, 45));
  const std::string end = "\"reshapes\":1}\n";
  EXPECT_EQ(scriptLine.substr(scriptLine.size() - end.size()), end)
      << "a script's encounter is named by its place in the run";
  EXPECT_EQ(scriptLine.find("\"seed\""), std::string::npos) << scriptLine;
}

// A draw or face that does not fit is refused before any die is drawn, naming the draw,
// its die and the range; an encounter given back whose draws are not its selections'
// dice is refused once that is seen. Neither touches the session.
TEST(Shaping, ADrawOrFaceThatDoesNotFitIsRefused) {
  const Selections poorMainDay{1, 0, 0};
  Session session = Session::Scripted({45, 6, 2, 10, 8}, 1);
  const Kept drunk = Keep(session.Roll(poorMainDay));
  ASSERT_EQ(drunk.draws.size(), 5u);
  const RollState state = session.State();
  struct Case {
    std::size_t k;
    std::optional<int> face;  // none: again
    ShapeError::Fault fault;
    std::string message;
  };
  const Case cases[] = {
      {0, std::nullopt, ShapeError::Fault::kNoSuchDraw,
       "this encounter has no draw 0; it has 5 draws, 1 to 5"},
      {6, std::nullopt, ShapeError::Fault::kNoSuchDraw,
       "this encounter has no draw 6; it has 5 draws, 1 to 5"},
      {6, 1, ShapeError::Fault::kNoSuchDraw,
       "this encounter has no draw 6; it has 5 draws, 1 to 5"},
      {2, 21, ShapeError::Fault::kBadFace,
       "draw 2 (townsperson kind) is a d20: its faces are 1 to 20, not 21"},
      {1, 0, ShapeError::Fault::kBadFace,
       "draw 1 (location table) is a d100: its faces are 1 to 100, not 0"},
      {3, -4, ShapeError::Fault::kBadFace,
       "draw 3 (" + std::string(drunk.draws[2].what) + ") is a d2: its faces are 1 to 2, not -4"},
  };
  for (const Case& c : cases) {
    try {
      if (c.face) {
        session.Choose(drunk.View(), c.k, *c.face);
      } else {
        session.Again(drunk.View(), c.k);
      }
      ADD_FAILURE() << c.message;
    } catch (const ShapeError& error) {
      EXPECT_EQ(error.fault(), c.fault);
      EXPECT_EQ(error.what(), c.message);
    }
  }
  EXPECT_EQ(ChosenFaceMessage(1, drunk.draws[1], 21, true),
            "encounter.draws[1] (townsperson kind) is a d20: its faces are 1 to 20, not 21");
  EXPECT_EQ(NoSuchDrawMessage(4, 4, true),
            "encounter.draws has no place 4; it has 4 draws, at 0 to 3");
  EXPECT_EQ(NoSuchDrawMessage(1, 1, true), "encounter.draws has no place 1; it has 1 draw, at 0");
  EXPECT_EQ(NoSuchDrawMessage(2, 1), "this encounter has no draw 2; it has 1 draw");

  // Draws given back that are not the dice of the selections: a d6 where the townsperson
  // rolls a d20, and a secret police who would draw on after the d100.
  Kept wrongDie = drunk;
  wrongDie.draws[1].sides = 6;
  wrongDie.draws[1].face = 3;
  Kept tooMany = drunk;
  tooMany.draws = {{100, 100, "location table"}, {6, 1, "more"}};
  struct Given {
    const Kept* e;
    std::size_t k;
    std::string message;
  };
  const Given givens[] = {
      {&wrongDie, 3,
       "the encounter's draws are not the dice its selections roll: draw 2 is a d20, where the "
       "encounter has [6,3]"},
      {&wrongDie, 2,
       "the encounter's draws are not the dice its selections roll: draw 2 is a d20, where the "
       "encounter has [6,3]"},
      {&tooMany, 2,
       "the encounter's draws are not the dice its selections roll: the roll ends before draw "
       "2, where the encounter has [6,1]"},
  };
  for (const Given& g : givens) {
    try {
      session.Choose(g.e->View(), g.k, 1);
      ADD_FAILURE() << g.message;
    } catch (const ShapeError& error) {
      EXPECT_EQ(error.fault(), ShapeError::Fault::kNotItsDice);
      EXPECT_EQ(error.what(), g.message);
    }
  }
  EXPECT_EQ(session.State(), state);
  EXPECT_EQ(session.Rolled(), 1u);
  // Refused shapings leave shaping usable.
  CheckRule(drunk, 2, session.Choose(drunk.View(), 2, 12), 12);
}

// A kind inside a kind: the townsperson's d20 rolled again, each roll a draw, until it
// gives the one asked for; its draws, as a script with the same ask, roll it again.
TEST(Shaping, AKindInsideAKindRollsItsDieAgainUntilItGivesIt) {
  ASSERT_EQ(InnerKinds().size(), 10u);
  const Selections selections{1, 1, 1};
  for (const InnerKind& inner : InnerKinds()) {
    SCOPED_TRACE(std::string(inner.heading));
    const std::optional<KindAsked> asked = KindAskedByName(inner.heading);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->kind, Kind::Townsperson);
    EXPECT_EQ(asked->inner, &inner);
    Session session = Session::Seeded(31);
    bool rolledAgain = false;
    for (int i = 0; i < 20; ++i) {
      const Kept e = Keep(session.Roll(selections, asked));
      EXPECT_EQ(e.lines.front(), std::to_string(*e.kindRoll) + " " + std::string(inner.heading));
      std::size_t dice = 0;
      for (const DrawRecord& draw : e.draws) dice += draw.what == inner.table;
      EXPECT_GE(dice, 1u);
      rolledAgain = rolledAgain || dice > 1;
      Session replay = Session::Scripted(FacesOf(e.draws));
      const Encounter& again = replay.Roll(selections, asked);
      EXPECT_EQ(std::vector<std::string>(again.lines.begin(), again.lines.end()), e.lines);
      EXPECT_EQ(replay.FacesLeft(), 0u);
      if (i == 0) ShapeEveryDraw(session, e);
    }
    EXPECT_EQ(rolledAgain, inner.to - inner.from < 19) << "the d20 was rolled again";
  }
  // Every heading the table writes is a name --kind takes, in the forms people type.
  for (const char* typed : {"Townsperson: Peasant", "townsperson peasant", "TOWNSPERSON-PEASANT",
                            "townsperson_peasant", "Townsperson:Peasant"}) {
    const std::optional<KindAsked> asked = KindAskedByName(typed);
    ASSERT_TRUE(asked.has_value()) << typed;
    ASSERT_NE(asked->inner, nullptr) << typed;
    EXPECT_EQ(asked->inner->heading, "Townsperson: Peasant");
  }
  EXPECT_EQ(KindAskedByName("townsperson nondescript")->inner->heading,
            "Townsperson: Non-descript");
  EXPECT_EQ(KindAskedByName("Townsperson")->inner, nullptr);
  EXPECT_FALSE(KindAskedByName("Townsperson: Barbarian").has_value());
  EXPECT_FALSE(KindAskedByName("peasant").has_value()) << "the whole heading, not its end";
}

// The lines an outcome of Faces says its faces give: the encounter's own, with the
// changed lines in their places.
std::vector<std::string> LinesOf(const Kept& e, const FaceOutcome& outcome) {
  std::vector<std::string> lines(e.lines);
  lines.resize(outcome.lineCount);
  for (const FaceOutcome::Line& line : outcome.changed) lines.at(line.at) = line.text;
  return lines;
}

// Every face of a die once, in groups that read alike, each what a Choose of that face
// then gives; the faces that change nothing in one group, which holds the face shown.
// Cases: every draw of a townsperson and of a warrior (a kind's d20, counts, the
// d100), and a watch's die that decides nothing.
TEST(Shaping, FacesGiveEachFaceAsChooseThenGivesIt) {
  struct Case {
    std::uint64_t seed;
    Selections selections;
    std::optional<KindAsked> asked;
  };
  for (const Case& c :
       {Case{3, {1, 0, 0}, std::nullopt}, Case{11, {1, 0, 0}, KindAskedByName("Warrior")},
        Case{5, {2, 1, 2}, KindAskedByName("Townsperson: Peasant")}}) {
    Session session = Session::Seeded(c.seed);
    const Kept e = Keep(session.Roll(c.selections, c.asked));
    for (std::size_t k = 1; k <= e.draws.size(); ++k) {
      SCOPED_TRACE(Describe(e, k));
      const std::vector<FaceOutcome> outcomes = session.Faces(e.View(), k);
      std::vector<int> seen;
      std::size_t unchanged = 0;
      for (const FaceOutcome& outcome : outcomes) {
        ASSERT_FALSE(outcome.faces.empty());
        EXPECT_TRUE(std::is_sorted(outcome.faces.begin(), outcome.faces.end()));
        seen.insert(seen.end(), outcome.faces.begin(), outcome.faces.end());
        if (outcome.changesNothing) {
          ++unchanged;
          EXPECT_TRUE(outcome.changed.empty());
          EXPECT_NE(std::find(outcome.faces.begin(), outcome.faces.end(), e.draws[k - 1].face),
                    outcome.faces.end());
        } else {
          EXPECT_FALSE(outcome.changed.empty() && outcome.lineCount == e.lines.size());
        }
        // What the outcome says is what a Choose of each of its faces gives, called first
        // or after Faces, on a session that had done nothing else since the roll.
        for (int face : outcome.faces) {
          Session twin = Session::Seeded(c.seed);
          twin.Roll(c.selections, c.asked);
          if (face % 2 == 0) twin.Faces(e.View(), k);
          const Encounter& chosen = twin.Choose(e.View(), k, face);
          EXPECT_EQ(LinesOf(e, outcome),
                    std::vector<std::string>(chosen.lines.begin(), chosen.lines.end()))
              << "face " << face;
        }
      }
      std::sort(seen.begin(), seen.end());
      std::vector<int> all(static_cast<std::size_t>(e.draws[k - 1].sides));
      std::iota(all.begin(), all.end(), 1);
      EXPECT_EQ(seen, all);
      EXPECT_EQ(unchanged, 1u);
      // Two outcomes never read alike.
      for (std::size_t i = 0; i < outcomes.size(); ++i) {
        for (std::size_t j = i + 1; j < outcomes.size(); ++j) {
          EXPECT_NE(LinesOf(e, outcomes[i]), LinesOf(e, outcomes[j]));
        }
      }
    }
  }

  // A die that decides nothing: one outcome, every face, changing nothing.
  Session session = Session::Scripted({14, 9, 1, 3, 2}, 1);
  const Kept watch = Keep(session.Roll({0, 0, 0}));
  const std::vector<FaceOutcome> outcomes = session.Faces(watch.View(), 2);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].changesNothing);
  EXPECT_EQ(outcomes[0].faces.size(), static_cast<std::size_t>(watch.draws[1].sides));
}

TEST(Shaping, FacesOfADrawTheEncounterLacksAreRefused) {
  Session session = Session::Seeded(3);
  const Kept e = Keep(session.Roll({1, 0, 0}));
  for (std::size_t k : {std::size_t{0}, e.draws.size() + 1}) {
    try {
      session.Faces(e.View(), k);
      ADD_FAILURE() << "draw " << k << " was taken";
    } catch (const ShapeError& error) {
      EXPECT_EQ(error.fault(), ShapeError::Fault::kNoSuchDraw);
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
