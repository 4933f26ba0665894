// The roll session every front end rolls through: the same encounters as the engine's
// own cycle and the roller's lines, a failed roll put back, one kind on demand, and an
// encounter rolled again from given faces without touching the session's dice.
#include "session/session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "encounters/registry.h"
#include "engine/kind_dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"
#include "session/messages.h"
#include "tests/roller_support.h"

namespace quendrel::testing {
namespace {

std::vector<std::string> LinesOf(const Encounter& encounter) {
  return {encounter.lines.begin(), encounter.lines.end()};
}

// A seeded session rolls what the bare cycle rolls on the same seed, click for click,
// with every draw, and its JSON lines are the roller's for that seed.
TEST(Session, ASeededSessionIsTheCycleOnItsSeedAndWritesTheRollersLines) {
  struct Case {
    std::uint64_t seed;
    Selections selections;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {5, {1, 0, 0}, {"--setting", "poor", "--street", "main", "--light", "day"}},
      {77, {3, 1, 1}, {"--setting", "wealthy", "--street", "lesser", "--light", "evening"}},
      {18446744073709551615u,
       {0, 1, 2},
       {"--setting", "town", "--street", "lesser", "--light", "night"}},
  };
  constexpr int kCount = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    Session session = Session::Seeded(c.seed);
    SeededDice seeded(c.seed);
    RecordingDice recorder(seeded);
    Desk desk(recorder);
    std::string json;
    for (int n = 1; n <= kCount; ++n) {
      recorder.Clear();
      const RollOutcome outcome = RollCycle(desk, c.selections, Kinds());
      const Encounter& encounter = session.Roll(c.selections);
      ASSERT_EQ(LinesOf(encounter), std::vector<std::string>(desk.lines.begin(), desk.lines.end()));
      ASSERT_EQ(encounter.draws.size(), recorder.Draws().size());
      for (std::size_t i = 0; i < encounter.draws.size(); ++i) {
        EXPECT_EQ(encounter.draws[i].sides, recorder.Draws()[i].sides);
        EXPECT_EQ(encounter.draws[i].face, recorder.Draws()[i].face);
        EXPECT_EQ(encounter.draws[i].what, recorder.Draws()[i].what);
      }
      EXPECT_EQ(encounter.outcome.table, outcome.table);
      EXPECT_EQ(encounter.outcome.kind, outcome.kind);
      EXPECT_EQ(encounter.outcome.roll, recorder.Draws().front().face);
      EXPECT_EQ(encounter.kindRoll, std::nullopt);
      EXPECT_EQ(encounter.n, static_cast<std::uint64_t>(n));
      EXPECT_EQ(session.State(), RollState::Of(desk));
      session.AppendJsonLine(json, encounter);
    }
    std::vector<std::string> args = c.options;
    args.insert(args.end(),
                {"--seed", std::to_string(c.seed), "--count", std::to_string(kCount), "--json"});
    const Result rolled = Roll(args);
    ASSERT_EQ(rolled.code, kExitOk) << rolled.err;
    EXPECT_EQ(json, rolled.out);
    EXPECT_EQ(session.Seed(), c.seed);
    EXPECT_EQ(session.Rolled(), static_cast<std::uint64_t>(kCount));
  }
}

// In the poor quarter's main street by day 100 is the secret police, 45 a townsperson
// (who draws a d20 next) and 87 no encounter.
TEST(Session, AFailedScriptRollPutsTheSessionBackAndTheNextRollGoesOnFromThere) {
  const Selections poorMainDay{1, 0, 0};
  Session session = Session::Scripted({100, 45, 87});
  EXPECT_EQ(LinesOf(session.Roll(poorMainDay)).front(), "100 Special");
  const RollState after = session.State();
  ASSERT_EQ(after.EncounterRoll, 100);

  // The townsperson's d20 is given 87: the roll fails part way, having drawn 45.
  EXPECT_THROW(
      {
        try {
          session.Roll(poorMainDay);
        } catch (const DiceScriptError& error) {
          EXPECT_STREQ(error.what(), "draw 3 is a d20, but the script gives 87");
          throw;
        }
      },
      DiceScriptError);
  EXPECT_EQ(session.State(), after) << "the roll state as the first roll left it";
  EXPECT_EQ(session.FacesUsed(), 1u);
  EXPECT_EQ(session.FacesLeft(), 2u);
  EXPECT_EQ(session.Rolled(), 1u);

  // The next roll draws 45 again, and 87 after it: asked for no encounter, the d100 is
  // rolled again past the townsperson, each roll a draw, and the kind's d100 is kept.
  const Encounter& next = session.Roll(poorMainDay, Kind::No_encounter);
  EXPECT_EQ(LinesOf(next).front(), "87 No Encounter");
  ASSERT_EQ(next.draws.size(), 2u);
  EXPECT_EQ(next.draws[0].face, 45);
  EXPECT_EQ(next.draws[1].face, 87);
  EXPECT_EQ(next.draws[0].what, "location table");
  EXPECT_EQ(next.draws[1].what, "location table");
  EXPECT_EQ(next.kindRoll, 87);
  EXPECT_EQ(next.outcome.roll, 87);
  EXPECT_EQ(next.n, 2u);
  EXPECT_EQ(session.FacesLeft(), 0u);
  std::string json;
  session.AppendJsonLine(json, next);
  EXPECT_NE(json.find(R"("roll":87,)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("draws":[[100,45],[100,87]])"), std::string::npos) << json;
  EXPECT_EQ(json.find(R"("seed")"), std::string::npos) << "a script has no seed: " << json;
}

// A source that gives out on its second click's d100, having drawn it.
class GivesOutOnce final : public DiceSource {
 public:
  explicit GivesOutOnce(std::uint64_t seed) : dice_(seed) {}
  int Draw(int n, std::string_view what) override {
    const int face = dice_.Draw(n, what);
    if (what == "location table" && ++clicks_ == 2) throw std::runtime_error("lost");
    return face;
  }

 private:
  SeededDice dice_;
  int clicks_ = 0;
};

// Dice that cannot be put back keep the failed roll's number, since its dice were
// drawn: encounter n stays the n-th roll of the source.
TEST(Session, AFailedRollOnDiceThatCannotBePutBackKeepsItsNumber) {
  GivesOutOnce dice(21);
  Session session = Session::WithDice(dice, 21);
  const Selections selections{2, 1, 0};
  EXPECT_EQ(LinesOf(session.Roll(selections)), LinesOf(Session::Seeded(21).Roll(selections)));
  EXPECT_THROW(session.Roll(selections), std::runtime_error);
  EXPECT_EQ(session.Rolled(), 2u);
  const Encounter& third = session.Roll(selections);
  EXPECT_EQ(third.n, 3u);
  std::string json;
  session.AppendJsonLine(json, third);
  EXPECT_NE(json.find(R"("seed":21,"n":3})"), std::string::npos) << json;
}

// A kind the table never reaches would roll the d100 for ever: refused where the dice
// are built, and by the session before it draws anything.
TEST(Session, AKindTheTableLacksIsRefusedBeforeAnyDieIsDrawn) {
  const Selections townNight{0, 0, 2};
  const LocationTable& table = *ChooseTable(townNight);
  ASSERT_FALSE(table.Holds(Kind::Aristocrat));
  ASSERT_TRUE(table.Holds(Kind::Town));
  ScriptedDice script({1});
  EXPECT_THROW(KindDice(script, table, Kind::Aristocrat), std::invalid_argument);
  EXPECT_NO_THROW(KindDice(script, table, Kind::Town));
  EXPECT_EQ(script.Used(), 0u);

  Session session = Session::Seeded(8);
  try {
    session.Roll(townNight, Kind::Aristocrat);
    ADD_FAILURE() << "rolled a kind the table lacks";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(error.what(), KindNotOnTableMessage(Kind::Aristocrat, table));
  }
  EXPECT_EQ(session.Rolled(), 0u);
  EXPECT_EQ(LinesOf(session.Roll(townNight)), LinesOf(Session::Seeded(8).Roll(townNight)))
      << "nothing was drawn";

  Session scripted = Session::Scripted({5});
  EXPECT_THROW(scripted.Roll(townNight, Kind::Aristocrat), std::invalid_argument);
  EXPECT_EQ(scripted.FacesUsed(), 0u);
}

// An encounter's draws, given back, roll it again, and the session's own dice and count
// stay as they were: its next roll is the one a twin session rolls next.
TEST(Session, RollingFromGivenFacesLeavesTheSessionsDiceAndCountAlone) {
  for (const Selections& selections : {Selections{1, 0, 0}, Selections{3, 1, 2}}) {
    Session session = Session::Seeded(40);
    Session twin = Session::Seeded(40);
    for (int i = 0; i < 3; ++i) twin.Roll(selections);
    session.Roll(selections);
    session.Roll(selections);
    const Encounter& third = session.Roll(selections);
    const std::vector<std::string> lines = LinesOf(third);
    std::vector<int> faces;
    for (const DrawRecord& draw : third.draws) faces.push_back(draw.face);

    ScriptedDice again(faces);
    const Encounter& rolledAgain = session.RollFrom(again, selections);
    EXPECT_EQ(LinesOf(rolledAgain), lines);
    EXPECT_EQ(rolledAgain.n, 3u);
    EXPECT_EQ(again.Left(), 0u);
    EXPECT_EQ(session.Rolled(), 3u);

    // Faces that do not fit leave the roll state as it was.
    const RollState before = session.State();
    ScriptedDice tooFew({faces.front()});
    if (faces.size() > 1) {
      EXPECT_THROW(session.RollFrom(tooFew, selections), DiceScriptError);
      EXPECT_EQ(session.State(), before);
    }
    EXPECT_EQ(LinesOf(session.Roll(selections)), LinesOf(twin.Roll(selections)));
    EXPECT_EQ(session.Rolled(), 4u);
  }
}

// The registers of a roll state a failed roll changed before it failed, by name.
std::vector<const char*> ChangedRegisters(const RollState& a, const RollState& b) {
  std::vector<const char*> changed;
  if (a.EncounterRoll != b.EncounterRoll) changed.push_back("EncounterRoll");
  const std::int32_t RollState::*rolls[] = {&RollState::Roll1, &RollState::Roll2,
                                            &RollState::Roll3, &RollState::Roll4,
                                            &RollState::Roll5, &RollState::Roll6};
  const char* names[] = {"Roll1", "Roll2", "Roll3", "Roll4", "Roll5", "Roll6"};
  for (std::size_t i = 0; i < 6; ++i) {
    if (a.*rolls[i] != b.*rolls[i]) changed.push_back(names[i]);
  }
  if (a.EncounterText != b.EncounterText) changed.push_back("EncounterText");
  if (a.PluralFlag != b.PluralFlag) changed.push_back("PluralFlag");
  return changed;
}

// A script that runs out part way through an encounter puts back every register of the
// roll state, whichever the failed roll had written: by Roll and by RollFrom. A bare desk
// that nothing puts back shows what the failed roll had changed, so the cases are known
// to change each register at least once before they fail.
TEST(Session, AFailedRollPutsEveryRegisterBack) {
  std::set<std::string> changedSomewhere;
  for (const Selections& selections : AllSelections()) {
    Session seeded =
        Session::Seeded(40 + static_cast<std::uint64_t>(selections.Setting * 10 +
                                                        selections.Street * 3 + selections.Light));
    std::vector<int> previous;
    for (int i = 0; i < 40; ++i) {
      std::vector<int> faces;
      for (const DrawRecord& draw : seeded.Roll(selections).draws) faces.push_back(draw.face);
      if (!previous.empty()) {
        for (std::size_t given = 1; given < faces.size(); ++given) {
          std::vector<int> script(previous);
          script.insert(script.end(), faces.begin(), faces.begin() + static_cast<long>(given));
          SCOPED_TRACE("encounter " + std::to_string(i + 1) + ", " + std::to_string(given) +
                       " of its faces given");

          ScriptedDice bare(script);
          Desk desk(bare);
          RollCycle(desk, selections, Kinds());
          const RollState before = RollState::Of(desk);
          EXPECT_THROW(RollCycle(desk, selections, Kinds()), DiceScriptError);
          for (const char* name : ChangedRegisters(before, RollState::Of(desk))) {
            changedSomewhere.insert(name);
          }

          Session session = Session::Scripted(script, 1);
          session.Roll(selections);
          ASSERT_EQ(session.State(), before);
          EXPECT_THROW(session.Roll(selections), DiceScriptError);
          EXPECT_EQ(session.State(), before);
          ScriptedDice part(
              std::vector<int>(faces.begin(), faces.begin() + static_cast<long>(given)));
          EXPECT_THROW(session.RollFrom(part, selections), DiceScriptError);
          EXPECT_EQ(session.State(), before);
        }
      }
      previous = std::move(faces);
    }
  }
  EXPECT_EQ(changedSomewhere,
            (std::set<std::string>{"EncounterRoll", "Roll1", "Roll2", "Roll3", "Roll4", "Roll5",
                                   "Roll6", "EncounterText", "PluralFlag"}));
}

}  // namespace
}  // namespace quendrel::testing
