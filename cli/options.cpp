/*
 * Turns the command line into either filled-in options or an action with the text to print, and
 * rolls nothing itself. CLI11 only sorts the words into options and is set so loosely that
 * missing, repeated and unknown ones reach the checks here. The small parsers return a value or
 * throw a UsageError, which ParseCommandLine catches and hands back as a kUsage result. Order
 * matters there: the selections and the house tables must be in the options before --kind is
 * resolved, since both decide which kinds can be met.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "cli/dice_file.h"
#include "record/names.h"
#include "record/seed.h"
#include "session/messages.h"

namespace quendrel {
namespace {

// A usage error with its message, ready for stderr.
struct UsageError {
  std::string message;
};

// Changes byte by byte through AsciiLower, so the length stays the same. ParseSelection compares
// the result with the names as they stand, so a name in those arrays must be lower case to be
// matched.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

// A selection by name (any case) or by item index.
template <std::size_t N>
int ParseSelection(std::string_view option, const std::string& value,
                   const std::array<std::string_view, N>& names,
                   const std::array<std::string_view, N>& labels) {
  // Only the name comparison uses the lowered text; SameName gets the value as typed and does its
  // own matching.
  const std::string lower = Lower(value);
  // The first item that matches by any of the three forms wins, and its position is the
  // selection's value. The index is compared as text, not parsed: "3" is item 3 of four, but "03"
  // is not an index.
  for (std::size_t i = 0; i < N; ++i) {
    // The window's own label too, as a game master reads it off the window.
    if (lower == names[i] || lower == std::to_string(i) || SameName(value, labels[i])) {
      return static_cast<int>(i);
    }
  }
  throw UsageError{BadSelectionMessage(option, names, value)};
}

std::vector<int> ParseDice(const std::string& list) {
  // The comma rule is strict: "45,6,2" gives 45, 6 and 2, while "45,,2" and "45," each hold an
  // empty token and are refused.
  DiceScriptReader reader(FaceSeparators::kCommas);
  // The result of Read can be ignored: a problem it finds stays in the reader, and Finish returns
  // at once when there is one.
  reader.Read(list);
  reader.Finish();
  if (const std::optional<ScriptProblem>& problem = reader.Problem()) {
    // This problem carries no token to quote, so it needs a message of its own. What is left below
    // is a token that is no face; kNoFaces does not arise with commas, because Finish ends a token
    // even on an empty list.
    if (problem->what == ScriptProblem::What::kTooManyFaces) {
      throw UsageError{"--dice takes at most " + std::to_string(kMaxScriptFaces) + " die faces"};
    }
    throw UsageError{BadFaceMessage(problem->token)};
  }
  return reader.TakeFaces();
}

std::uint64_t ParseSeedOption(const std::string& text) {
  if (const auto seed = ParseSeed(text)) return *seed;
  throw UsageError{BadSeedMessage(text)};
}

std::uint64_t ParseCount(const std::string& text) {
  // The text is sorted by its form before its value is looked at, so that "ten" is told it is not
  // a number and "-5" or "0" that it is out of range. An empty text and "+5" count as not a
  // number.
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isdigit(c) != 0;
  });
  // A count below 1 is a number all the same: said as too small, as 0 is.
  const bool negative = text.size() > 1 && text[0] == '-' &&
                        std::all_of(text.begin() + 1, text.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
  if (!digits && !negative) {
    throw UsageError{"--count takes a whole number of encounters, and '" + text +
                     "' is not a number"};
  }
  std::uint64_t count = 0;
  // A number too large for 64 bits is all digits and so gets this far; from_chars then reports an
  // error and leaves count at 0. That error joins the range check, so the message is the same as
  // for any count above kMaxCount.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (negative || error != std::errc{} || count < 1 || count > kMaxCount) {
    throw UsageError{"--count must be from 1 to " + std::to_string(kMaxCount) + ", not " + text};
  }
  return count;
}

// The kind by any of its names: the operation's, as --odds prints it, or its heading's,
// or the whole heading of a townsperson's kind.
KindAsked ParseKind(const std::string& text) {
  if (const auto kind = KindAskedByName(text)) return *kind;
  throw UsageError{UnknownKindMessage(text)};
}

// A draw's number as --again and --choose take it: decimal digits, from 1 (0 is left to
// the encounter to refuse, which names its draws).
std::optional<std::size_t> ParseDraw(std::string_view text) {
  std::size_t draw = 0;
  // from_chars stops at the first byte that is not a digit and still reports success, so "3x"
  // would read as 3 without the comparison of end with the end of the text. A number that does not
  // fit gives an error and so no draw.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), draw);
  if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc{} ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return draw;
}

ShapeStep ParseAgain(const std::string& text) {
  const std::optional<std::size_t> draw = ParseDraw(text);
  if (!draw) {
    throw UsageError{
        "--again takes the number of a draw, counted from 1 as --trace lists them, "
        "such as 3; not '" +
        text + "'"};
  }
  // A step without a face means the draw is rolled again; ParseChoose fills the same type with
  // one. The step also keeps the option as it was typed, here "--again 3" for a text of "3".
  return {"--again " + text, *draw, std::nullopt};
}

ShapeStep ParseChoose(const std::string& text) {
  // The split is at the first equals sign: "3=5" gives draw 3 and face 5. In "3=5=6" the face text
  // is "5=6", where the number ends before the text does, so it is refused.
  const std::size_t equals = text.find('=');
  const std::string_view view(text);
  std::optional<std::size_t> draw;
  // A signed int, so a face with a minus sign is read as a number. Whether the draw's die has the
  // face is not checked here.
  int face = 0;
  bool read = false;
  if (equals != std::string::npos) {
    draw = ParseDraw(view.substr(0, equals));
    const std::string_view faceText = view.substr(equals + 1);
    const auto [end, error] =
        std::from_chars(faceText.data(), faceText.data() + faceText.size(), face);
    // True only when both halves were read to their ends. It includes draw having a value, which
    // is what allows *draw to be read in the return below.
    read = draw && !faceText.empty() && error == std::errc{} &&
           end == faceText.data() + faceText.size();
  }
  if (!read) {
    throw UsageError{
        "--choose takes a draw and the face to give it, such as 3=5 for a 5 on "
        "draw 3; not '" +
        text + "'"};
  }
  return {"--choose " + text, *draw, face};
}

// An option's value, once: CLI11 is told to take any number of them with or without a
// value, so that what is wrong is said here, in our words.
struct ValueOption {
  CLI::Option* option;
  std::string wants;  // what the value should be, for "--kind needs ..."
};

// Gives nothing when the option is absent, so that the caller can apply its default. Given twice,
// without a value or with an empty one, it is an error; --again and --choose, which may repeat, go
// through ShapingSteps instead.
std::optional<std::string> ValueOf(const ValueOption& value) {
  const CLI::Option& option = *value.option;
  if (option.count() == 0) return std::nullopt;
  const std::string name = option.get_name();
  if (option.count() > 1)
    throw UsageError{name + " is given " + std::to_string(option.count()) + " times; give it once"};
  if (option.results().empty() || option.results().front().empty()) {
    throw UsageError{name + " needs a value: " + value.wants};
  }
  return option.results().front();
}

// `option` given with any of `others` is an error: `why` says why.
void CheckExclusions(const CLI::Option* option, std::initializer_list<const CLI::Option*> others,
                     const char* why) {
  // The check runs one way, from option to others, and names the first conflict in the order of
  // the list, not in the order typed.
  if (option->count() == 0) return;
  for (const CLI::Option* other : others) {
    if (other->count() > 0) {
      throw UsageError{TogetherMessage(option->get_name(), other->get_name(), why)};
    }
  }
}

// A word on the command line that is neither an option nor an option's value.
UsageError Stray(const std::string& word) {
  // A lone "-" and "--" are reported as plain words. For an unknown option only the part before
  // the equals sign is named: "--sed=5" gives "there is no option --sed".
  if (word.size() > 1 && word.front() == '-' && word != "--") {
    return {"there is no option " + word.substr(0, word.find('='))};
  }
  return {"'" + word + "' is neither an option nor the value of one"};
}

// A house file's problems, a line each, as a compiler writes them.
std::string TableProblems(const std::string& name, const std::vector<house::Problem>& problems) {
  // Unlike a UsageError's message, this text already starts with the program's name, since it runs
  // over several lines and is returned under an action of its own.
  std::string text = "quendrel-roll: " + name + " has problems, so none of its tables is loaded:\n";
  for (const house::Problem& problem : problems) {
    text.append(name).append(":").append(std::to_string(problem.line)).append(":");
    text.append(std::to_string(problem.column)).append(": ").append(problem.message) += '\n';
  }
  return text;
}

// --again and --choose in the order given, across both options.
std::vector<ShapeStep> ShapingSteps(const CLI::App& app, const CLI::Option* again,
                                    const CLI::Option* choose) {
  // CLI11 keeps the values of each option apart, while parse_order lists an option once for each
  // time it was given. Counting each option's turns joins the two: "--again 3 --choose 2=5 --again
  // 1" has the values 3 and 1 for one and 2=5 for the other, and the steps come out as again 3,
  // choose 2=5, again 1.
  std::vector<ShapeStep> steps;
  std::size_t agains = 0;
  std::size_t chooses = 0;
  for (const CLI::Option* given : app.parse_order()) {
    if (given != again && given != choose) continue;
    const bool isAgain = given == again;
    const std::size_t at = isAgain ? agains++ : chooses++;
    // A turn with no value stored for it is treated like an empty value, so the results are not
    // read past their end.
    const std::string text = at < given->results().size() ? given->results()[at] : "";
    if (text.empty()) {
      throw UsageError{
          given->get_name() + " needs a value: " +
          (isAgain ? "the number of a draw, such as 3" : "a draw and its face, such as 3=5")};
    }
    steps.push_back(isAgain ? ParseAgain(text) : ParseChoose(text));
  }
  return steps;
}

// The kind --kind names: a table of the house file first, else a built-in kind; either
// must be met on the selections' table.
KindAsked KindOnTable(const std::string& text, const Options& options) {
  // kCount only fills the place until one of the branches below sets the kind.
  KindAsked asked{Kind::kCount};
  const house::HouseTable* houseTable =
      options.tables != nullptr ? options.tables->TableNamed(text) : nullptr;
  // A house table hides a built-in kind of the same name.
  if (houseTable != nullptr) {
    asked = KindAsked::House(houseTable->placed);
  } else {
    try {
      asked = ParseKind(text);
    } catch (UsageError& error) {
      // The error is caught by reference and thrown on, so the names added here travel with it.
      // Without a house file the message stays as ParseKind wrote it.
      if (options.tables != nullptr && !text.empty()) {
        error.message += "\nnor a table of the house file:";
        for (const house::HouseTable& t : options.tables->Tables()) {
          error.message.append(" \"").append(t.name) += '"';
        }
      }
      throw;
    }
  }
  // The selections and the house tables must be final by now, as they settle what the table holds.
  // A kind that is not on it has to be refused, because its die is rolled until it reaches the
  // kind, which would never happen.
  const LocationTable& table = *ChooseTable(options.selections);
  if (!TableReaches(table, asked.kind, options.tables.get(), asked.house)) {
    throw UsageError{KindNotMetMessage(asked, table, options.tables.get())};
  }
  return asked;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Rolls random street encounters of a fantasy town, as the Quendrel window does.",
               "quendrel-roll"};
  app.set_version_flag("--version", std::string("quendrel-roll ") + QUENDREL_VERSION);
  // Unknown words are collected in remaining() instead of making parse throw, so that Stray can
  // describe them.
  app.allow_extras();
  app.footer(
      "--seed, --dice and --dice-file exclude each other: each says where the dice come from;\n"
      "but with --again or --choose, --seed beside a script seeds the new faces of the shaping.\n"
      "--again and --choose shape the run's one encounter, each the result of the one before.\n"
      "--odds rolls nothing, so it goes with none of --count, --seed, --dice, --dice-file, "
      "--kind,\n--trace, --again and --choose.\n");

  CommandLine line;
  // A reference into the result: the flags below write straight into line through it, and so do
  // the checks after the parse.
  Options& options = line.options;
  // Every value option takes what it is given and is checked below.
  const auto value = [&app](const char* name, const char* type, const std::string& help) {
    // No variable is bound to the option, so its values stay in CLI11's results as text. TakeAll
    // keeps every one of them, which ValueOf needs to count repeats and ShapingSteps to walk them.
    return app.add_option(name, help)
        ->type_name(type)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  const ValueOption setting{
      value("--setting", "S",
            "town, poor, merchant, wealthy or 0-3, or the window's label, such as "
            "\"wealthy quarter\" (default poor)"),
      "town, poor, merchant or wealthy"};
  const ValueOption street{
      value("--street", "T", "main, lesser or 0-1, or the window's label (default main)"),
      "main or lesser"};
  const ValueOption light{value("--light", "L", "day, evening, night or 0-2 (default day)"),
                          "day, evening or night"};
  const ValueOption count{
      value("--count", "N",
            "encounters to roll, 1 to " + std::to_string(kMaxCount) + " (default 1)"),
      "a number of encounters"};
  const ValueOption seed{
      value("--seed", "N", "seed of the dice: the same seed gives the same encounters"),
      std::string("a number from ") + kSeedRange};
  const ValueOption dice{
      value("--dice", "LIST", "die faces to answer the draws with, in draw order, such as 45,6,2"),
      kDiceWanted};
  const ValueOption diceFile{
      value("--dice-file", "FILE",
            "the same faces from a file (commas, spaces or newlines); - reads standard input"),
      "a file name, or - for standard input"};
  const ValueOption kind{
      value("--kind", "NAME",
            "roll only this kind of encounter (a heading --odds prints, or the kind's name in "
            "the JSON, such as \"town watch\", \"Town\" or \"Townsperson: Peasant\"): its die is "
            "rolled again until it reaches it"),
      kKindWanted};
  // Held as a bare option, like --choose, because ValueOf would refuse the second use of an option
  // that may repeat.
  CLI::Option* again =
      value("--again", "K",
            "roll draw K of the first encounter again (from 1, as --trace lists the draws), until "
            "its lines differ; the draws after it keep their faces where they fit; repeatable");
  CLI::Option* choose = value(
      "--choose", "K=F",
      "give draw K of the first encounter the face F, the draws after it kept where they fit; "
      "repeatable");
  const ValueOption tables{
      value("--tables", "FILE",
            "the game master's own tables, rolled beside the built-in kinds where the file "
            "places them (see the house tables' documentation)"),
      "the name of a house file"};
  app.add_flag("--json", options.json, "print one JSON object per encounter");
  // The flag sets options.trace by itself; the pointer is kept only for the exclusion check with
  // --odds.
  CLI::Option* trace = app.add_flag(
      "--trace", options.trace, "after each encounter, print its draws on stderr (in every mode)");
  CLI::Option* odds =
      app.add_flag("--odds", options.odds, "print the chosen location table instead of rolling");

  try {
    // The help and version requests are themselves kinds of ParseError, so their handlers must
    // stand before the general one. Both return before the checks below, so --help is answered
    // even beside a bad value.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {CommandLine::Action::kShow, {}, app.help()};
  } catch (const CLI::CallForVersion&) {
    return {CommandLine::Action::kShow, {}, app.version() + '\n'};
  } catch (const CLI::ParseError& error) {
    // Not reached with the options above; kept in case CLI11 finds something new.
    return {CommandLine::Action::kUsage, {}, error.what()};
  }

  try {
    // Only the first stray word is named, and before any value is checked: a mistyped option is
    // often the cause of what else looks wrong.
    if (!app.remaining().empty()) throw Stray(app.remaining().front());
    const bool shaping = again->count() > 0 || choose->count() > 0;
    // Shaping lifts the ban on --seed beside a script, since the seed then feeds the new faces.
    // The two kinds of script still exclude each other, as the next check is made in either case.
    if (!shaping) CheckExclusions(seed.option, {dice.option, diceFile.option}, kDiceSourcesWhy);
    CheckExclusions(dice.option, {diceFile.option}, kDiceSourcesWhy);
    // The selections, --tables and --json are left out of this list because they still choose or
    // format the table that --odds prints.
    CheckExclusions(odds,
                    {count.option, seed.option, dice.option, diceFile.option, kind.option, trace,
                     again, choose},
                    "--odds rolls nothing");
    // The default goes through the same parser as a typed value, so "poor" must stay one of the
    // names or labels.
    options.selections.Setting = ParseSelection("--setting", ValueOf(setting).value_or("poor"),
                                                kSettingNames, kSettingLabels);
    options.selections.Street =
        ParseSelection("--street", ValueOf(street).value_or("main"), kStreetNames, kStreetLabels);
    options.selections.Light =
        ParseSelection("--light", ValueOf(light).value_or("day"), kLightNames, kLightLabels);
    if (const auto text = ValueOf(count)) options.count = ParseCount(*text);
    // Checked on the parsed number, so an explicit "--count 1" is accepted with shaping.
    if (shaping && options.count > 1) {
      throw UsageError{
          "--again and --choose shape one encounter, the run's first: --count must "
          "be 1 with them, not " +
          std::to_string(options.count)};
    }
    options.shape = ShapingSteps(app, again, choose);
    if (const auto text = ValueOf(seed)) options.seed = ParseSeedOption(*text);
    if (const auto text = ValueOf(dice)) options.dice = ParseDice(*text);
    // Before --kind, which may name one of its tables.
    if (const auto name = ValueOf(tables)) {
      // A file that cannot be read is a usage error like the others. One that was read but has
      // problems returns at once with kBadTables and the whole list, and no table from it is kept.
      house::Loaded loaded = house::LoadFile(*name);
      if (loaded.error) throw UsageError{"--tables: cannot read " + *name + ": " + *loaded.error};
      if (!loaded.parsed.problems.empty()) {
        return {CommandLine::Action::kBadTables, {}, TableProblems(*name, loaded.parsed.problems)};
      }
      options.tables = std::move(loaded.parsed.tables);
    }
    // Relies on the selections and tables stored above; moved before them, it would check the kind
    // against the wrong table.
    if (const auto text = ValueOf(kind)) options.kind = KindOnTable(*text, options);
    // Read last: a mistake elsewhere on the line is found without waiting on the file.
    if (const auto name = ValueOf(diceFile)) {
      DiceFile script = ReadDiceFile(*name);
      if (!script.problem.empty()) throw UsageError{"--dice-file: " + script.problem};
      // Shares options.dice with --dice. Neither can overwrite the other, as giving both was
      // refused earlier.
      options.dice = std::move(script.faces);
    }
  } catch (const UsageError& error) {
    // Returns fresh options, not the partly filled ones in line, so nothing read before the
    // mistake reaches the caller.
    return {CommandLine::Action::kUsage, {}, error.message};
  }
  return line;
}

}  // namespace quendrel
