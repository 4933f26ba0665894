// The roller as a stream: JSON lines that keep their bytes, one kind on demand, and
// outputs that fail (a full disk, a reader that went away).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/roller.h"
#include "encounters/registry.h"
#include "engine/dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"
#include "record/json_line.h"
#include "record/names.h"

namespace quendrel::testing {
namespace {

// The line as the roller wrote it through a JSON document, before it streamed: the
// independent reference for every byte of the streaming writer.
std::string ReferenceLine(const EncounterRecord& record) {
  // ordered_json keeps keys in the order they are first assigned, so the order of these statements
  // is the order of the fields in the line. Moving one changes the expected bytes.
  nlohmann::ordered_json json;
  json["setting"] = SettingName(record.selections.Setting);
  json["street"] = StreetName(record.selections.Street);
  json["light"] = LightName(record.selections.Light);
  json["table"] = record.outcome.table != nullptr ? record.outcome.table->name : std::string_view{};
  // An explicit roll wins, then the face of the first draw, then 0 when nothing was drawn. With
  // draws that start at 100 and a roll of 66, the field is 66.
  json["roll"] = record.roll.value_or(record.draws.empty() ? 0 : record.draws.front().face);
  json["kind"] = record.outcome.kind != nullptr ? record.outcome.kind->name : std::string_view{};
  json["lines"] = record.lines;
  nlohmann::ordered_json faces = nlohmann::ordered_json::array();
  nlohmann::ordered_json what = nlohmann::ordered_json::array();
  for (const DrawRecord& draw : record.draws) {
    // Two numbers in braces become an inner array, so a d100 that shows 66 is written as [100,66].
    // The text of the draw goes to the parallel array, at the same index.
    faces.push_back({draw.sides, draw.face});
    what.push_back(draw.what);
  }
  json["draws"] = std::move(faces);
  json["what"] = std::move(what);
  // The seed decides for both fields: without one, n is left out whatever its value.
  if (record.seed.has_value()) {
    json["seed"] = *record.seed;
    json["n"] = record.n;
  }
  // dump throws type_error on text that is not UTF-8, which the test of refused text relies on.
  return json.dump() + "\n";
}

// getline strips the line's end and the loop puts it back, so each element compares directly with
// a ReferenceLine.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line + "\n");
  return lines;
}

// The argv pointers point into the strings of args, so args must not change once they are
// collected. A failed run is reported with its stderr, and whatever it printed is still returned.
std::string RollToString(std::vector<std::string> args) {
  args.insert(args.begin(), "quendrel-roll");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  EXPECT_EQ(RunRoller(static_cast<int>(argv.size()), argv.data(), out, err), kExitOk) << err.str();
  return out.str();
}

TEST(RollerJson, StreamingWriterGivesTheReferenceBytesOnSeededEncountersOfEveryTable) {
  JsonLineWriter writer;  // one writer for the whole stream, as the roller keeps it
  std::size_t compared = 0;
  for (std::uint64_t seed : {1u, 20261222u}) {
    SeededDice seeded(seed);
    // The desk draws through the recorder, which passes on the seeded dice and notes each draw. It
    // is cleared before every encounter, so that a record holds only its own draws, while the dice
    // run on without a new seed.
    RecordingDice recorder(seeded);
    Desk desk(recorder);
    for (const Selections& selections : AllSelections()) {
      for (std::uint64_t n = 1; n <= 300; ++n) {
        recorder.Clear();
        const RollOutcome outcome = RollCycle(desk, selections, Kinds());
        const EncounterRecord record{selections, outcome, desk.lines, recorder.Draws(), seed, n};
        // The text already in the string must survive: Append adds to its end and does not replace
        // it.
        std::string streamed = "kept|";
        writer.Append(streamed, record);
        ASSERT_EQ(streamed, "kept|" + ReferenceLine(record)) << "seed " << seed << " n " << n;
        std::string single;
        // A fresh writer must give the same bytes as the one kept for the whole stream, so nothing
        // the kept writer remembers from earlier records may show in a later line.
        JsonLineWriter().Append(single, record);
        ASSERT_EQ(single, ReferenceLine(record));
        ++compared;
      }
    }
  }
  // 2 seeds, 24 selections and 300 encounters make 14,400 comparisons. Without this count, an
  // empty or shortened list of selections would let the loops pass with little compared.
  EXPECT_EQ(compared, 2u * 24u * 300u);
}

// Replays each run outside the roller, with the same dice and selections, and expects the same
// lines in the same order. The selections are written by hand as setting, street and light, and
// must match the names in args.
TEST(RollerJson, RollerOutputIsTheReferenceLineOfEachEncounter) {
  struct Case {
    std::vector<std::string> args;
    Selections selections;
    std::optional<std::uint64_t> seed;
    std::vector<int> script;
  };
  const Case cases[] = {
      {{"--setting", "merchant", "--street", "lesser", "--light", "night", "--seed", "7", "--count",
        "500", "--json"},
       {2, 1, 2},
       7,
       {}},
      {{"--setting", "town", "--dice", "100,66", "--count", "2", "--json"},
       {0, 0, 0},
       {},
       {100, 66}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> printed = Lines(RollToString(c.args));
    SeededDice seeded(c.seed.value_or(0));
    ScriptedDice scripted(c.script);
    // The cast gives both branches the type DiceSource&; two different derived classes have no
    // common type for the conditional. The seeded dice are built in the scripted case too, but
    // nothing draws from them there.
    RecordingDice recorder(c.seed ? static_cast<DiceSource&>(seeded) : scripted);
    Desk desk(recorder);
    for (std::size_t i = 0; i < printed.size(); ++i) {
      recorder.Clear();
      const RollOutcome outcome = RollCycle(desk, c.selections, Kinds());
      // Encounters are numbered from 1, hence i + 1. In the scripted case there is no seed, so the
      // number does not reach the line.
      EXPECT_EQ(printed[i], ReferenceLine({c.selections, outcome, desk.lines, recorder.Draws(),
                                           c.seed, i + 1}));
    }
    EXPECT_FALSE(printed.empty());
  }
}

TEST(RollerJson, EscapesAndNumbersAsTheReferenceDoes) {
  const Selections selections{3, 1, 2};
  const RollOutcome outcome{&LocationTables()[20], &EntryOf(Kind::God)};
  // Texts short and long, with every kind of byte that needs care at the start, inside
  // and at the end, and runs of plain bytes between them.
  const std::vector<std::string> lines{
      "",
      "plain text longer than sixteen bytes, nothing to escape",
      "\"quoted\" and back\\slash",
      std::string("\b\f\n\r\t\x01\x1f\x7f end", 13),
      std::string("1234567\x02", 8),
      std::string("12345678\x03", 9),
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2 \xef\xbf\xbf",
      "trailing quote\"",
  };
  const std::vector<DrawRecord> draws{
      {100, 100, "location table"}, {20, 1, ""}, {6, 6, "what \"the\"\ndie\\read"}};
  // The largest 64-bit seed has twenty digits, the longest number a line can need for it.
  const EncounterRecord full{
      selections,       outcome, lines, draws, std::numeric_limits<std::uint64_t>::max(),
      1'000'000'000'000};
  // Everything that can be absent is absent: no table, no kind, no lines and no draws, so the roll
  // falls back to 0, and neither seed nor n is written.
  const EncounterRecord bare{{9, -1, 4}, RollOutcome{}, {}, {}, std::nullopt, 0};
  // The last value is the explicit roll. It differs from the first draw, a 100, so a writer that
  // took the first draw would be caught.
  const EncounterRecord rerolled{selections, outcome, lines, draws, std::nullopt, 0, 66};
  // Numbers on each side of every change in their count of digits, and below zero.
  const std::vector<DrawRecord> numbers{{0, 0, "a"},      {9, 9, "b"},     {10, 10, "c"},
                                        {99, 99, "d"},    {100, 1, "e"},   {999, 999, "f"},
                                        {1000, 1000, ""}, {123456, 7, ""}, {-1, -42, ""}};
  // A seed of 0 is a seed that is present, not a missing one, so the line must carry both seed and
  // n.
  const EncounterRecord wide{selections, outcome, lines, numbers, 0, 9, 1000};
  for (const EncounterRecord* record : {&full, &bare, &rerolled, &wide}) {
    std::string line;
    JsonLineWriter().Append(line, *record);
    EXPECT_EQ(line, ReferenceLine(*record));
  }
  // Every ASCII byte at every place of a text two steps long, and one past them.
  for (int byte = 0; byte < 0x80; ++byte) {
    // 17 bytes are two steps of eight and one more, so each byte value meets every position within
    // a step, both sides of each border, and the tail. The text may hold a zero byte, since its
    // length is counted and not ended by a terminator.
    for (std::size_t at = 0; at < 17; ++at) {
      std::string text(17, 'a');
      text[at] = static_cast<char>(byte);
      const std::vector<std::string> one{text};
      const EncounterRecord record{selections, outcome, one, {}, std::nullopt, 0};
      std::string line;
      JsonLineWriter().Append(line, record);
      ASSERT_EQ(line, ReferenceLine(record)) << "byte " << byte << " at " << at;
    }
  }
  // Compares with literal text, not with ReferenceLine, so that the writer and the reference
  // cannot agree on the wrong roll unnoticed.
  std::string line;
  JsonLineWriter().Append(line, rerolled);
  EXPECT_NE(line.find(R"("roll":66,)"), std::string::npos) << line;
}

TEST(RollerJson, TextThatIsNotUtf8IsRefusedAndNothingIsAppended) {
  const Selections selections;
  const RollOutcome outcome;
  const std::vector<DrawRecord> draws{{100, 5, "location table"}};
  for (std::string bad : {"\xff", "ab\xc3", "\xc0\xaf overlong", "\xed\xa0\x80 surrogate",
                          "\xf4\x90\x80\x80 above the last code point", "\x80 lone"}) {
    // The bad text comes second, after a line that is fine, so the refusal comes when part of the
    // record is already acceptable. The output must still be just what it was before the call.
    const std::vector<std::string> lines{"fine", bad};
    std::string out = "before\n";
    EXPECT_THROW(JsonLineWriter().Append(out, {selections, outcome, lines, draws, std::nullopt, 0}),
                 std::invalid_argument)
        << bad;
    EXPECT_EQ(out, "before\n");
    EXPECT_THROW(ReferenceLine({selections, outcome, lines, draws, std::nullopt, 0}),
                 nlohmann::json::type_error)
        << "the reference refuses it too: " << bad;
  }
}

// The kind is asked for in capitals and comes back as "Aristocrat", so the option ignores case. No
// street is given, and the table used to check the misses is the one for street 0.
TEST(RollerKind, RerollsTheD100UntilItReachesTheKindAndShowsEveryRoll) {
  const auto table = ChooseTable({3, 0, 2});  // WealthyMainNight
  const std::string out = RollToString({"--kind", "ARISTOCRAT", "--setting", "wealthy", "--light",
                                        "night", "--seed", "3", "--count", "200", "--json"});
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 200u);
  std::size_t rerolled = 0;
  for (const std::string& line : lines) {
    const auto record = nlohmann::json::parse(line);
    ASSERT_EQ(record["kind"], "Aristocrat") << line;
    // The click's d100s lead the draws: all but the last miss the kind, the last is the roll.
    std::size_t d100s = 0;
    while (d100s < record["draws"].size() && record["what"][d100s] == "location table") ++d100s;
    // This must stop the test, not just note a failure: with no d100 found, d100s - 1 below would
    // wrap round to a huge index.
    ASSERT_GE(d100s, 1u);
    for (std::size_t i = 0; i + 1 < d100s; ++i) {
      EXPECT_NE(table->Find(record["draws"][i][1])->kind, Kind::Aristocrat) << line;
    }
    EXPECT_EQ(record["roll"], record["draws"][d100s - 1][1]) << line;
    EXPECT_EQ(record["lines"][0].get<std::string>().rfind(
                  std::to_string(record["roll"].get<int>()) + " ", 0),
              0u);
    rerolled += d100s - 1;
  }
  // More than 200 misses over 200 encounters means more than one extra roll for each on average,
  // which shows that the loop above really had misses to check.
  EXPECT_GT(rerolled, 200u) << "a rare kind is rolled again often";
}

TEST(RollerKind, TheScriptAnswersEveryRollAndTheTraceShowsThem) {
  std::vector<std::string> args{"quendrel-roll", "--kind", "special",  "--setting",
                                "town",          "--dice", "5,99,100", "--trace"};
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  EXPECT_EQ(RunRoller(static_cast<int>(argv.size()), argv.data(), out, err), kExitOk);
  // TownDay holds the secret police at 100 only; 5 and 99 are rolled again.
  EXPECT_EQ(err.str(), "draws: d100=5 d100=99 d100=100\n");
  EXPECT_EQ(out.str().rfind("100 Special\n", 0), 0u) << out.str();

  std::ostringstream out2, err2;
  args = {"quendrel-roll", "--kind", "special", "--setting", "town", "--dice", "5,99"};
  // Assigning args anew leaves the old pointers stale, so argv is emptied and collected again.
  argv.clear();
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  // The script ends while the kind is still being sought: 5 and 99 miss, and the third d100 has no
  // answer. The unfinished encounter prints nothing to stdout.
  EXPECT_EQ(RunRoller(static_cast<int>(argv.size()), argv.data(), out2, err2), kExitDice);
  EXPECT_EQ(err2.str(), "quendrel-roll: the dice script ran out at draw 3 (a d100)\n");
  EXPECT_EQ(out2.str(), "");
}

// The roller in a child process, as a shell runs it, with stdout on `outFd`; stderr is
// read back. SIGPIPE is ignored in the child when `ignorePipe` is set, as some callers
// leave it.
struct ChildResult {
  // A child that ends by a signal has no exit code, so code is then -1.
  bool killedByPipe;
  int code;
  std::string err;
  std::string firstLines;  // what a reader took before it went away
};

// Takes over outFd, and readFd when given, and closes both in the parent. With a readFd it reads
// linesToRead lines from the output and then closes it while the child may still be writing.
ChildResult RunChild(std::vector<std::string> args, int outFd, bool ignorePipe, int readFd = -1,
                     int linesToRead = 0) {
  int errPipe[2];
  EXPECT_EQ(pipe(errPipe), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
    dup2(outFd, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    close(errPipe[0]);
    // The child inherits the reading end as well. If it kept that copy, the pipe would still have
    // a reader after the parent closed its own, and the child would block on a full pipe instead
    // of getting a broken one.
    if (readFd >= 0) close(readFd);
    args.insert(args.begin(), "quendrel-roll");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // _exit skips the exit handlers and the stdio buffers copied from the test process, which
    // would otherwise run or be flushed a second time.
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  // The parent must drop its writing end, or the loop that reads stderr would never see the end of
  // the pipe.
  close(errPipe[1]);
  close(outFd);
  ChildResult result{false, -1, "", ""};
  if (readFd >= 0) {
    char c;
    // One byte at a time, so that exactly the lines asked for are taken and no more.
    while (linesToRead > 0 && read(readFd, &c, 1) == 1) {
      result.firstLines += c;
      if (c == '\n') --linesToRead;
    }
    close(readFd);  // the reader goes away, as `head -n 3` does
  }
  char buffer[4096];
  // stderr is drained before waitpid: a child with a long trace would fill the pipe and block, and
  // the parent would wait for it forever.
  for (ssize_t got; (got = read(errPipe[0], buffer, sizeof buffer)) > 0;) {
    result.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.killedByPipe = WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE;
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// With SIGPIPE ignored, the write fails with EPIPE instead of ending the process, yet the roller
// must still end by SIGPIPE, so that its caller sees the same status both ways.
TEST(RollerOutput, AClosedPipeEndsTheRunQuietlyAsABrokenPipe) {
  for (bool ignorePipe : {false, true}) {
    for (const char* form : {"--trace", "--json"}) {
      SCOPED_TRACE(std::string(form) + (ignorePipe ? " with SIGPIPE ignored" : ""));
      int pipeFds[2];
      ASSERT_EQ(pipe(pipeFds), 0);
      // The largest count: it streams, so it starts at once and stops when the reader goes.
      const ChildResult r = RunChild({"--count", "1000000000000", "--seed", "1", form}, pipeFds[1],
                                     ignorePipe, pipeFds[0], 3);
      EXPECT_TRUE(r.killedByPipe) << "exit code " << r.code;
      EXPECT_EQ(std::count(r.firstLines.begin(), r.firstLines.end(), '\n'), 3);
      // The trace run tells its seed on stderr; for JSON the expected text is empty, so the
      // comparison of the beginning then holds for whatever was said.
      const std::string expectedErr = form == std::string("--trace") ? "seed: 1\n" : "";
      EXPECT_EQ(r.err.substr(0, expectedErr.size()), expectedErr);
      EXPECT_EQ(r.err.find("quendrel-roll:"), std::string::npos) << r.err;
    }
  }
}

// Every write to /dev/full fails with ENOSPC, so each mode, down to the help text, has to notice
// that its output was lost.
TEST(RollerOutput, OutputThatCannotBeWrittenIsAnErrorInEveryMode) {
  const std::vector<std::vector<std::string>> modes{
      {"--count", "5"},
      {"--count", "5", "--json"},
      {"--odds"},
      {"--odds", "--json"},
      {"--help"},
      {"--version"},
      {"--dice", "100", "--setting", "town"},
      {"--count", "200000"},  // many pieces, not only the last
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.front() + " " + mode.back());
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const ChildResult r = RunChild(mode, full, false);
    EXPECT_FALSE(r.killedByPipe);
    EXPECT_EQ(r.code, kExitFailure);
    // A run seeded from the clock tells its seed first.
    EXPECT_TRUE(
        r.err.ends_with("quendrel-roll: cannot write the output: No space left on device\n"))
        << r.err;
    // The error is one line, and a seed told first makes it two; anything more, such as the same
    // error reported twice, fails here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), r.err.starts_with("seed: ") ? 2 : 1);
  }
  // A trace that cannot be written fails the run too, though stdout is fine.
  int devNull = open("/dev/null", O_WRONLY);
  ASSERT_GE(devNull, 0);
  const int full = open("/dev/full", O_WRONLY);
  // Forks here and not through RunChild, which always points stderr at its own pipe; this case
  // needs stderr to be the output that fails.
  const pid_t child = fork();
  if (child == 0) {
    dup2(devNull, STDOUT_FILENO);
    dup2(full, STDERR_FILENO);
    const char* argv[] = {"quendrel-roll", "--count", "5", "--trace"};
    _exit(RollerMain(4, argv));
  }
  close(devNull);
  close(full);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailure) << status;
}

}  // namespace
}  // namespace quendrel::testing
