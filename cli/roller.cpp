#include "cli/roller.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "encounters/registry.h"
#include "cli/json_line.h"
#include "engine/roll_cycle.h"

namespace quendrel {
namespace {

constexpr std::array<std::string_view, 4> kSettingNames{"town", "poor", "merchant", "wealthy"};
constexpr std::array<std::string_view, 2> kStreetNames{"main", "lesser"};
constexpr std::array<std::string_view, 3> kLightNames{"day", "evening", "night"};

// A usage error with its message, ready for stderr.
struct UsageError {
  std::string message;
};

template <std::size_t N>
std::string Joined(const std::array<std::string_view, N>& names) {
  std::string text;
  for (std::string_view name : names) text.append(text.empty() ? "" : ", ").append(name);
  return text;
}

// A selection by name (any case) or by item index.
template <std::size_t N>
int ParseSelection(std::string_view option, const std::string& value,
                   const std::array<std::string_view, N>& names) {
  std::string lower = value;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t i = 0; i < N; ++i) {
    if (lower == names[i] || lower == std::to_string(i)) return static_cast<int>(i);
  }
  throw UsageError{std::string(option) + " must be one of " + Joined(names) + " or 0-" +
                   std::to_string(N - 1) + ", not '" + value + "'"};
}

std::vector<int> ParseDice(const std::string& list) {
  std::vector<int> faces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view token = std::string_view(list).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    int face = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), face);
    if (token.empty() || error != std::errc{} || end != token.data() + token.size()) {
      throw UsageError{"--dice takes die faces separated by commas, such as 45,6,2; '" +
                       std::string(token) + "' is not a face"};
    }
    faces.push_back(face);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return faces;
}

// CLI11 would wrap "-3" round to a huge seed; a seed is digits only.
std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    throw UsageError{"--seed takes an unsigned 64-bit number (0 to 18446744073709551615), not '" +
                     text + "'"};
  }
  return seed;
}

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

void PrintOdds(const LocationTable& table, bool json, std::ostream& out) {
  if (json) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const KindRange& range : table.ranges) {
      rows.push_back({{"kind", EntryOf(range.kind).name},
                      {"from", range.from},
                      {"to", range.to},
                      {"percent", range.to - range.from + 1}});
    }
    out << nlohmann::ordered_json{{"table", table.name}, {"rows", rows}}.dump() << '\n';
    return;
  }
  out << table.name << '\n';
  for (const KindRange& range : table.ranges) {
    std::string rolls = std::to_string(range.from);
    if (range.to != range.from) rolls += "-" + std::to_string(range.to);
    std::string name(EntryOf(range.kind).name);
    name.resize(std::max<std::size_t>(name.size(), 14), ' ');
    rolls.resize(std::max<std::size_t>(rolls.size(), 8), ' ');
    out << name << rolls << std::to_string(range.to - range.from + 1) << "%\n";
  }
}

struct Options {
  Selections selections;
  int count = 1;
  std::optional<std::uint64_t> seed;
  std::optional<std::vector<int>> dice;
  bool json = false;
  bool trace = false;
  bool odds = false;
};

int Roll(const Options& options, std::ostream& out, std::ostream& err) {
  const bool seeded = !options.dice.has_value();
  const std::uint64_t seed = options.seed.value_or(seeded ? SeedFromClock() : 0);
  SeededDice seededDice(seed);
  ScriptedDice scriptedDice(options.dice.value_or(std::vector<int>{}));
  DiceSource& source = seeded ? static_cast<DiceSource&>(seededDice) : scriptedDice;
  RecordingDice recorder(source);
  Desk desk(recorder);

  if (options.trace && seeded) err << "seed: " << seed << '\n';
  for (int n = 1; n <= options.count; ++n) {
    recorder.Clear();
    RollOutcome outcome;
    try {
      outcome = RollCycle(desk, options.selections, Kinds());
    } catch (const DiceScriptError& error) {
      out.flush();
      err << "quendrel-roll: " << error.what() << '\n';
      return kExitDice;
    }
    const std::vector<DrawRecord>& draws = recorder.Draws();
    if (options.json) {
      std::string line;
      AppendJsonLine(line, {options.selections, outcome, desk.lines, draws,
                            seeded ? std::optional<std::uint64_t>(seed) : std::nullopt,
                            static_cast<std::uint64_t>(n)});
      out << line;
    } else {
      if (n > 1) out << "---\n";
      for (const std::string& line : desk.lines) out << line << '\n';
      if (options.trace) {
        out.flush();
        err << "draws:";
        for (const DrawRecord& draw : draws) err << " d" << draw.sides << '=' << draw.face;
        err << '\n';
      }
    }
  }
  if (!seeded && scriptedDice.Left() > 0) {
    out.flush();
    const std::size_t left = scriptedDice.Left();
    err << "quendrel-roll: the dice script has " << left << (left == 1 ? " face" : " faces")
        << " left over after the last encounter (it used " << scriptedDice.Used() << ")\n";
    return kExitDice;
  }
  return kExitOk;
}

}  // namespace

int RunRoller(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Rolls random street encounters of a fantasy town, as the Quendrel window does.",
               "quendrel-roll"};
  app.set_version_flag("--version", std::string("quendrel-roll ") + QUENDREL_VERSION);

  std::string setting = "poor", street = "main", light = "day", dice, seed;
  Options options;
  app.add_option("--setting", setting, "town, poor, merchant, wealthy (or 0-3)")
      ->capture_default_str();
  app.add_option("--street", street, "main, lesser (or 0-1)")->capture_default_str();
  app.add_option("--light", light, "day, evening, night (or 0-2)")->capture_default_str();
  CLI::Option* count = app.add_option("--count", options.count, "encounters to roll")
                           ->check(CLI::Range(1, 1000000))
                           ->capture_default_str();
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "seed of the dice: the same seed gives the same encounters");
  CLI::Option* diceOption = app.add_option(
      "--dice", dice, "die faces to answer the draws with, in draw order, such as 45,6,2");
  seedOption->excludes(diceOption);
  app.add_flag("--json", options.json, "print one JSON object per encounter");
  CLI::Option* trace =
      app.add_flag("--trace", options.trace, "after each encounter, print its draws on stderr");
  app.add_flag("--odds", options.odds, "print the chosen location table instead of rolling")
      ->excludes(count)
      ->excludes(seedOption)
      ->excludes(diceOption)
      ->excludes(trace);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << '\n';
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    err << "quendrel-roll: " << error.what() << "\nRun with --help for the options.\n";
    return kExitUsage;
  }

  try {
    options.selections.Setting = ParseSelection("--setting", setting, kSettingNames);
    options.selections.Street = ParseSelection("--street", street, kStreetNames);
    options.selections.Light = ParseSelection("--light", light, kLightNames);
    if (*seedOption) options.seed = ParseSeed(seed);
    if (*diceOption) options.dice = ParseDice(dice);
  } catch (const UsageError& error) {
    err << "quendrel-roll: " << error.message << '\n';
    return kExitUsage;
  }

  if (options.odds) {
    PrintOdds(*ChooseTable(options.selections), options.json, out);
    return kExitOk;
  }
  return Roll(options, out, err);
}

}  // namespace quendrel
