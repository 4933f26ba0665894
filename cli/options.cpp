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

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

// A selection by name (any case) or by item index.
template <std::size_t N>
int ParseSelection(std::string_view option, const std::string& value,
                   const std::array<std::string_view, N>& names) {
  const std::string lower = Lower(value);
  for (std::size_t i = 0; i < N; ++i) {
    if (lower == names[i] || lower == std::to_string(i)) return static_cast<int>(i);
  }
  throw UsageError{BadSelectionMessage(option, names, value)};
}

std::vector<int> ParseDice(const std::string& list) {
  DiceScriptReader reader(FaceSeparators::kCommas);
  reader.Read(list);
  reader.Finish();
  if (const std::optional<ScriptProblem>& problem = reader.Problem()) {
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
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isdigit(c) != 0;
  });
  if (!digits) {
    throw UsageError{"--count takes a whole number of encounters, and '" + text +
                     "' is not a number"};
  }
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc{} || count < 1 || count > kMaxCount) {
    throw UsageError{"--count must be from 1 to " + std::to_string(kMaxCount) + ", not " + text};
  }
  return count;
}

// The kind by any of its names: the operation's, as --odds prints it, or its heading's.
Kind ParseKind(const std::string& text) {
  if (const auto kind = KindByName(text)) return *kind;
  throw UsageError{UnknownKindMessage(text)};
}

// An option's value, once: CLI11 is told to take any number of them with or without a
// value, so that what is wrong is said here, in our words.
struct ValueOption {
  CLI::Option* option;
  std::string wants;  // what the value should be, for "--kind needs ..."
};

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
  if (option->count() == 0) return;
  for (const CLI::Option* other : others) {
    if (other->count() > 0) {
      throw UsageError{TogetherMessage(option->get_name(), other->get_name(), why)};
    }
  }
}

// A word on the command line that is neither an option nor an option's value.
UsageError Stray(const std::string& word) {
  if (word.size() > 1 && word.front() == '-' && word != "--") {
    return {"there is no option " + word.substr(0, word.find('='))};
  }
  return {"'" + word + "' is neither an option nor the value of one"};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Rolls random street encounters of a fantasy town, as the Quendrel window does.",
               "quendrel-roll"};
  app.set_version_flag("--version", std::string("quendrel-roll ") + QUENDREL_VERSION);
  app.allow_extras();
  app.footer(
      "--seed, --dice and --dice-file exclude each other: each says where the dice come from.\n"
      "--odds rolls nothing, so it goes with none of --count, --seed, --dice, --dice-file, "
      "--kind\nand --trace.\n");

  CommandLine line;
  Options& options = line.options;
  // Every value option takes what it is given and is checked below.
  const auto value = [&app](const char* name, const char* type, const std::string& help) {
    return app.add_option(name, help)
        ->type_name(type)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  const ValueOption setting{
      value("--setting", "S", "town, poor, merchant, wealthy or 0-3 (default poor)"),
      "town, poor, merchant or wealthy"};
  const ValueOption street{value("--street", "T", "main, lesser or 0-1 (default main)"),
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
            "roll only this kind of encounter (a name --odds prints, or its heading): the d100 "
            "is rolled again until it reaches it"),
      kKindWanted};
  app.add_flag("--json", options.json, "print one JSON object per encounter");
  CLI::Option* trace = app.add_flag(
      "--trace", options.trace, "after each encounter, print its draws on stderr (in every mode)");
  CLI::Option* odds =
      app.add_flag("--odds", options.odds, "print the chosen location table instead of rolling");

  try {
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
    if (!app.remaining().empty()) throw Stray(app.remaining().front());
    CheckExclusions(seed.option, {dice.option, diceFile.option}, kDiceSourcesWhy);
    CheckExclusions(dice.option, {diceFile.option}, kDiceSourcesWhy);
    CheckExclusions(odds,
                    {count.option, seed.option, dice.option, diceFile.option, kind.option, trace},
                    "--odds rolls nothing");
    options.selections.Setting =
        ParseSelection("--setting", ValueOf(setting).value_or("poor"), kSettingNames);
    options.selections.Street =
        ParseSelection("--street", ValueOf(street).value_or("main"), kStreetNames);
    options.selections.Light =
        ParseSelection("--light", ValueOf(light).value_or("day"), kLightNames);
    if (const auto text = ValueOf(count)) options.count = ParseCount(*text);
    if (const auto text = ValueOf(seed)) options.seed = ParseSeedOption(*text);
    if (const auto text = ValueOf(dice)) options.dice = ParseDice(*text);
    if (const auto text = ValueOf(kind)) {
      options.kind = ParseKind(*text);
      const LocationTable& table = *ChooseTable(options.selections);
      if (!table.Holds(*options.kind)) {
        throw UsageError{KindNotOnTableMessage(*options.kind, table)};
      }
    }
    // Read last: a mistake elsewhere on the line is found without waiting on the file.
    if (const auto name = ValueOf(diceFile)) {
      DiceFile script = ReadDiceFile(*name);
      if (!script.problem.empty()) throw UsageError{"--dice-file: " + script.problem};
      options.dice = std::move(script.faces);
    }
  } catch (const UsageError& error) {
    return {CommandLine::Action::kUsage, {}, error.message};
  }
  return line;
}

}  // namespace quendrel
