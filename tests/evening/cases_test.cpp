// The table of evening cases (tests/evening/cases): each file with the evening it must
// give, which tests/web/evening_cases.test.mjs holds the module to as well, so that the
// window and the page read every one alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "evening/evening.h"
#include "record/seed.h"
#include "session/session.h"

namespace quendrel::testing {
namespace {

using nlohmann::json;

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The evening as the cases say it: each entry's line and notes, each fact's code and
// line, and how a new session of the file's seed goes on, as the module resumes it.
json Compact(const Evening& evening) {
  json out;
  out["entries"] = json::array();
  for (const EveningEntry& entry : evening.entries)
    out["entries"].push_back({entry.line, entry.notes ? json(*entry.notes) : json(nullptr)});
  out["facts"] = json::array();
  for (const EveningFact& fact : evening.facts)
    out["facts"].push_back({std::string(FactCodeName(fact.code)), fact.line});
  out["refused"] = evening.refused;
  // House tables, where the file has them: the encounters that name theirs, and the set the
  // session goes on with.
  json placed = json::array();
  for (const EveningEntry& entry : evening.entries)
    if (entry.tables) placed.push_back({entry.line, *entry.tables});
  if (!placed.empty() || !evening.houses.empty()) {
    out["tables"]["placed"] = std::move(placed);
    out["tables"]["last"] =
        evening.houses.empty() ? json(nullptr) : json(evening.houses.back().digest);
  }
  ResumeResult result;
  if (evening.plan.seed && *evening.plan.seed < kChosenSeedLimit) {
    Session session = Session::Seeded(*evening.plan.seed);
    result = Replay(evening.plan, session, 0);
  } else {
    result = StartOver(evening, 0);
  }
  json resume;
  resume["seed"] = evening.plan.seed && !result.newSession && *evening.plan.seed < kChosenSeedLimit
                       ? json(*evening.plan.seed)
                       : json(nullptr);
  resume["count"] = result.newSession ? 0 : result.rolled;
  resume["facts"] = json::array();
  for (const EveningFact& fact : result.facts)
    resume["facts"].push_back(std::string(FactCodeName(fact.code)));
  out["resume"] = std::move(resume);
  return out;
}

// The evening read by a reader that hands each encounter over as soon as it is read (the
// page's worker), in pieces of 7 bytes, put together again: the notes read after an
// encounter was handed over put under it by its place.
Evening Handed(std::string_view bytes) {
  EveningReader taking;
  std::vector<EveningEntry> handed;
  const auto take = [&taking, &handed] {
    TakenEntries taken = taking.Take();
    EXPECT_EQ(taken.first, handed.size());
    for (auto& [place, notes] : taken.notes) {
      ASSERT_LT(place, handed.size());
      handed[place].notes = std::move(notes);
    }
    for (EveningEntry& entry : taken.entries) handed.push_back(std::move(entry));
  };
  for (std::size_t at = 0; at < bytes.size(); at += 7) {
    taking.Feed(bytes.substr(at, 7));
    take();
  }
  Evening rest = taking.Finish();
  take();
  EXPECT_EQ(taking.Holding().kept, 0u);
  for (EveningEntry& entry : rest.entries) handed.push_back(std::move(entry));
  rest.entries = std::move(handed);
  return rest;
}

// The same evening, and the same entries: their lines, notes, marks and names.
void ExpectSameEntries(const Evening& a, const Evening& b) {
  EXPECT_EQ(Compact(a), Compact(b));
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    const EveningEntry& x = a.entries[i];
    const EveningEntry& y = b.entries[i];
    EXPECT_EQ(std::tie(x.line, x.text, x.notes, x.from, x.tables),
              std::tie(y.line, y.text, y.notes, y.from, y.tables));
    EXPECT_EQ(x.Name(), y.Name());
  }
}

TEST(EveningCases, EachFileGivesItsEvening) {
  std::size_t cases = 0;
  for (const auto& file : std::filesystem::directory_iterator(QUENDREL_EVENING_CASES)) {
    if (file.path().extension() != ".jsonl") continue;
    ++cases;
    SCOPED_TRACE(file.path().filename().string());
    std::filesystem::path expected = file.path();
    expected.replace_extension(".json");
    const std::string bytes = Bytes(file.path());
    EXPECT_EQ(Compact(ReadEvening(bytes)), json::parse(Bytes(expected)));
    // Read in pieces as a file comes, its lines cut anywhere, it is the same evening.
    EveningReader pieces;
    for (std::size_t at = 0; at < bytes.size(); at += 7)
      pieces.Feed(std::string_view(bytes).substr(at, 7));
    EXPECT_EQ(Compact(pieces.Finish()), json::parse(Bytes(expected)));
    // Handed over as it is read (the page's worker): the same evening, entry for entry.
    ExpectSameEntries(Handed(bytes), ReadEvening(bytes));
    // Rolled again as it is read, whole and in pieces, as the window reads a log.
    EXPECT_EQ(Compact(ReadEvening(bytes, {.keep = 1000, .progress = {}, .replay = true})),
              json::parse(Bytes(expected)));
    EveningReader replaying({.keep = 1000, .progress = {}, .replay = true});
    for (std::size_t at = 0; at < bytes.size(); at += 7)
      replaying.Feed(std::string_view(bytes).substr(at, 7));
    EXPECT_EQ(Compact(replaying.Finish()), json::parse(Bytes(expected)));
  }
  EXPECT_GT(cases, 0u);
}

// Bounds a file is refused beyond, too large for a file of the table.
TEST(EveningCases, ALineOrAnEncounterPastItsBoundIsSkipped) {
  Session session = Session::Seeded(5);
  std::string line;
  session.AppendJsonLine(line, session.Roll({}));
  json encounter = json::parse(line);
  json many = encounter;
  many["draws"] = json::array();
  for (std::size_t i = 0; i <= kMaxEncounterDraws; ++i) many["draws"].push_back({6, 1});
  const std::string notes =
      R"({"notes":")" + std::string(kMaxEveningLineBytes, 'x') + R"(","of":{"seed":5,"n":1}})";
  const std::string text = line + many.dump() + "\n" + notes + "\n" + line;
  // Whole, and in pieces of 64 KiB: the long line is dropped as it comes, never held.
  EveningReader pieces;
  for (std::size_t at = 0; at < text.size(); at += 1 << 16)
    pieces.Feed(std::string_view(text).substr(at, 1 << 16));
  EXPECT_EQ(Compact(pieces.Finish()), Compact(ReadEvening(text)));
  const Evening evening = ReadEvening(text);
  ASSERT_EQ(evening.facts.size(), 2u);
  EXPECT_EQ(evening.facts[0].code, EveningFactCode::kTooManyDraws);
  EXPECT_EQ(evening.facts[0].line, 2u);
  EXPECT_EQ(evening.facts[1].code, EveningFactCode::kLineTooLong);
  EXPECT_EQ(evening.facts[1].line, 3u);
  EXPECT_EQ(evening.entries.size(), 2u);
  EXPECT_FALSE(evening.entries[0].notes.has_value());
}

// Reading keeps the newest encounters it is asked to, and the notes of those alone; the
// plan still holds the whole session.
TEST(EveningCases, ABoundOnWhatIsKeptKeepsTheNewest) {
  Session session = Session::Seeded(5);
  std::string text;
  for (int i = 0; i < 30; ++i) {
    session.AppendJsonLine(text, session.Roll({}));
    text += R"({"notes":"note )" + std::to_string(i + 1) + R"(","of":{"seed":5,"n":)" +
            std::to_string(i + 1) + "}}\n";
  }
  const Evening evening = ReadEvening(text, {.keep = 10, .progress = {}});
  EXPECT_TRUE(evening.facts.empty());
  ASSERT_EQ(evening.entries.size(), 10u);
  EXPECT_EQ(evening.encounters, 30u);
  EXPECT_EQ(evening.entries.front().encounter.n, 21u);
  EXPECT_EQ(evening.entries.front().notes, "note 21");
  EXPECT_EQ(evening.plan.steps.size(), 30u);
}

}  // namespace
}  // namespace quendrel::testing

namespace quendrel::testing {
namespace {

// Lines of seed `seed`'s session, encounters 1 to `count`, as the window logs them.
std::vector<std::string> SessionLines(std::uint64_t seed, int count) {
  Session session = Session::Seeded(seed);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string line;
    session.AppendJsonLine(line, session.Roll({}));
    line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string Notes(const std::string& text, const std::string& of) {
  return R"({"notes":")" + text + R"(","of":)" + of + "}";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Rolled again as it is read, an evening is the one its steps give, with only its newest
// encounters kept: notes of encounters read past are read past, those that name none are
// told. Where the session's places leave their order, one pass cannot follow it: a
// reader in pieces says so, and ReadEvening reads the steps a second time.
TEST(EveningCases, RolledAgainAsReadItIsTheEveningItsStepsGive) {
  const std::vector<std::string> five = SessionLines(5, 5);
  const std::vector<std::string> seven = SessionLines(7, 2);
  json changed = json::parse(five[2]);
  changed["lines"][0] = "Changed by hand";
  const std::string reshaped = five[0].substr(0, five[0].size() - 1) + R"(,"reshapes":1})";
  std::string seedless = five[3];
  seedless.erase(seedless.find(R"(,"seed")"));
  seedless += "}";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool stepsNeeded;
  };
  const std::vector<Case> cases{
      {"in order, notes of encounters read past and of none",
       {Notes("before", R"({"seed":5,"n":1})"), five[0], Notes("one", R"({"seed":5,"n":1})"),
        five[1], five[2], five[3], Notes("late", R"({"seed":5,"n":1})"),
        Notes("by line", R"({"line":2})"), Notes("a notes line", R"({"line":3})"),
        Notes("none", R"({"seed":5,"n":9})"), Notes("four", R"({"seed":5,"n":4})"), five[4]},
       false},
      {"changed, and reshaped",
       {five[0], five[1], reshaped, changed.dump(), five[3],
        Notes("of the reshaped", R"({"seed":5,"n":1,"reshape":1})"),
        Notes("of none", R"({"seed":5,"n":1,"reshape":2})")},
       false},
      {"a place early", {five[0], five[2], five[1], five[3]}, false},
      {"a gap", {five[0], five[2], five[3]}, false},
      {"started again", {five[0], five[1], five[0], five[1], five[2]}, false},
      {"two seeds in turn", {five[0], seven[0], five[1], seven[1], five[2]}, false},
      {"a dice script",
       {seedless, seedless, seedless, Notes("first", R"({"n":1})"), Notes("none", R"({"n":9})"),
        five[0]},
       false},
      {"a place again", {five[0], five[1], five[2], five[1]}, true},
      {"a session taken up after many",
       {five[0], SessionLines(1, 1)[0], SessionLines(2, 1)[0], SessionLines(3, 1)[0],
        SessionLines(4, 1)[0], SessionLines(6, 1)[0], five[1]},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = Joined(c.lines);
    const json steps = Compact(ReadEvening(text, {.keep = 2, .progress = {}}));
    ExpectSameEntries(Handed(text), ReadEvening(text));
    EXPECT_EQ(Compact(ReadEvening(text, {.keep = 2, .progress = {}, .replay = true})), steps);
    EveningReader pieces({.keep = 2, .progress = {}, .replay = true});
    for (std::size_t at = 0; at < text.size(); at += 7)
      pieces.Feed(std::string_view(text).substr(at, 7));
    Evening evening = pieces.Finish();
    EXPECT_EQ(evening.plan.stepsNeeded, c.stepsNeeded);
    EXPECT_TRUE(evening.plan.steps.empty());
    if (!c.stepsNeeded) {
      EXPECT_EQ(Compact(evening), steps);
    }
  }
}

// A reader that hands its encounters over holds one run of names for a session read in
// order, and a notes line for an encounter long handed over comes with the next Take.
TEST(EveningCases, AReaderHandingOverHoldsARunOfNamesForASession) {
  Session session = Session::Seeded(11);
  std::string log;
  for (std::uint64_t n = 1; n <= 3000; ++n) {
    session.AppendJsonLine(log, session.Roll({1, 0, 0}));
    log += R"({"notes":"Typed.","of":{"seed":11,"n":)" + std::to_string(n) + "}}\n";
  }
  EveningReader reader;
  reader.Feed(log);
  EXPECT_EQ(reader.Take().entries.size(), 3000u);
  reader.Feed(R"({"notes":"Late.","of":{"seed":11,"n":2}})"
              "\n"
              R"({"notes":"By its line.","of":{"line":1}})"
              "\n");
  const ReaderHolding held = reader.Holding();
  EXPECT_EQ(held.kept, 0u);
  EXPECT_EQ(held.names, 1u);
  EXPECT_EQ(held.takenLines, 3000u);
  const Evening evening = reader.Finish();
  EXPECT_TRUE(evening.facts.empty());
  EXPECT_TRUE(evening.entries.empty());
  const TakenEntries late = reader.Take();
  EXPECT_EQ(late.first, 3000u);
  using Late = std::vector<std::pair<std::uint64_t, std::string>>;
  EXPECT_EQ(late.notes, (Late{{1, "Late."}, {0, "By its line."}}));
}

// What the window's reader holds does not grow with the file: the encounters it keeps
// and their names, the session's position, no step and no name of each encounter read
// past but one bit of its line.
TEST(EveningCases, WhatAReaderRollingAgainHoldsDoesNotGrowWithTheFile) {
  std::vector<ReaderHolding> held;
  for (const std::uint64_t count : {2000, 20000}) {
    Session session = Session::Seeded(11);
    std::string log;
    for (std::uint64_t n = 1; n <= count; ++n) {
      session.AppendJsonLine(log, session.Roll({1, 0, 0}));
      log += R"({"notes":"Typed.","of":{"seed":11,"n":)" + std::to_string(n) + "}}\n";
      // Now and then a notes line for one rolled long before, read past.
      if (n % 100 == 0)
        log += R"({"notes":"Late.","of":{"seed":11,"n":1}})"
               "\n";
    }
    EveningReader reader({.keep = 100, .progress = {}, .replay = true});
    for (std::size_t at = 0; at < log.size(); at += 4096)
      reader.Feed(std::string_view(log).substr(at, 4096));
    held.push_back(reader.Holding());
    EXPECT_LE(held.back().lineBits, reader.Lines() + 64);
    const Evening evening = reader.Finish();
    EXPECT_TRUE(evening.facts.empty());
    EXPECT_EQ(evening.entries.size(), 100u);
    EXPECT_EQ(evening.entries.back().notes, "Typed.");
    EXPECT_TRUE(evening.plan.steps.empty());
    Session resumed = Session::Seeded(3);
    const ResumeResult result = Replay(evening.plan, resumed, 0);
    EXPECT_EQ(result.rolled, count);
    ASSERT_EQ(result.facts.size(), 1u);
    EXPECT_EQ(result.facts[0].code, EveningFactCode::kContinuing);
    // It goes on where the roller goes on.
    std::string next, rollers;
    resumed.AppendJsonLine(next, resumed.Roll({1, 0, 0}));
    session.AppendJsonLine(rollers, session.Roll({1, 0, 0}));
    EXPECT_EQ(next, rollers);
  }
  const auto same = [](const ReaderHolding& a, const ReaderHolding& b) {
    return std::tie(a.kept, a.names, a.pending, a.sessions, a.steps, a.seeds, a.runs) ==
           std::tie(b.kept, b.names, b.pending, b.sessions, b.steps, b.seeds, b.runs);
  };
  EXPECT_TRUE(same(held[0], held[1]));
  EXPECT_EQ(held[1].kept, 100u);
  EXPECT_EQ(held[1].names, 200u);
  EXPECT_EQ(held[1].sessions, 1u);
  EXPECT_EQ(held[1].steps, 0u);
  EXPECT_EQ(held[1].seeds, 1u);
  EXPECT_EQ(held[1].runs, 1u);
}

}  // namespace
}  // namespace quendrel::testing
