// quendrel-roll as people type it: kinds by the names they see, dice scripts from a file
// or standard input, seeds any front end can replay, and the trace in every mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/dice_file.h"
#include "cli/roller.h"
#include "encounters/registry.h"
#include "record/names.h"
#include "tests/roller_support.h"

namespace quendrel::testing {
namespace {

// A file of its own in the temporary folder, removed at the end of the test.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    char name[] = "/tmp/quendrel-roller-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = name;
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string Replace(std::string text, char from, char to) {
  for (char& c : text) c = c == from ? to : c;
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The poor quarter's main street by day, the default selection, holds every kind.
TEST(RollerKindNames, EveryNameOfEveryKindInEveryFormRollsThatKind) {
  for (const KindNames& entry : kKindNames) {
    const std::string kind(EntryOf(entry.kind).name);
    for (const char* known : entry.names) {
      if (known == nullptr) continue;
      const std::string name = known;
      for (const std::string& form :
           {name, Upper(name), Replace(name, ' ', '_'), Replace(Replace(name, ' ', '-'), '_', '-'),
            Replace(Replace(name, '_', ' '), '-', ' ')}) {
        const Result r = Roll({"--kind", form, "--seed", "3", "--json"});
        ASSERT_EQ(r.code, kExitOk) << form << ": " << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["kind"], kind) << form;
      }
    }
  }
}

TEST(RollerKindNames, TheFormsPeopleTypeAsTheyReadThem) {
  struct Case {
    const char* typed;
    const char* kind;
  };
  const Case cases[] = {
      {"Non-Human", "Non_human"},
      {"non human", "Non_human"},
      {"non_human", "Non_human"},
      {"NONHUMAN", "Non_human"},
      {"no encounter", "No_encounter"},
      {"town watch", "Town"},
      {"local character", "Local"},
      {"already occurring", "Already"},
      {"Spy", "Assassin"},
      {"assassin", "Assassin"},
      {"slave coffle", "Slave"},
      {"major personage", "Major"},
      {"goddess", "God"},
      {"God/Goddess", "God"},
      {"uncivilized barbarian", "Barbarian"},
      {"government worker", "Government"},
  };
  for (const Case& c : cases) {
    const Result r = Roll({"--kind", c.typed, "--seed", "9", "--json"});
    ASSERT_EQ(r.code, kExitOk) << c.typed << ": " << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["kind"], c.kind) << c.typed;
  }
  for (const char* notAKind : {"", "  ", "town watchman", "non", "drunk", "Townsperson: Barbarian",
                               "Townsperson Drunks"}) {
    EXPECT_EQ(Roll({"--kind", notAKind}).code, kExitUsage) << "'" << notAKind << "'";
  }
}

// The table of names follows the output: every heading an encounter of a kind shows
// names that kind (a townsperson's heading before its colon), and the heading the table
// gives a kind is one its encounters show.
TEST(RollerKindNames, EveryHeadingRolledNamesItsKind) {
  for (const KindEntry& entry : Kinds()) {
    const Result r = Roll({"--kind", std::string(entry.name), "--seed", "11", "--count", "300"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    std::set<std::string> headings;
    bool next = true;
    for (const std::string& line : Lines(r.out)) {
      if (next) {
        const std::string heading = line.substr(line.find(' ') + 1);
        headings.insert(heading.substr(0, heading.find(':')));
      }
      next = line == "---";
    }
    for (const std::string& heading : headings) {
      const auto kind = KindByName(heading);
      ASSERT_TRUE(kind.has_value()) << "heading '" << heading << "' of " << entry.name;
      EXPECT_EQ(*kind, entry.kind) << heading;
    }
    const char* listed = kKindNames[static_cast<std::size_t>(entry.kind)].heading;
    EXPECT_EQ(headings.count(listed), 1u) << "heading '" << listed << "' of " << entry.name;
  }
}

// The completion script lists the names the roller takes, and offers them whatever
// their case as typed.
TEST(RollerKindNames, TheCompletionOffersTheNamesInAnyCase) {
  const std::string script = QUENDREL_SOURCE_DIR "/packaging/completion/quendrel-roll";
  std::ifstream file(script);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t start = text.find("local kinds='");
  ASSERT_NE(start, std::string::npos);
  const std::size_t from = start + std::string("local kinds='").size();
  std::istringstream words(text.substr(from, text.find('\'', from) - from));
  std::set<std::string> offered;
  for (std::string word; words >> word;) offered.insert(word);

  std::set<std::string> expected;
  for (const KindNames& entry : kKindNames) {
    for (const char* known : entry.names) {
      // A slashed heading is offered by its parts.
      if (known == nullptr || std::string(known).find('/') != std::string::npos) continue;
      std::string word;
      for (char c : std::string(known)) {
        word += c == ' ' || c == '_' ? '-' : static_cast<char>(std::tolower(c));
      }
      expected.insert(word);
    }
  }
  // The townsperson's kinds by their whole headings, as its table writes them.
  for (const InnerKind& inner : InnerKinds()) {
    std::string word;
    for (char c : inner.heading) {
      if (c != ':') word += c == ' ' || c == '_' ? '-' : static_cast<char>(std::tolower(c));
    }
    expected.insert(word);
  }
  EXPECT_EQ(offered, expected);

  struct Case {
    const char* typed;
    const char* offers;
  };
  const Case cases[] = {
      {"ar", "aristocrat"},
      {"Ar", "aristocrat"},
      {"NON_h", "non-human"},
      {"town-", "town-watch"},
      {"Sp", "spy special"},
      {"Lo", "local local-character"},
      {"townsperson-p", "townsperson-peasant townsperson-prophet"},
  };
  for (const Case& c : cases) {
    const std::string command = "bash -c 'source " + script +
                                " && COMP_WORDS=(quendrel-roll --kind " + c.typed +
                                ") && COMP_CWORD=2 && _quendrel_roll && echo \"${COMPREPLY[*]}\"'";
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char buffer[512] = {};
    const std::string got = fgets(buffer, sizeof buffer, shell) != nullptr ? buffer : "";
    EXPECT_EQ(pclose(shell), 0);
    EXPECT_EQ(got, std::string(c.offers) + "\n") << c.typed;
  }
}

TEST(RollerDiceFile, AScriptFromAFileIsTheSameAsOnTheCommandLine) {
  const Result inline_ = Roll({"--dice", "100,66", "--count", "2", "--json"});
  ASSERT_EQ(inline_.code, kExitOk) << inline_.err;
  // A byte-order mark, as some editors start a file, is no face.
  for (const char* layout : {"100,66", "100\n66\n", "\n100 ,\t66\r\n\n",
                             "\xEF\xBB\xBF"
                             "100,66\n"}) {
    const TempFile script(layout);
    const Result fromFile = Roll({"--dice-file", script.Path(), "--count", "2", "--json"});
    EXPECT_EQ(fromFile.code, kExitOk) << fromFile.err;
    EXPECT_EQ(fromFile.out, inline_.out) << layout;
  }
}

TEST(RollerDiceFile, AFileThatCannotBeReadOrAFaceThatIsNotANumberNamesThePlace) {
  const TempFile badFace("45,6\n2 x3\n");
  const TempFile empty(" \n");
  const TempFile outOfRange("45,6,2,99\n");
  const TempFile halfAMark(
      "\xEF\xBB"
      "45\n");  // the start of a mark only: no face
  // A file that is certainly not there: in a folder made for this test, left empty.
  char folder[] = "/tmp/quendrel-roller-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string absent = std::string(folder) + "/script";
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {absent,
       "quendrel-roll: --dice-file: cannot read " + absent + ": No such file or directory\n"},
      {folder,
       "quendrel-roll: --dice-file: cannot read " + std::string(folder) + ": Is a directory\n"},
      {badFace.Path(), "quendrel-roll: --dice-file: " + badFace.Path() +
                           ", line 2, column 3: 'x3' is not a die face\n"},
      {empty.Path(), "quendrel-roll: --dice-file: " + empty.Path() + " holds no die faces\n"},
      {halfAMark.Path(), "quendrel-roll: --dice-file: " + halfAMark.Path() +
                             ", line 1, column 1: '\\xef\\xbb45' is not a die face\n"},
  };
  for (const Case& c : cases) {
    const Result r = Roll({"--dice-file", c.file});
    EXPECT_EQ(r.code, kExitUsage) << c.file;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message + "Run with --help for the options.\n");
  }
  // A face outside its die is the script's fault, as with --dice.
  const Result r = Roll({"--dice-file", outOfRange.Path()});
  EXPECT_EQ(r.code, kExitDice);
  EXPECT_EQ(r.err, "quendrel-roll: draw 4 is a d20, but the script gives 99\n");
  rmdir(folder);
}

// A million faces, more than one argument can hold: the d100 rolled again 999,999 times
// for --kind, then the secret police at 100.
std::string MillionFaces() {
  std::string script;
  script.reserve(2'000'001);
  for (int i = 1; i < 1'000'000; ++i) script += "1\n";
  return script + "100\n";
}

TEST(RollerDiceFile, AMillionFacesFromAFile) {
  const TempFile script(MillionFaces());
  const Result r = Roll({"--dice-file", script.Path(), "--kind", "special", "--setting", "town"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(Lines(r.out).front(), "100 Special");
}

// What a child roller took on its standard input, and what it printed.
struct FedResult {
  Result result;
  std::size_t sent;  // the bytes it was given before it went away or the input ended
};

// The roller in a child process with `input` `repeats` times on its standard input,
// through a pipe. A roller that stops reading early closes the pipe: the writing stops
// there, and what was sent tells how far it read.
FedResult RollFed(std::vector<std::string> args, const std::string& input, std::size_t repeats) {
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  const TempFile err("");
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    const int errFd = open(err.Path().c_str(), O_WRONLY | O_TRUNC);
    dup2(errFd, STDERR_FILENO);
    close(in[1]);
    close(out[0]);
    args.insert(args.begin(), "quendrel-roll");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  close(in[0]);
  close(out[1]);
  // The roller reads the whole script before it writes, so one side at a time is safe. A
  // reader gone gives EPIPE here rather than the signal.
  const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
  std::size_t sent = 0;
  for (std::size_t i = 0; i < repeats; ++i) {
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t piece = write(in[1], input.data() + done, input.size() - done);
      if (piece <= 0) break;
      done += static_cast<std::size_t>(piece);
    }
    sent += done;
    if (done < input.size()) break;
  }
  std::signal(SIGPIPE, oldPipe);
  close(in[1]);
  Result result{-1, "", ""};
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
    result.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errFile(err.Path());
  result.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
  return {result, sent};
}

Result RollWithInput(std::vector<std::string> args, const std::string& input) {
  return RollFed(std::move(args), input, 1).result;
}

TEST(RollerDiceFile, FromStandardInput) {
  const Result small = RollWithInput({"--dice-file", "-", "--count", "2"}, "100\n66\n");
  EXPECT_EQ(small.code, kExitOk) << small.err;
  EXPECT_EQ(small.out, Roll({"--dice", "100,66", "--count", "2"}).out);

  // Exit 0 says every face was used: none ran out, none was left over.
  const Result million =
      RollWithInput({"--dice-file", "-", "--kind", "special", "--setting", "town"}, MillionFaces());
  ASSERT_EQ(million.code, kExitOk) << million.err;
  EXPECT_EQ(Lines(million.out).front(), "100 Special");

  const Result bad = RollWithInput({"--dice-file", "-"}, "45 six");
  EXPECT_EQ(bad.code, kExitUsage);
  EXPECT_EQ(bad.err.rfind("quendrel-roll: --dice-file: standard input, line 1, column 4: 'six' "
                          "is not a die face\n",
                          0),
            0u)
      << bad.err;
}

// One parser reads --dice and --dice-file: a token is a face exactly when std::from_chars
// reads all of it as an int, in either layout, however the text comes in pieces.
TEST(RollerDiceScript, ATokenIsAFaceExactlyWhenFromCharsReadsItWhole) {
  const std::string tokens[] = {"0",
                                "7",
                                "-0",
                                "-7",
                                "0045",
                                "00000000000000000000000000000000045",
                                "2147483647",
                                "-2147483648",
                                "2147483648",
                                "-2147483649",
                                "99999999999999999999999999999999999",
                                "+5",
                                "5-",
                                "--5",
                                "-",
                                "4.5",
                                "x3",
                                "six",
                                std::string("\0", 1),
                                "\x1b[31m",
                                "caf\xc3\xa9"};
  struct Layout {
    FaceSeparators separators;
    std::string before, after;
  };
  const Layout layouts[] = {{FaceSeparators::kCommas, "1,", ",2"},
                            {FaceSeparators::kWhitespace, " 1\r\n", "\t2,"}};
  for (const Layout& layout : layouts) {
    for (const std::string& token : tokens) {
      int face = 0;
      const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), face);
      const bool isFace = error == std::errc{} && end == token.data() + token.size();
      const std::string text = layout.before + token + layout.after;
      for (const std::size_t pieceSize : {text.size(), std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE("token '" + ShownToken(token) + "' in pieces of " + std::to_string(pieceSize));
        DiceScriptReader reader(layout.separators);
        for (std::size_t at = 0; at < text.size(); at += pieceSize) {
          if (!reader.Read(std::string_view(text).substr(at, pieceSize))) break;
        }
        reader.Finish();
        if (isFace) {
          EXPECT_FALSE(reader.Problem().has_value());
          EXPECT_EQ(reader.TakeFaces(), (std::vector<int>{1, face, 2}));
        } else {
          ASSERT_TRUE(reader.Problem().has_value());
          EXPECT_EQ(reader.Problem()->what, ScriptProblem::What::kNotAFace);
          EXPECT_EQ(reader.Problem()->token, ShownToken(token));
          if (layout.separators == FaceSeparators::kWhitespace) {
            EXPECT_EQ(reader.Problem()->line, 2u);
            EXPECT_EQ(reader.Problem()->column, 1u);
          }
        }
      }
    }
  }
  // Empty tokens: an error between commas, nothing between other separators.
  for (const char* list : {",1", "1,,2", "1,"}) {
    DiceScriptReader reader(FaceSeparators::kCommas);
    reader.Read(list);
    reader.Finish();
    ASSERT_TRUE(reader.Problem().has_value()) << list;
    EXPECT_EQ(reader.Problem()->token, "") << list;
  }
  DiceScriptReader spaced(FaceSeparators::kWhitespace);
  spaced.Read(",,1  ,\n\n2,");
  spaced.Finish();
  EXPECT_EQ(spaced.TakeFaces(), (std::vector<int>{1, 2}));
}

TEST(RollerDiceScript, ABadTokenIsShownCutShortWithItsControlCharactersEscaped) {
  const struct {
    std::string token, shown;
  } cases[] = {
      {"x3", "x3"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x7f\x9b\xc3\xa9", "\\x7f\\x9b\\xc3\\xa9"},
      {"back\\slash", "back\\\\slash"},
      {std::string(16, 'x'), std::string(16, 'x')},
      {std::string(17, 'x'), std::string(16, 'x') + "..."},
      {std::string(50'000'000, '\x1b'),
       [] {
         std::string shown;
         for (int i = 0; i < 16; ++i) shown += "\\x1b";
         return shown + "...";
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownToken(c.token), c.shown) << c.shown;

  // As the roller says it, for each way of giving a script.
  const std::string kTail = " is not a die face\nRun with --help for the options.\n";
  const TempFile file("45,6\n2 \x1b]0;title\x07 3\n");
  const Result fromFile = Roll({"--dice-file", file.Path()});
  EXPECT_EQ(fromFile.code, kExitUsage);
  EXPECT_EQ(fromFile.err, "quendrel-roll: --dice-file: " + file.Path() +
                              ", line 2, column 3: '\\x1b]0;title\\x07'" + kTail);
  const Result inline_ = Roll({"--dice", "45,6," + std::string(1'000'000, '7') + "x"});
  EXPECT_EQ(inline_.code, kExitUsage);
  EXPECT_EQ(inline_.err,
            "quendrel-roll: --dice takes die faces separated by commas, such as "
            "45,6,2; '7777777777777777...' is not a face\n"
            "Run with --help for the options.\n");
}

// A script without end (a device, a runaway pipe) is refused as soon as what it holds
// says so, in a short message, without reading it all or holding it.
TEST(RollerDiceFile, AScriptWithoutBoundIsRefusedEarly) {
  const std::string zeros(64 * 1024, '\0');
  const std::size_t repeats = 1024;  // 64 MB, were the roller to read it all
  const FedResult fed = RollFed({"--dice-file", "-"}, zeros, repeats);
  EXPECT_EQ(fed.result.code, kExitUsage);
  std::string shown;
  for (int i = 0; i < 16; ++i) shown += "\\x00";
  EXPECT_EQ(fed.result.err, "quendrel-roll: --dice-file: standard input, line 1, column 1: '" +
                                shown +
                                "...' is not a die face\nRun with --help for the options.\n");
  EXPECT_LT(fed.sent, zeros.size() * repeats) << "it stopped reading at the first bad token";
}

// The most faces a script may hold is taken; one more is refused before the run, with
// nothing rolled.
TEST(RollerDiceFile, AScriptHoldsAtMostTheLimitOfFaces) {
  std::string script;
  script.reserve(2 * kMaxScriptFaces + 2);
  for (std::size_t i = 0; i < kMaxScriptFaces; ++i) script += "1\n";
  // Taken: the run uses a few faces and says how many are left over.
  const Result full = RollWithInput({"--dice-file", "-"}, script);
  EXPECT_EQ(full.code, kExitDice) << full.err;
  EXPECT_NE(full.err.find("left over"), std::string::npos) << full.err;

  script += "1\n";
  const Result over = RollWithInput({"--dice-file", "-"}, script);
  EXPECT_EQ(over.code, kExitUsage);
  EXPECT_EQ(over.out, "");
  EXPECT_EQ(over.err, "quendrel-roll: --dice-file: standard input holds more than " +
                          std::to_string(kMaxScriptFaces) +
                          " die faces, the most a dice script may hold\n"
                          "Run with --help for the options.\n");
}

// A run seeded from the clock says its seed in every mode, and the seed is one that
// JavaScript and jq read exactly: the run replays from it.
TEST(RollerSeed, AClockSeedIsToldInEveryModeAndReplaysTheRun) {
  for (const std::vector<std::string>& mode : {std::vector<std::string>{"--count", "3", "--json"},
                                               {"--count", "3"},
                                               {"--count", "3", "--trace"}}) {
    const Result r = Roll(mode);
    ASSERT_EQ(r.code, kExitOk) << r.err;
    const auto err = Lines(r.err);
    ASSERT_FALSE(err.empty());
    ASSERT_EQ(err[0].rfind("seed: ", 0), 0u) << r.err;
    const std::uint64_t seed = std::stoull(err[0].substr(6));
    EXPECT_LT(seed, std::uint64_t{1} << 53);
    std::vector<std::string> replay = mode;
    replay.insert(replay.end(), {"--seed", std::to_string(seed)});
    EXPECT_EQ(Roll(replay).out, r.out);
    if (mode.back() == "--json") {
      EXPECT_EQ(nlohmann::json::parse(Lines(r.out).front())["seed"], seed);
    }
  }
  // An explicit seed is not repeated back, and any 64-bit one is taken.
  const Result big = Roll({"--seed", "18446744073709551615", "--json"});
  EXPECT_EQ(big.code, kExitOk);
  EXPECT_EQ(big.err, "");
}

// In JSON mode the trace goes to stderr as in text mode, one line per encounter with the
// draws of its record.
TEST(RollerTrace, JsonModeTracesTheDrawsOfEachRecord) {
  const Result r = Roll({"--seed", "21", "--count", "4", "--json", "--trace"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto records = Lines(r.out);
  const auto traces = Lines(r.err);
  ASSERT_EQ(records.size(), 4u);
  ASSERT_EQ(traces.size(), 5u);
  EXPECT_EQ(traces[0], "seed: 21");
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string expected = "draws:";
    const auto record = nlohmann::json::parse(records[i]);
    for (const auto& draw : record["draws"]) {
      expected +=
          " d" + std::to_string(draw[0].get<int>()) + "=" + std::to_string(draw[1].get<int>());
    }
    EXPECT_EQ(traces[i + 1], expected);
  }
}

// A script's error comes after the traces of the encounters rolled before it.
TEST(RollerTrace, AScriptErrorFollowsTheTracesOfWhatWasRolled) {
  const Result ranOut = Roll({"--dice", "100", "--count", "2", "--trace"});
  EXPECT_EQ(ranOut.code, kExitDice);
  EXPECT_EQ(ranOut.err,
            "draws: d100=100\nquendrel-roll: the dice script ran out at draw 2 (a d100)\n");
  const Result leftOver = Roll({"--dice", "100,5", "--json", "--trace"});
  EXPECT_EQ(leftOver.code, kExitDice);
  EXPECT_EQ(
      leftOver.err.rfind("draws: d100=100\nquendrel-roll: the dice script has 1 face left", 0), 0u)
      << leftOver.err;
}

}  // namespace
}  // namespace quendrel::testing
