// The window's evening as a model, driven without a widget: the bound of what it keeps,
// and the notes it writes under the names the log gives its encounters.
#include "app/history.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/session_log.h"
#include "cli/roller.h"
#include "house/house_tables.h"
#include "tests/roller_support.h"

namespace quendrel {
namespace {

constexpr Selections kPoorMainDay{1, 0, 0};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TempLog {
 public:
  TempLog() {
    char name[] = "/tmp/quendrel-history-XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    path_ = name;
  }
  ~TempLog() { ::unlink(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The history keeps the latest 1,000 encounters, counting on past those it dropped,
// whether they were rolled here or read from a log.
TEST(History, KeepsTheLatestThousand) {
  // The number itself, so that a bound changed in the history fails here.
  constexpr std::size_t kThousand = 1000;
  History history(nullptr, 5, nullptr);
  History reference(nullptr, 5, nullptr);
  for (int i = 0; i < 2; ++i) reference.Roll(kPoorMainDay);
  for (std::size_t i = 0; i < kThousand; ++i) history.Roll(kPoorMainDay);
  ASSERT_EQ(history.Size(), kThousand);
  EXPECT_EQ(history.At(0).text, reference.At(0).text);
  history.Roll(kPoorMainDay);
  ASSERT_EQ(history.Size(), kThousand);
  EXPECT_EQ(history.PlaceOf(0), 2U);
  EXPECT_EQ(history.At(0).text, reference.At(1).text);
  EXPECT_EQ(history.Current(), kThousand - 1);
  EXPECT_EQ(history.PlaceOf(history.Current()), kThousand + 1);

  // Shaping the oldest kept keeps the new one after it and drops the one before.
  ASSERT_TRUE(history.Browse(0));
  const std::string shaped = history.At(0).text;
  const Shaped again = history.Reshape(1, std::nullopt);
  ASSERT_EQ(again.outcome, Shaped::Outcome::kKept);
  ASSERT_EQ(history.Size(), kThousand);
  EXPECT_EQ(history.PlaceOf(0), 3U);
  EXPECT_EQ(history.Current(), 0U);

  // As the window reads a file: the newest kBound kept, the rest read past.
  std::string file;
  for (std::uint64_t n = 1; n <= kThousand + 3; ++n)
    file += R"({"setting":"poor","street":"main","light":"day","lines":["line )" +
            std::to_string(n) + R"("]})" + "\n";
  History resumed(nullptr, 9, nullptr);
  resumed.Resume(ReadEvening(file, {.keep = kThousand, .progress = {}}));
  ASSERT_EQ(resumed.Size(), kThousand);
  EXPECT_EQ(resumed.At(0).text, "line 4");
  EXPECT_EQ(resumed.PlaceOf(0), 4U);
  EXPECT_EQ(resumed.Current(), kThousand - 1);
}

// Notes go to the log after their encounter's line, once per change, named as the log
// names the encounter: by seed and place, a reshaped one by its count as well.
TEST(History, NotesNameTheirEncounter) {
  TempLog file;
  {
    SessionLog log(file.Path());
    History history(nullptr, 12345, &log);
    history.Roll(kPoorMainDay);
    history.SetText(history.At(0).text + "\nFirst.");
    history.WriteNotes();
    history.WriteNotes();  // unchanged: nothing more
    ASSERT_EQ(history.Reshape(1, 50).outcome, Shaped::Outcome::kKept);
    history.SetText("Reshaped.");
    history.Roll(kPoorMainDay);  // its line first, then the notes of the one left
  }
  const Evening evening = ReadEvening(ReadAll(file.Path()));
  EXPECT_TRUE(evening.facts.empty());
  ASSERT_EQ(evening.entries.size(), 3U);
  const std::string first = evening.entries[0].notes.value_or("");
  EXPECT_EQ(first.substr(first.size() - std::min<std::size_t>(first.size(), 6)), "First.");
  EXPECT_EQ(evening.entries[1].notes, std::optional<std::string>("Reshaped."));
  EXPECT_EQ(evening.entries[1].Name(), (EncounterName{12345, 1, std::nullopt, 1}));
  EXPECT_FALSE(evening.entries[2].notes.has_value());
  const std::string text = ReadAll(file.Path());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  // Read back, the reshaped one is marked with the one it came from.
  History resumed(nullptr, 1, nullptr);
  resumed.Resume(evening);
  ASSERT_EQ(resumed.Size(), 3U);
  ASSERT_TRUE(resumed.At(1).from.has_value());
  EXPECT_EQ(resumed.PlaceOfId(*resumed.At(1).from), std::optional<std::uint64_t>(1));
  EXPECT_FALSE(resumed.At(2).from.has_value());
}

// Notes under an encounter whose own line never reached the log (a device that takes
// nothing, and does not pass as a full disk does) are said once, not dropped in silence.
TEST(History, NotesThatCannotBeNamedAreSaid) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  SessionLog log("/dev/full");
  History history(nullptr, 7, &log);
  std::vector<std::string> told;
  history.OnProblem([&told](const std::string& problem) { told.push_back(problem); });
  history.Roll(kPoorMainDay);
  ASSERT_EQ(told.size(), 1U);  // the encounter's own line
  for (const char* notes : {"Typed.", "Typed again."}) {
    history.SetText(notes);
    history.WriteNotes();
  }
  ASSERT_EQ(told.size(), 2U);
  EXPECT_NE(told[1].find("notes of this encounter cannot be written"), std::string::npos)
      << told[1];
}

// A small tmpfs of its own, unmounted however the test ends.
class SmallDisk {
 public:
  SmallDisk() {
    char dir[] = "/tmp/quendrel-full-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    mounted_ = ::mount("tmpfs", dir, "tmpfs", 0, "size=48k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(dir_.c_str());
    if (!dir_.empty()) ::rmdir(dir_.c_str());
  }
  bool Mounted() const { return mounted_; }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// A small disk, filled and freed: what the log could not take waits, in order, said once,
// and is written whole, notes and all, once there is room again.
TEST(History, FullDiskWaitsAndIsWrittenWhenThereIsRoom) {
  const SmallDisk disk;
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (it needs root)";
  const std::string log = disk.Path("night.jsonl");
  const std::string filler = disk.Path("filler");
  std::vector<std::string> told;
  std::size_t rolled = 0;
  {
    SessionLog file(log);
    History history(nullptr, 33, &file);
    history.OnProblem([&told](const std::string& problem) { told.push_back(problem); });
    {
      std::ofstream fill(filler, std::ios::binary);
      const std::string block(1024, 'x');
      while (fill.write(block.data(), block.size())) fill.flush();
    }
    // The log's last page still has room; past it, nothing more is taken.
    for (std::size_t extra = 3; rolled < 100 && (told.empty() || extra-- > 0); ++rolled) {
      if (!history.Empty())
        history.SetText(history.At(history.Current()).text + "\nNote " + std::to_string(rolled));
      history.Roll(kPoorMainDay);
    }
    history.SetText("Last words.");
    history.WriteNotes();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find("waits"), std::string::npos) << told[0];
    EXPECT_LT(ReadEvening(ReadAll(log)).entries.size(), rolled);
    EXPECT_TRUE(file.Retry().empty());  // still full
    ::unlink(filler.c_str());
    EXPECT_NE(file.Retry().find("written"), std::string::npos);
    EXPECT_FALSE(file.Waiting());
  }
  const Evening evening = ReadEvening(ReadAll(log));
  EXPECT_TRUE(evening.facts.empty());
  ASSERT_EQ(evening.entries.size(), rolled);
  for (std::uint64_t n = 1; n <= rolled; ++n) {
    EXPECT_EQ(evening.entries[n - 1].encounter.n, std::optional<std::uint64_t>(n));
    const std::string want = n < rolled ? "Note " + std::to_string(n) : "Last words.";
    const std::string notes = evening.entries[n - 1].notes.value_or("");
    EXPECT_EQ(notes.substr(notes.size() - std::min(notes.size(), want.size())), want);
  }
}

}  // namespace
}  // namespace quendrel

namespace quendrel {
namespace {

const std::string kValmarch = std::string(QUENDREL_SOURCE_DIR) + "/docs/valmarch.tables";

// What quendrel-roll prints for these arguments (argv[0] left out).
std::string Roller(const std::vector<std::string>& arguments) {
  const testing::Result run = testing::Roll(arguments);
  EXPECT_EQ(run.code, 0) << run.err;
  return run.out;
}

std::shared_ptr<const house::TableSet> Valmarch() {
  const house::Loaded loaded = house::LoadFile(kValmarch);
  EXPECT_FALSE(loaded.error.has_value());
  EXPECT_TRUE(loaded.parsed.problems.empty());
  return loaded.parsed.tables;
}

// The house line the log holds before the first encounter rolled with a set of tables.
std::string HouseLine(const house::TableSet& tables) {
  std::string line = R"({"house":{"digest":")" + tables.Digest() + R"(","text":)";
  std::string text;
  for (const char c : tables.Text()) {
    if (c == '\n') {
      text += "\\n";
    } else if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else {
      text += c;
    }
  }
  return line + '"' + text + "\"}}\n";
}

// The example file's Thieves' Guild on the Poor Quarter's lesser street by night, by
// scripted dice: the roller's encounter and JSON line; the log has the tables' text once,
// before the first encounter rolled with them, and again once they change.
TEST(History, RollsHouseTablesAsTheRoller) {
  const std::vector<std::string> roller{"--tables", kValmarch, "--setting", "poor",   "--street",
                                        "lesser",   "--light", "night",     "--dice", "93,4,12"};
  std::string text = Roller(roller);
  ASSERT_FALSE(text.empty());
  text.pop_back();
  std::vector<std::string> asJson = roller;
  asJson.push_back("--json");
  const std::string json = Roller(asJson);
  ASSERT_NE(json.find(R"("kind":"Thieves' Guild")"), std::string::npos) << json;

  TempLog path;
  ScriptedDice dice({93, 4, 12, 93, 4, 12, 93, 1});
  {
    SessionLog log(path.Path());
    History history(&dice, std::nullopt, &log);
    const std::shared_ptr<const house::TableSet> tables = Valmarch();
    history.UseTables(tables);
    history.Roll(Selections{1, 1, 2});
    EXPECT_EQ(history.At(0).text, text);
    EXPECT_EQ(ReadAll(path.Path()), HouseLine(*tables) + json);
    history.Roll(Selections{1, 1, 2});  // the same tables: in the log already
    EXPECT_EQ(history.At(1).text, text);
    // Other tables: their text before the next encounter.
    const house::Parsed other = house::Parse(
        "table Thieves' Guild: d6\n1-6 Nobody.\ntable Stolen goods: d20\n1-20 a spoon\n"
        "place Poor Quarter, Lesser Street, Night\n91-95 Thieves' Guild\n");
    ASSERT_TRUE(other.problems.empty());
    history.UseTables(other.tables);
    history.Roll(Selections{1, 1, 2});
    EXPECT_EQ(history.At(2).text, "93 Thieves' Guild\n\nNobody.");
    const std::vector<std::string> lines = [&] {
      std::vector<std::string> all;
      std::istringstream in(ReadAll(path.Path()));
      for (std::string line; std::getline(in, line);) all.push_back(line + "\n");
      return all;
    }();
    ASSERT_EQ(lines.size(), std::size_t{5});
    EXPECT_EQ(lines[3], HouseLine(*other.tables));
    EXPECT_NE(lines[4].find(other.tables->Digest()), std::string::npos);
    // Closed: the built-in tables alone, and nothing more of house tables in the log.
    history.UseTables(nullptr);
    EXPECT_EQ(history.Tables(), nullptr);
  }
}

}  // namespace
}  // namespace quendrel

namespace quendrel {
namespace {

// An evening of house tables resumed with the same tables goes on as it would have: its
// session is rolled again with them, so the next roll is the one the first window rolls.
TEST(History, ResumesHouseTablesWithTheSameTables) {
  const std::shared_ptr<const house::TableSet> tables = Valmarch();
  TempLog path;
  std::string next;
  {
    SessionLog log(path.Path());
    History first(nullptr, 11, &log);
    first.UseTables(tables);
    for (int i = 0; i < 60; ++i) first.Roll(Selections{1, 1, 2});
    ASSERT_NE(ReadAll(path.Path()).find(R"("kind":"Thieves' Guild")"), std::string::npos);
    first.Roll(Selections{1, 1, 2});
    next = first.At(first.Current()).text;
  }
  // The file without its last encounter, as the first window left it before that roll.
  std::string text = ReadAll(path.Path());
  text.erase(text.rfind('\n', text.size() - 2) + 1);
  History resumed(nullptr, std::nullopt, nullptr);
  resumed.UseTables(tables);
  resumed.Resume(ReadEvening(text));
  EXPECT_EQ(resumed.Seed(), std::optional<std::uint64_t>(11));
  resumed.Roll(Selections{1, 1, 2});
  EXPECT_EQ(resumed.At(resumed.Current()).text, next);
  EXPECT_EQ(resumed.PlaceOf(resumed.Current()), std::uint64_t{61});
}

// The log carries its tables: resumed with none given, or with other ones, the window goes
// on with the log's own, and its next roll is the roller's with those tables.
TEST(History, ResumesHouseTablesWithTheLogsOwn) {
  const std::shared_ptr<const house::TableSet> tables = Valmarch();
  TempLog path;
  {
    SessionLog log(path.Path());
    History first(nullptr, 11, &log);
    first.UseTables(tables);
    for (int i = 0; i < 60; ++i) first.Roll(Selections{1, 1, 2});
  }
  const std::string text = ReadAll(path.Path());
  ASSERT_NE(text.find(R"("tables":")" + tables->Digest()), std::string::npos);
  std::istringstream rolled(
      Roller({"--tables", kValmarch, "--seed", "11", "--count", "61", "--setting", "poor",
              "--street", "lesser", "--light", "night", "--json"}));
  std::string line, last;
  while (std::getline(rolled, line)) last = line;
  const auto lines = nlohmann::json::parse(last)["lines"].get<std::vector<std::string>>();
  std::string want;
  for (std::size_t i = 0; i < lines.size(); ++i) want += (i > 0 ? "\n" : "") + lines[i];
  // The same tables under another digest: a comment line more.
  const std::shared_ptr<const house::TableSet> other =
      house::Parse("# another copy\n" + tables->Text()).tables;
  ASSERT_NE(other, nullptr);
  for (const std::shared_ptr<const house::TableSet>& given :
       {std::shared_ptr<const house::TableSet>{}, other}) {
    History resumed(nullptr, std::nullopt, nullptr);
    if (given != nullptr) resumed.UseTables(given);
    const std::vector<std::string> said = resumed.Resume(ReadEvening(text));
    const bool told = std::any_of(said.begin(), said.end(), [](const std::string& words) {
      return words.find("not those the log was rolled with") != std::string::npos;
    });
    EXPECT_EQ(told, given != nullptr);
    ASSERT_NE(resumed.Tables(), nullptr);
    EXPECT_EQ(resumed.Tables()->Digest(), tables->Digest());
    resumed.Roll(Selections{1, 1, 2});
    EXPECT_EQ(resumed.At(resumed.Current()).text, want);
    EXPECT_EQ(resumed.PlaceOf(resumed.Current()), std::uint64_t{61});
  }
}

// Tables closed mid-evening: the log says so before the first encounter rolled without
// them, and a resume rolls those again without them (one whose d100 the tables would have
// placed comes out as it did) and goes on with none.
TEST(History, ClosedHouseTablesStayClosedOnResume) {
  const std::shared_ptr<const house::TableSet> tables = Valmarch();
  TempLog path;
  std::string next;
  bool wouldHavePlaced = false;
  {
    SessionLog log(path.Path());
    History first(nullptr, 11, &log);
    first.UseTables(tables);
    for (int i = 0; i < 60; ++i) first.Roll(Selections{1, 1, 2});
    first.UseTables(nullptr);
    for (int i = 0; i < 100; ++i) {
      first.Roll(Selections{1, 1, 2});
      const int d100 = std::atoi(first.At(first.Current()).text.c_str());
      wouldHavePlaced = wouldHavePlaced || (d100 >= 91 && d100 <= 95);
    }
    first.Roll(Selections{1, 1, 2});
    next = first.At(first.Current()).text;
  }
  ASSERT_TRUE(wouldHavePlaced);
  std::string text = ReadAll(path.Path());
  const std::size_t closed = text.find("{\"house\":null}\n");
  ASSERT_NE(closed, std::string::npos);
  EXPECT_EQ(text.find("{\"house\":null}", closed + 1), std::string::npos);
  EXPECT_EQ(text.find(R"("tables":)", closed), std::string::npos);
  text.erase(text.rfind('\n', text.size() - 2) + 1);
  History resumed(nullptr, std::nullopt, nullptr);
  const std::vector<std::string> said = resumed.Resume(ReadEvening(text));
  for (const std::string& words : said) EXPECT_EQ(words.find("otherwise"), std::string::npos);
  EXPECT_EQ(resumed.Tables(), nullptr);
  resumed.Roll(Selections{1, 1, 2});
  EXPECT_EQ(resumed.At(resumed.Current()).text, next);
  EXPECT_EQ(resumed.PlaceOf(resumed.Current()), std::uint64_t{161});
}

}  // namespace
}  // namespace quendrel
