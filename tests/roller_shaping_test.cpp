// quendrel-roll --again and --choose: the run's encounter shaped as the session shapes
// it, printed as any encounter, replayed by its own draws; what does not fit refused
// with the draw, its die and its range; and townspeople asked for by their headings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/roller.h"
#include "encounters/registry.h"
#include "session/session.h"
#include "tests/roller_support.h"

namespace quendrel::testing {
namespace {

const std::string kHint = "Run with --help for the options.\n";

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The faces of a JSON line's draws, as --dice takes them.
std::string DiceOf(const std::string& line) {
  std::string dice;
  const nlohmann::json json = nlohmann::json::parse(line);
  for (const auto& draw : json["draws"]) {
    dice += (dice.empty() ? "" : ",") + std::to_string(draw[1].get<int>());
  }
  return dice;
}

// A line without the keys that name its place in a run: what --dice of its draws prints.
std::string Unplaced(const std::string& line) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(line);
  for (const char* key : {"seed", "n", "reshapes"}) json.erase(key);
  return json.dump() + "\n";
}

// The shaped encounter is the session's, for the same seed and steps, and its own draws
// given to --dice with the same options print it again, line for line.
TEST(RollerShaping, TheShapedEncounterIsTheSessionsAndReplaysByItsDraws) {
  struct Case {
    std::vector<std::string> options;  // selections and kind
    std::optional<KindAsked> kind;
    Selections selections;
    std::uint64_t seed;
    std::vector<std::string> steps;
  };
  const InnerKind* peasant = KindAskedByName("Townsperson: Peasant")->inner;
  const Case cases[] = {
      {{}, std::nullopt, {1, 0, 0}, 77, {"--again", "3"}},
      {{}, std::nullopt, {1, 0, 0}, 77, {"--again", "1"}},
      {{}, std::nullopt, {1, 0, 0}, 77, {"--choose", "2=4", "--again", "3"}},
      {{}, std::nullopt, {1, 0, 0}, 77, {"--again", "3", "--choose", "2=4"}},
      {{"--setting", "wealthy", "--street", "lesser", "--light", "night"},
       std::nullopt,
       {3, 1, 2},
       5,
       {"--again", "1", "--again", "1", "--choose", "1=50"}},
      {{"--kind", "aristocrat", "--setting", "wealthy"},
       Kind::Aristocrat,
       {3, 0, 0},
       8,
       {"--again", "1", "--again", "2"}},
      {{"--kind", "Townsperson: Peasant"},
       KindAsked(Kind::Townsperson, peasant),
       {1, 0, 0},
       2,
       {"--again", "1", "--choose", "2=3"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = With(c.options, c.steps);
    SCOPED_TRACE(::testing::PrintToString(args) + " seed " + std::to_string(c.seed));
    const Result json = Roll(With(args, {"--seed", std::to_string(c.seed), "--json"}));
    ASSERT_EQ(json.code, kExitOk) << json.err;
    ASSERT_EQ(Lines(json.out).size(), 1u);
    EXPECT_EQ(json.err, "");

    // The session on the same seed, shaped by the same steps.
    Session session = Session::Seeded(c.seed);
    const Encounter* e = &session.Roll(c.selections, c.kind);
    for (std::size_t i = 0; i < c.steps.size(); i += 2) {
      const std::string& value = c.steps[i + 1];
      if (c.steps[i] == "--again") {
        e = session.Again(*e, std::stoul(value));
      } else {
        e = &session.Choose(*e, std::stoul(value), std::stoi(value.substr(value.find('=') + 1)));
      }
      ASSERT_NE(e, nullptr);
    }
    std::string line;
    session.AppendJsonLine(line, *e);
    EXPECT_EQ(json.out, line);
    EXPECT_NE(line.find(",\"seed\":" + std::to_string(c.seed) + ",\"n\":1,\"reshapes\":1}\n"),
              std::string::npos);

    // Text mode prints its lines, and the trace its draws.
    const Result text = Roll(With(args, {"--seed", std::to_string(c.seed), "--trace"}));
    ASSERT_EQ(text.code, kExitOk);
    const nlohmann::json shaped = nlohmann::json::parse(json.out);
    std::string lines;
    for (const auto& l : shaped["lines"]) lines += l.get<std::string>() + "\n";
    EXPECT_EQ(text.out, lines);
    std::string trace = "seed: " + std::to_string(c.seed) + "\ndraws:";
    for (const auto& draw : shaped["draws"]) {
      trace += " d" + std::to_string(draw[0].get<int>()) + "=" + std::to_string(draw[1].get<int>());
    }
    EXPECT_EQ(text.err, trace + "\n");

    const Result replay = Roll(With(c.options, {"--dice", DiceOf(json.out), "--json"}));
    ASSERT_EQ(replay.code, kExitOk) << replay.err;
    EXPECT_EQ(replay.out, Unplaced(json.out));
  }
}

// With a script the new faces come from --seed, or from a clock seed that is told and
// replays the run; a seed's first encounter given as a script with that seed shapes as
// the seed does.
TEST(RollerShaping, AScriptShapesOnTheSeedGivenOrOnOneTold) {
  const Result seeded = Roll({"--seed", "41", "--json"});
  const std::string dice = DiceOf(seeded.out);
  for (const std::vector<std::string>& steps : {std::vector<std::string>{"--again", "1"},
                                                {"--again", "1", "--again", "1"},
                                                {"--choose", "1=20", "--again", "2"}}) {
    SCOPED_TRACE(::testing::PrintToString(steps));
    const Result bySeed = Roll(With(steps, {"--seed", "41"}));
    const Result byScript = Roll(With(steps, {"--dice", dice, "--seed", "41"}));
    ASSERT_EQ(byScript.code, kExitOk) << byScript.err;
    EXPECT_EQ(byScript.out, bySeed.out);
    EXPECT_EQ(byScript.err, "");

    const Result told = Roll(With(steps, {"--dice", dice, "--json"}));
    ASSERT_EQ(told.code, kExitOk) << told.err;
    ASSERT_EQ(told.err.rfind("seed: ", 0), 0u) << told.err;
    const std::string seed = Lines(told.err).front().substr(6);
    EXPECT_LT(std::stoull(seed), std::uint64_t{1} << 53);
    EXPECT_EQ(Roll(With(steps, {"--dice", dice, "--json", "--seed", seed})).out, told.out);
    EXPECT_EQ(told.out.substr(told.out.size() - 15), ",\"reshapes\":1}\n") << told.out;
    EXPECT_EQ(told.out.find("\"seed\""), std::string::npos) << "a script's line has no seed";
  }
  // Without a shaping, a seed with a script is refused as before.
  const Result both = Roll({"--dice", dice, "--seed", "41"});
  EXPECT_EQ(both.code, kExitUsage);
  EXPECT_EQ(both.err,
            "quendrel-roll: --seed and --dice cannot be given together: each says where the dice "
            "come from\n" +
                kHint);
}

// What does not fit: exit 2, the message naming what is wrong, nothing on stdout. In the
// poor quarter's main street by day, seed 5 rolls a local character (one draw) and the
// script 45,6,2,10,8 a drunk; in the town by day 14,9,1,3,2 is the watch, whose second
// die decides nothing there (exit 4).
TEST(RollerShaping, WhatDoesNotFitIsRefusedWithTheDrawItsDieAndItsRange) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const std::string drunk = "45,6,2,10,8";
  const Case cases[] = {
      {{"--seed", "5", "--again", "2"},
       kExitUsage,
       "quendrel-roll: --again 2: this encounter has no draw 2; it has 1 draw\n" + kHint},
      {{"--seed", "5", "--again", "0"},
       kExitUsage,
       "quendrel-roll: --again 0: this encounter has no draw 0; it has 1 draw\n" + kHint},
      {{"--dice", drunk, "--seed", "1", "--choose", "6=1"},
       kExitUsage,
       "quendrel-roll: --choose 6=1: this encounter has no draw 6; it has 5 draws, 1 to 5\n" +
           kHint},
      {{"--dice", drunk, "--seed", "1", "--choose", "2=21"},
       kExitUsage,
       "quendrel-roll: --choose 2=21: draw 2 (townsperson kind) is a d20: its faces are 1 to "
       "20, not 21\n" +
           kHint},
      {{"--dice", drunk, "--seed", "1", "--choose", "3=0"},
       kExitUsage,
       "quendrel-roll: --choose 3=0: draw 3 (drunks) is a d2: its faces are 1 to 2, not 0\n" +
           kHint},
      {{"--dice", drunk, "--seed", "1", "--choose", "3=-1"},
       kExitUsage,
       "quendrel-roll: --choose 3=-1: draw 3 (drunks) is a d2: its faces are 1 to 2, not -1\n" +
           kHint},
      // A later step is checked against what the one before gave.
      {{"--dice", drunk, "--seed", "1", "--choose", "1=100", "--again", "2"},
       kExitUsage,
       "quendrel-roll: --again 2: this encounter has no draw 2; it has 1 draw\n" + kHint},
      {{"--dice", "14,9,1,3,2", "--setting", "town", "--seed", "1", "--again", "2"},
       kExitDecidesNothing,
       "quendrel-roll: --again 2: draw 2 (watch situation), a d20, decides nothing in this "
       "encounter: no face of it changes the lines\n"},
      {{"--again", "x"},
       kExitUsage,
       "quendrel-roll: --again takes the number of a draw, counted from 1 as --trace lists "
       "them, such as 3; not 'x'\n" +
           kHint},
      {{"--again", "-1"},
       kExitUsage,
       "quendrel-roll: --again takes the number of a draw, counted from 1 as --trace lists "
       "them, such as 3; not '-1'\n" +
           kHint},
      {{"--again"},
       kExitUsage,
       "quendrel-roll: --again needs a value: the number of a draw, such as 3\n" + kHint},
      {{"--choose", "3"},
       kExitUsage,
       "quendrel-roll: --choose takes a draw and the face to give it, such as 3=5 for a 5 on "
       "draw 3; not '3'\n" +
           kHint},
      {{"--choose", "3=x"},
       kExitUsage,
       "quendrel-roll: --choose takes a draw and the face to give it, such as 3=5 for a 5 on "
       "draw 3; not '3=x'\n" +
           kHint},
      {{"--choose", "=4"},
       kExitUsage,
       "quendrel-roll: --choose takes a draw and the face to give it, such as 3=5 for a 5 on "
       "draw 3; not '=4'\n" +
           kHint},
      {{"--choose", "1=99999999999"},
       kExitUsage,
       "quendrel-roll: --choose takes a draw and the face to give it, such as 3=5 for a 5 on "
       "draw 3; not '1=99999999999'\n" +
           kHint},
      {{"--again", "1", "--count", "2"},
       kExitUsage,
       "quendrel-roll: --again and --choose shape one encounter, the run's first: --count "
       "must be 1 with them, not 2\n" +
           kHint},
      {{"--odds", "--choose", "1=1"},
       kExitUsage,
       "quendrel-roll: --odds and --choose cannot be given together: --odds rolls nothing\n" +
           kHint},
  };
  for (const Case& c : cases) {
    const Result r = Roll(c.args);
    EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
  }
  // --count 1 goes, and a script's faces left over are its fault as in any run, after
  // the encounter.
  EXPECT_EQ(Roll({"--again", "1", "--count", "1", "--seed", "3"}).code, kExitOk);
  const Result leftOver = Roll({"--dice", "100,5", "--seed", "1", "--choose", "1=100"});
  EXPECT_EQ(leftOver.code, kExitDice);
  EXPECT_EQ(Lines(leftOver.out).front(), "100 Special");
}

// Every townsperson's heading, in the forms people type, rolls that townsperson, and the
// draws of the townsperson's d20 rolled again replay it.
TEST(RollerShaping, EveryTownspersonHeadingRollsThatTownsperson) {
  for (const InnerKind& inner : InnerKinds()) {
    std::string hyphens;
    for (char c : inner.heading) {
      if (c != ':') hyphens += c == ' ' ? '-' : static_cast<char>(std::tolower(c));
    }
    for (const std::string& form : {std::string(inner.heading), hyphens}) {
      SCOPED_TRACE(form);
      const Result r = Roll({"--kind", form, "--seed", "6", "--count", "5", "--json"});
      ASSERT_EQ(r.code, kExitOk) << r.err;
      for (const std::string& line : Lines(r.out)) {
        const auto json = nlohmann::json::parse(line);
        EXPECT_EQ(json["kind"], "Townsperson");
        EXPECT_EQ(json["lines"][0],
                  std::to_string(json["roll"].get<int>()) + " " + std::string(inner.heading));
        const Result replay = Roll({"--kind", form, "--dice", DiceOf(line), "--json"});
        EXPECT_EQ(replay.out, Unplaced(line));
      }
    }
  }
  // A townsperson the chosen table cannot reach is refused as the townsperson is.
  const Result r = Roll({"--kind", "Townsperson: Hag", "--setting", "wealthy", "--street", "lesser",
                         "--light", "night"});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_EQ(
      r.err.rfind("quendrel-roll: --kind: the table WealthyLesserNight has no Townsperson", 0), 0u)
      << r.err;
}

}  // namespace
}  // namespace quendrel::testing
