// The evening a log holds, read by the one reader: damaged lines told by number and the
// rest kept, notes given to the encounter they name, and a seeded session rolled again
// so that it goes on as quendrel-roll --seed goes on; in the window's words.
#include "evening/evening.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/roller.h"
#include "encounters/registry.h"
#include "engine/location_tables.h"
#include "evening/words.h"
#include "evening/writers.h"
#include "session/session.h"
#include "tests/roller_support.h"
#include "tests/window/text_lines.h"

namespace quendrel::testing {
namespace {

std::vector<std::string> ToVector(std::span<const std::string> lines) {
  return {lines.begin(), lines.end()};
}

// What quendrel-roll prints for these arguments (argv[0] left out).
std::string Roller(const std::vector<std::string>& arguments) {
  const testing::Result run = testing::Roll(arguments);
  EXPECT_EQ(run.code, 0) << run.err;
  return run.out;
}

// What the reader told of the file's lines, in the window's words.
std::vector<std::string> Problems(const Evening& evening) {
  std::vector<std::string> told;
  for (const EveningFact& fact : evening.facts) told.push_back(Worded(fact));
  return told;
}

// The "lines" of the roller's encounter n (from 1) for these arguments.
std::vector<std::string> RollerLines(std::vector<std::string> arguments, std::size_t n) {
  arguments.insert(arguments.end(), {"--count", std::to_string(n), "--json"});
  const std::string line = SplitLines(Roller(arguments)).back();
  return ReadEvening(line).entries.at(0).encounter.lines;
}

TEST(Evening, LinesThatCannotBeReadAreToldByNumberAndTheRestKept) {
  const std::vector<std::string> log =
      SplitLines(Roller({"--seed", "5", "--count", "3", "--json"}));
  struct Case {
    const char* name;
    std::string text;
    std::size_t encounters;
    std::vector<std::string> problems;
  };
  const std::string cut = log[2].substr(0, log[2].size() / 2);
  const std::vector<Case> cases{
      {"whole", Unsplit(log), 3, {}},
      {"a cut last line",
       log[0] + "\n" + log[1] + "\n" + cut,
       2,
       {"line 3 cannot be read: it is cut short (the file ends inside it)"}},
      {"a line of junk",
       log[0] + "\nthe dog ate this\n" + log[1] + "\n",
       2,
       {"line 2 cannot be read: it is not JSON"}},
      {"cut inside, not at the end",
       cut + "\n" + log[1] + "\n",
       1,
       {"line 1 cannot be read: it is not JSON"}},
      {"not an object",
       "[1,2]\n" + log[0] + "\n",
       1,
       {"line 1 cannot be read: it is not a JSON object"}},
      {"neither encounter nor notes",
       log[0] + "\n{\"lines\":[\"x\"]}\n",
       1,
       {"line 2 cannot be read: it is neither an encounter (with \"lines\", \"setting\", "
        "\"street\" and \"light\") nor notes (with \"notes\" and \"of\")"}},
      {"a setting of no town",
       R"({"setting":"castle","street":"main","light":"day","lines":["x"]})"
       "\n",
       0,
       {"line 1 cannot be read: its \"setting\" is \"castle\", none of town, poor, merchant, "
        "wealthy"}},
      {"lines that are no texts",
       R"({"setting":"town","street":"main","light":"day","lines":[1]})"
       "\n",
       0,
       {"line 1 cannot be read: its \"lines\" are not a list of texts"}},
      {"a seed below zero",
       R"({"setting":"town","street":"main","light":"day","lines":["x"],"seed":-1,"n":1})"
       "\n",
       0,
       {"line 1 cannot be read: its \"seed\" is not a whole number from 0 to 2^64 - 1"}},
      {"notes of nothing",
       log[0] + "\n" + R"({"notes":"x","of":{"seed":5,"n":9}})" + "\n",
       1,
       {"line 2 cannot be read: its notes name no encounter of this log (seed 5, n 9)"}},
      {"notes naming no way",
       log[0] + "\n" + R"({"notes":"x","of":{"seed":5}})" + "\n",
       1,
       {"line 2 cannot be read: its \"of\" does not name an encounter by \"seed\" and \"n\", "
        "by \"n\", or by \"line\""}},
      {"blank lines and Windows line ends pass",
       log[0] + "\r\n\n   \n" + log[1] + "\r\n" + log[2],
       3,
       {}},
      {"problems in the order of their lines",
       "x\n" + log[0] + "\n" + R"({"notes":"x","of":{"line":9}})" + "\n[]\n",
       1,
       {"line 1 cannot be read: it is not JSON",
        "line 3 cannot be read: its notes name no encounter of this log (line 9)",
        "line 4 cannot be read: it is not a JSON object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Evening evening = ReadEvening(c.text);
    EXPECT_EQ(evening.entries.size(), c.encounters);
    EXPECT_EQ(Problems(evening), c.problems);
  }
  // Nesting a reader could lose its stack in, past the JSON reader's bound, is a line that is
  // not JSON, under a key the reader looks into too (whose value it keeps, and quotes).
  const std::string deep = std::string(400000, '[') + std::string(400000, ']');
  EXPECT_EQ(Problems(ReadEvening(deep + "\n" + log[0] + "\n")),
            std::vector<std::string>{"line 1 cannot be read: it is not JSON"});
  const std::string deepItem =
      R"({"lines":[],"street":"main","light":"day","setting":)" + deep + "}";
  EXPECT_EQ(Problems(ReadEvening(log[0] + "\n" + deepItem + "\n")),
            std::vector<std::string>{"line 2 cannot be read: it is not JSON"});
  // Kept as logged, with the number of its line.
  const Evening evening = ReadEvening(log[0] + "\nx\n" + log[1] + "\n");
  ASSERT_EQ(evening.entries.size(), 2u);
  EXPECT_EQ(evening.entries[1].line, 3u);
  EXPECT_EQ(evening.entries[1].text, log[1]);
  EXPECT_EQ(evening.entries[1].encounter.n, 2u);
  EXPECT_EQ(evening.entries[1].encounter.seed, 5u);
  EXPECT_EQ(evening.entries[1].encounter.lines, RollerLines({"--seed", "5"}, 2));
  // A file of many bad lines is told line by line up to a thousand, the rest counted.
  std::string many = log[0] + "\n";
  for (int i = 0; i < 1500; ++i) many += "x\n";
  const std::vector<std::string> told = Problems(ReadEvening(many + log[1] + "\n"));
  ASSERT_EQ(told.size(), 1001u);
  EXPECT_EQ(told[999], "line 1001 cannot be read: it is not JSON");
  EXPECT_EQ(told[1000], "500 more lines cannot be read, the last of them line 1501.");
}

// A notes line as it stands in a log, without its newline.
std::string Note(const std::string& text, const EncounterName& of) {
  std::string line = NotesLine(text, of);
  line.pop_back();
  return line;
}

// The reader reads each line event by event, without a document of the JSON library:
// what it finds in lines of odd shapes must be what such a document says of them (a key
// given twice counts its last value; a draw of any other shape drops the draws; a value
// refused is quoted as the library writes it).
TEST(Evening, LinesOfOddShapesAreReadAsTheirJsonSays) {
  const std::string line = SplitLines(Roller({"--seed", "5", "--count", "1", "--json"})).at(0);
  const std::string body = line.substr(1, line.size() - 2);  // without its braces
  const auto withDraws = [&line](const std::string& draws) {
    auto object = nlohmann::ordered_json::parse(line);
    object["draws"] = nlohmann::ordered_json::parse(draws);
    return object.dump();
  };
  struct Case {
    std::string text;
    bool kept;
    std::size_t draws;    // where kept
    std::string refused;  // the bad item's value, where not kept
  };
  const std::size_t all = ReadEvening(line).entries.at(0).encounter.draws.size();
  const std::vector<Case> cases{
      {withDraws("[[100,4],true]"), true, 0, {}},
      {withDraws("[[100,4],null]"), true, 0, {}},
      {withDraws("[[100,4],[100]]"), true, 0, {}},
      {withDraws("[[100,4],[100,3.0]]"), true, 0, {}},
      {withDraws("[[100,4],[100,3,[1]]]"), true, 0, {}},
      {R"({"setting":"castle",)" + body + "}", true, all, {}},
      {"{" + body + R"(,"setting":"castle"})", false, 0, R"("castle")"},
      {"{" + body + R"(,"setting":[1.5,{"b":1e2,"a":-0.0,"b":null},"\u0001\/é"]})", false, 0,
       R"([1.5,{"b":null,"a":-0.0},"\u0001/é"])"},
      {"{" + body + R"(,"seed":"5","seed":5})", true, all, {}},
  };
  for (const Case& c : cases) {
    const Evening evening = ReadEvening(c.text);
    ASSERT_EQ(evening.entries.size(), c.kept ? 1U : 0U) << c.text;
    if (c.kept) {
      EXPECT_EQ(evening.entries[0].encounter.draws.size(), c.draws) << c.text;
    } else {
      ASSERT_EQ(evening.facts.size(), 1U) << c.text;
      EXPECT_EQ(evening.facts[0].value, c.refused) << c.text;
    }
  }
  // Notes whose encounter is named twice: by the last.
  const Evening named = ReadEvening(line + "\n" + R"({"of":{"seed":5,"n":9,"n":1},"notes":"x"})");
  EXPECT_EQ(named.entries.at(0).notes, std::optional<std::string>("x"));
}

TEST(Evening, NotesGoToTheEncounterTheyName) {
  // One seed logged twice, as a log appended by two sessions holds it.
  const std::vector<std::string> run =
      SplitLines(Roller({"--seed", "9", "--count", "2", "--json"}));
  const std::vector<std::string> dice =
      SplitLines(Roller({"--dice", "100,100", "--count", "2", "--json"}));
  const Evening evening = ReadEvening(Unsplit({
      run[0],                                         // 1
      run[1],                                         // 2
      Note("of the first", {9, 2, {}}),               // 3
      run[0],                                         // 4
      Note("of the second", {9, 1, {}}),              // 5
      Note("of the second, again", {9, 1, {}}),       // 6
      dice[0],                                        // 7
      dice[1],                                        // 8
      Note("the second of the script", {{}, 2, {}}),  // 9
      Note("by its line", {{}, {}, 7}),               // 10
  }));
  ASSERT_EQ(Problems(evening), std::vector<std::string>{});
  ASSERT_EQ(evening.entries.size(), 5u);
  std::vector<std::optional<std::string>> notes;
  for (const EveningEntry& e : evening.entries) notes.push_back(e.notes);
  const std::vector<std::optional<std::string>> expected{std::nullopt, "of the first",
                                                         "of the second, again", "by its line",
                                                         "the second of the script"};
  EXPECT_EQ(notes, expected);
  // How the window names each of them in a notes line of its own.
  EXPECT_EQ(evening.entries[2].Name(), (EncounterName{9, 1, {}}));
  EXPECT_EQ(evening.entries[3].Name(), (EncounterName{{}, {}, 7}));
}

// A reshaped encounter has the seed and place of the one it reshapes; its notes name it
// by its "reshapes" too, so that the notes of each stay their own whichever came last.
TEST(Evening, NotesOfAReshapedEncounterAreItsOwn) {
  const std::string first = SplitLines(Roller({"--seed", "9", "--json"}))[0];
  const std::string reshaped = SplitLines(Roller({"--seed", "9", "--choose", "1=87", "--json"}))[0];
  const std::vector<std::string> dice =
      SplitLines(Roller({"--dice", "100,100", "--count", "2", "--json"}));
  const std::string diceReshaped =
      SplitLines(Roller({"--dice", "100", "--choose", "1=87", "--json"}))[0];
  const Evening evening = ReadEvening(Unsplit({
      first,                                                 // 1
      reshaped,                                              // 2
      Note("of the first", {9, 1, {}}),                      // 3
      Note("of the reshaped", {9, 1, {}, 1}),                // 4
      dice[0],                                               // 5
      diceReshaped,                                          // 6: still place 1
      dice[1],                                               // 7
      Note("the second of the script", {{}, 2, {}}),         // 8
      Note("the script's first, reshaped", {{}, 1, {}, 1}),  // 9
  }));
  ASSERT_EQ(Problems(evening), std::vector<std::string>{});
  std::vector<std::optional<std::string>> notes;
  for (const EveningEntry& e : evening.entries) notes.push_back(e.notes);
  const std::vector<std::optional<std::string>> expected{
      "of the first", "of the reshaped", std::nullopt, "the script's first, reshaped",
      "the second of the script"};
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(evening.entries[1].Name(), (EncounterName{9, 1, {}, 1}));
  EXPECT_EQ(NotesLine("x", {9, 1, {}, 1}), R"({"notes":"x","of":{"seed":9,"n":1,"reshape":1}})"
                                           "\n");
}

TEST(Evening, NotesLineKeepsAnyText) {
  const std::string text = "45 Townsperson: Drunk\n\n\"Quoted\", a tab\t, a back\\slash, ünïcode ✓";
  const std::string line = NotesLine(text, {12345, 3, {}});
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const std::string end = R"(","of":{"seed":12345,"n":3}})"
                          "\n";
  EXPECT_EQ(line.substr(line.size() - end.size()), end);
  EXPECT_EQ(NotesLine("x", {{}, {}, 4}), R"({"notes":"x","of":{"line":4}})"
                                         "\n");
  const std::string log = SplitLines(Roller({"--seed", "12345", "--count", "3", "--json"})).back();
  const Evening evening = ReadEvening(log + "\n" + line);
  ASSERT_EQ(evening.entries.size(), 1u);
  EXPECT_EQ(evening.entries[0].notes, text);
  EXPECT_THROW(NotesLine("\xff", {1, 1, {}}), std::invalid_argument);
}

struct Resumed {
  ResumePlan plan;
  ResumeResult result;
  std::vector<std::string> told;  // in the window's words, the file's lines first
};

// Resumes on `session`, a new session of the plan's seed; a new session is seed 777.
Resumed Resume(const Evening& evening, Session& session) {
  Resumed resumed;
  resumed.plan = evening.plan;
  resumed.result = evening.plan.seed ? Replay(evening.plan, session, 777) : StartOver(evening, 777);
  resumed.told = Problems(evening);
  for (const EveningFact& fact : resumed.result.facts) resumed.told.push_back(Worded(fact));
  return resumed;
}

// The roller's own log resumed: the next roll is the roller's next, for any selections.
TEST(Evening, ResumedSessionGoesOnAsTheRollerDoes) {
  const std::vector<std::string> options{"--seed", "5", "--setting", "wealthy", "--light", "night"};
  std::vector<std::string> json = options;
  json.insert(json.end(), {"--count", "6", "--json"});
  const Evening evening = ReadEvening(Roller(json));
  Session session = Session::Seeded(5);
  const Resumed resumed = Resume(evening, session);
  EXPECT_EQ(resumed.plan.seed, 5u);
  EXPECT_EQ(resumed.result.rolled, 6u);
  EXPECT_EQ(resumed.told,
            std::vector<std::string>{"Continuing the session of seed 5 after encounter 6: the "
                                     "next roll is encounter 7 of quendrel-roll --seed 5."});
  const Selections wealthyNight{3, 0, 2};
  for (std::size_t n = 7; n <= 9; ++n)
    EXPECT_EQ(ToVector(session.Roll(wealthyNight).lines), RollerLines(options, n)) << n;
}

TEST(Evening, DamagedOrMixedLogsResumeAsFarAsTheyCan) {
  const std::vector<std::string> five =
      SplitLines(Roller({"--seed", "5", "--count", "4", "--json"}));
  const std::vector<std::string> seven =
      SplitLines(Roller({"--seed", "7", "--count", "2", "--json"}));
  std::vector<std::string> changed = five;
  changed[1].replace(changed[1].find("\"lines\":[\"") + 10, 0, "Changed: ");
  struct Case {
    const char* name;
    std::string log;
    std::optional<std::uint64_t> seed;
    std::uint64_t rolled;  // the next roll is encounter rolled + 1 of this seed
    std::vector<std::string> told;
  };
  const std::string continuing7 =
      "Continuing the session of seed 7 after encounter 2: the next roll is encounter 3 of "
      "quendrel-roll --seed 7.";
  const std::vector<Case> cases{
      {"a gap: a new session, so that no number comes twice",
       Unsplit({five[0], five[1], five[3]}),
       5,
       2,
       {"Encounter 3 of seed 5 is not in the log.",
        "Seed 5 can be rolled again only up to encounter 2 of the 4 the log holds; so that no "
        "number of the log comes twice, a new session starts, seed 777."}},
      {"a gap at the start",
       Unsplit({five[1]}),
       5,
       0,
       {"Encounter 1 of seed 5 is not in the log.",
        "Seed 5 cannot be rolled again from its start (the log holds it up to encounter 2); so "
        "that no number of the log comes twice, a new session starts, seed 777."}},
      {"a gap rolled over again",
       Unsplit({five[0], five[2], five[3], five[1], five[2], five[3]}),
       5,
       4,
       {"Continuing the session of seed 5 after encounter 4: the next roll is encounter 5 of "
        "quendrel-roll --seed 5."}},
      {"two seeds",
       Unsplit({five[0], five[1], five[2], seven[0], seven[1]}),
       7,
       2,
       {"2 sessions in this log; the last, seed 7, goes on.", continuing7}},
      {"one seed twice, and junk",
       Unsplit({five[0], five[1], "junk", five[0]}),
       5,
       1,
       {"line 3 cannot be read: it is not JSON",
        "2 sessions in this log; the last, seed 5, goes on.",
        "Continuing the session of seed 5 after encounter 1: the next roll is encounter 2 of "
        "quendrel-roll --seed 5."}},
      {"a changed line",
       Unsplit(changed),
       5,
       4,
       {"Rolled again, the encounter of line 2 comes out otherwise than the log has it: the log "
        "was changed, or written by another version. The session goes on as this version rolls "
        "those selections.",
        "Continuing the session of seed 5 after encounter 4: the next roll is encounter 5 of "
        "quendrel-roll --seed 5."}},
      {"a dice script",
       Roller({"--dice", "100,87", "--count", "2", "--json"}),
       std::nullopt,
       0,
       {"No encounter of this log has a seed (a dice script's have none): its 2 encounters are "
        "in the history, and a new session starts, seed 777."}},
      {"a dice script, then a seed",
       Roller({"--dice", "100", "--json"}) + Unsplit({seven[0], seven[1]}),
       7,
       2,
       {"2 sessions in this log; the last, seed 7, goes on.", continuing7}},
      {"a place far past the lines there are",
       Unsplit({five[0], five[1]}) + R"({"setting":"poor","street":"main","light":"day",)"
                                     R"("lines":["x"],"seed":5,"n":18446744073709551615})"
                                     "\n",
       5,
       2,
       {"Encounter 3 of seed 5 is not in the log.",
        "Seed 5 can be rolled again only up to encounter 2 of the 18446744073709551615 the log "
        "holds; so that no number of the log comes twice, a new session starts, seed 777."}},
      {"nothing",
       "",
       std::nullopt,
       0,
       {"The log holds no encounters: a new session starts, seed 777."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Evening evening = ReadEvening(c.log);
    Session session = Session::Seeded(c.seed.value_or(0));
    const Resumed resumed = Resume(evening, session);
    EXPECT_EQ(resumed.plan.seed, c.seed);
    EXPECT_EQ(resumed.result.rolled, c.rolled);
    EXPECT_EQ(resumed.told, c.told);
    if (!c.seed || resumed.result.newSession) continue;
    const std::vector<std::string> seed{"--seed", std::to_string(*c.seed)};
    EXPECT_EQ(ToVector(session.Roll({}).lines), RollerLines(seed, c.rolled + 1));
  }
}

// A log of quendrel-roll --kind: its d100s rolled again until they reached the kind, which
// the replay asks for again; one of a kind this program lacks stops the replay there.
TEST(Evening, EncountersRolledForAKind) {
  const std::vector<std::string> options{"--seed", "3", "--kind", "aristocrat"};
  std::vector<std::string> json = options;
  json.insert(json.end(), {"--count", "3", "--json"});
  const std::string log = Roller(json);
  const Evening evening = ReadEvening(log);
  ASSERT_EQ(evening.entries.size(), 3u);
  // This seed's first d100 is no aristocrat.
  ASSERT_EQ(evening.entries[0].encounter.asked, KindAsked(Kind::Aristocrat));

  Session withKinds = Session::Seeded(3);
  const Resumed resumed = Resume(evening, withKinds);
  EXPECT_EQ(resumed.result.rolled, 3u);
  EXPECT_EQ(resumed.told,
            std::vector<std::string>{
                "Continuing the session of seed 3 after encounter 3: the next roll is its "
                "encounter 4 (its encounters were rolled on more than one selection, so "
                "quendrel-roll --seed 3 gives them only with each one's own)."});
  EXPECT_EQ(ToVector(withKinds.Roll({}, Kind::Aristocrat).lines), RollerLines(options, 4));

  std::vector<std::string> lines = SplitLines(log);
  const std::size_t kind = lines[1].find("\"kind\":\"") + 8;
  lines[1].replace(kind, lines[1].find('"', kind) - kind, "Nobody");
  Session stopped = Session::Seeded(3);
  const Resumed unknown = Resume(ReadEvening(Unsplit(lines)), stopped);
  EXPECT_EQ(unknown.result.rolled, 1u);
  EXPECT_TRUE(unknown.result.newSession);
  EXPECT_EQ(unknown.told.front(),
            "Encounter 2 of seed 3 was rolled for a kind this program does not know.");
}

// A session's lines as a front end logs them: each roll, and the shapings of an
// encounter rolled before.
class Logger {
 public:
  explicit Logger(Session session) : session_(std::move(session)) {}
  // Rolls an encounter and gives its line, kept to be shaped later.
  std::string Roll(const Selections& selections) {
    const Encounter& e = session_.Roll(selections);
    std::string line;
    session_.AppendJsonLine(line, e);
    rolled_.push_back(line);
    line.pop_back();
    return line;
  }
  // The line of encounter `which` (from 0, in the order rolled) with draw 1 set to `face`.
  std::string Choose(std::size_t which, int face) {
    const Evening read = ReadEvening(rolled_.at(which));
    OwnedEncounter logged = read.entries.at(0).encounter;
    if (!logged.n) logged.n = which + 1;
    const std::vector<DrawRecord> draws = logged.Records();
    std::string line;
    session_.AppendJsonLine(line, session_.Choose(logged.View(draws), 1, face));
    line.pop_back();
    return line;
  }

 private:
  Session session_;
  std::vector<std::string> rolled_;
};

// A reshaped encounter shares the seed and "n" of the one it reshapes: its notes name it
// by its count among the reshapings of that one, and the original's notes never go to
// it, though it stands nearer. It stays in the history, out of the session's replay.
TEST(Evening, ReshapedEncountersHaveTheirOwnNotesAndStayOutOfTheReplay) {
  Logger seeded(Session::Seeded(5));
  const Selections poor{1, 0, 0};
  const std::string first = seeded.Roll(poor);
  const std::string second = seeded.Roll(poor);
  const std::string a = seeded.Choose(1, 100);
  const std::string b = seeded.Choose(1, 1);
  const std::string third = seeded.Roll(poor);
  ASSERT_NE(a.find(R"("seed":5,"n":2,"reshapes":2})"), std::string::npos) << a;
  const Evening evening = ReadEvening(Unsplit({
      first,                                            // 1
      second,                                           // 2
      a,                                                // 3
      Note("of the second", {5, 2, {}}),                // 4
      b,                                                // 5
      Note("of its first reshaping", {5, 2, {}, 1}),    // 6
      Note("of its second", {5, 2, {}, 2}),             // 7
      Note("of a third, which is not", {5, 2, {}, 3}),  // 8
      third,                                            // 9
  }));
  EXPECT_EQ(Problems(evening),
            std::vector<std::string>{"line 8 cannot be read: its notes name no encounter of this "
                                     "log (seed 5, n 2, reshape 3)"});
  ASSERT_EQ(evening.entries.size(), 5u);
  std::vector<std::optional<std::string>> notes;
  for (const EveningEntry& e : evening.entries) notes.push_back(e.notes);
  EXPECT_EQ(notes, (std::vector<std::optional<std::string>>{std::nullopt, "of the second",
                                                            "of its first reshaping",
                                                            "of its second", std::nullopt}));
  // The window names them so in notes of its own.
  EXPECT_EQ(evening.entries[2].Name(), (EncounterName{5, 2, {}, 1}));
  EXPECT_EQ(evening.entries[3].Name(), (EncounterName{5, 2, {}, 2}));
  EXPECT_EQ(evening.entries[1].Name(), (EncounterName{5, 2, {}}));
  EXPECT_EQ(NotesLine("x", {5, 2, {}, 2}), R"({"notes":"x","of":{"seed":5,"n":2,"reshape":2}})"
                                           "\n");
  // The replay goes by the session's own encounters, 1 to 3.
  Session session = Session::Seeded(5);
  const Resumed resumed = Resume(evening, session);
  EXPECT_EQ(resumed.plan.sessions, 1u);
  EXPECT_EQ(resumed.plan.steps.size(), 3u);
  EXPECT_EQ(resumed.result.rolled, 3u);
  EXPECT_EQ(resumed.told.back(),
            "Continuing the session of seed 5 after encounter 3: the next roll is encounter 4 of "
            "quendrel-roll --seed 5.");
  EXPECT_EQ(ToVector(session.Roll(poor).lines), RollerLines({"--seed", "5"}, 4));

  // A "reshape" that names nothing: refused as an "of" that names no encounter.
  for (const char* of : {R"({"seed":5,"n":2,"reshape":0})", R"({"seed":5,"n":2,"reshape":"1"})"}) {
    EXPECT_EQ(ReadEvening(Unsplit({second, std::string(R"({"notes":"x","of":)") + of + "}"}))
                  .facts.size(),
              1u)
        << of;
  }

  // A dice script's: a reshaped line takes no place of the script's, so {"n":2} is still
  // its second encounter, and {"n":2,"reshape":1} the reshaping.
  std::vector<int> faces;
  for (const std::string& line : {first, second}) {
    const Evening read = ReadEvening(line);
    for (const OwnedEncounter::Draw& draw : read.entries.at(0).encounter.draws)
      faces.push_back(draw.face);
  }
  Logger script(Session::Scripted(faces, 1));
  const std::string one = script.Roll(poor);
  const std::string two = script.Roll(poor);
  const std::string twoAgain = script.Choose(1, 100);
  ASSERT_NE(twoAgain.find(R"("reshapes":2})"), std::string::npos) << twoAgain;
  const Evening dice = ReadEvening(Unsplit({
      one,
      twoAgain,
      two,
      Note("the second", {{}, 2, {}}),
      Note("its reshaping", {{}, 2, {}, 1}),
  }));
  EXPECT_EQ(Problems(dice), std::vector<std::string>{});
  ASSERT_EQ(dice.entries.size(), 3u);
  EXPECT_EQ(dice.entries[1].notes, "its reshaping");
  EXPECT_EQ(dice.entries[2].notes, "the second");
  EXPECT_EQ(dice.entries[1].Name(), (EncounterName{{}, 2, {}, 1}));
}

TEST(EncounterText, NotesAndMarkdown) {
  const std::vector<std::string> lines{
      "45 Townsperson: Drunk", "", "A drunk *staggers* out of the_tavern.", "   personal guard: 5"};
  const std::string own =
      "45 Townsperson: Drunk\n\nA drunk *staggers* out of the_tavern.\n"
      "   personal guard: 5";
  struct Case {
    const char* name;
    std::string shown;
    std::string notes;
    std::string markdown;
  };
  const std::string body =
      "**45 Townsperson: Drunk**\n\nA drunk \\*staggers\\* out of the\\_tavern.\n\n"
      "personal guard: 5";
  const std::vector<Case> cases{
      {"as rolled", own, "", body + "\n"},
      {"notes under it", own + "\n\nHe owes Brom 3 gp.\n- or 4 > 3\n",
       "He owes Brom 3 gp.\n- or 4 > 3", body + "\n\n> He owes Brom 3 gp.\n> \\- or 4 \\> 3\n"},
      {"notes with a gap", own + "\nfirst\n\n  second", "first\n\n  second",
       body + "\n\n> first\n>\n> second\n"},
      {"the encounter changed", "45 Townsperson: Sober\n\n1. He walks home.",
       "45 Townsperson: Sober\n\n1. He walks home.",
       "**45 Townsperson: Sober**\n\n1\\. He walks home.\n"},
      {"a line cut short is a change", own.substr(0, own.size() - 1) + "\nx",
       own.substr(0, own.size() - 1) + "\nx",
       "**45 Townsperson: Drunk**\n\nA drunk \\*staggers\\* out of the\\_tavern.\n\n"
       "personal guard:\n\nx\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NotesOnly(lines, c.shown), c.notes);
    EXPECT_EQ(EncounterMarkdown(lines, c.shown), c.markdown);
  }
}

}  // namespace
}  // namespace quendrel::testing
