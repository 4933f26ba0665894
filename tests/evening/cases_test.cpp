// The table of evening cases (tests/evening/cases): each file with the evening it must
// give, which tests/web/evening_cases.test.mjs holds the module to as well, so that the
// window and the page read every one alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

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
