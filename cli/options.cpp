#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include "encounters/registry.h"
#include "record/names.h"
#include "record/seed.h"

namespace quendrel {
namespace {

// A usage error with its message, ready for stderr.
struct UsageError {
  std::string message;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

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
  const std::string lower = Lower(value);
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

std::uint64_t ParseSeedOption(const std::string& text) {
  if (const auto seed = ParseSeed(text)) return *seed;
  throw UsageError{"--seed takes an unsigned 64-bit number (0 to 18446744073709551615), not '" +
                   text + "'"};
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

// The kind by its operation name, in any case, as --odds prints it.
Kind ParseKind(const std::string& text) {
  std::string names;
  for (const KindEntry& entry : Kinds()) {
    if (Lower(entry.name) == Lower(text)) return entry.kind;
    names.append(names.empty() ? "" : ", ").append(entry.name);
  }
  throw UsageError{"--kind takes the name of a kind as --odds prints it (" + names + "), not '" +
                   text + "'"};
}

bool Holds(const LocationTable& table, Kind kind) {
  return std::any_of(table.ranges.begin(), table.ranges.end(),
                     [kind](const KindRange& range) { return range.kind == kind; });
}

// A kind the chosen table never reaches: say where it can be met.
UsageError KindNotOnTable(Kind kind, const LocationTable& chosen) {
  std::string where;
  std::vector<const LocationTable*> named;
  for (int setting = 0; setting < 4; ++setting) {
    for (int street = 0; street < 2; ++street) {
      for (int light = 0; light < 3; ++light) {
        const LocationTable* table = ChooseTable({setting, street, light});
        if (!Holds(*table, kind) || std::find(named.begin(), named.end(), table) != named.end()) {
          continue;
        }
        named.push_back(table);
        where.append(where.empty() ? "" : ", ")
            .append(table->name)
            .append(" (--setting ")
            .append(kSettingNames[static_cast<std::size_t>(setting)]);
        if (setting != 0) {  // the town has one street for us
          where.append(" --street ").append(kStreetNames[static_cast<std::size_t>(street)]);
        }
        where.append(" --light ").append(kLightNames[static_cast<std::size_t>(light)]).append(")");
      }
    }
  }
  const std::string name(EntryOf(kind).name);
  return {"the table " + std::string(chosen.name) + " has no " + name +
          (where.empty() ? "; no table has one" : "; the tables that have: " + where)};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Rolls random street encounters of a fantasy town, as the Quendrel window does.",
               "quendrel-roll"};
  app.set_version_flag("--version", std::string("quendrel-roll ") + QUENDREL_VERSION);

  std::string setting = "poor", street = "main", light = "day", count = "1", dice, seed, kind;
  CommandLine line;
  Options& options = line.options;
  app.add_option("--setting", setting, "town, poor, merchant, wealthy (or 0-3)")
      ->capture_default_str();
  app.add_option("--street", street, "main, lesser (or 0-1)")->capture_default_str();
  app.add_option("--light", light, "day, evening, night (or 0-2)")->capture_default_str();
  CLI::Option* countOption =
      app.add_option("--count", count, "encounters to roll, 1 to " + std::to_string(kMaxCount))
          ->type_name("N")
          ->capture_default_str();
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "seed of the dice: the same seed gives the same encounters")
          ->type_name("N");
  CLI::Option* diceOption =
      app.add_option("--dice", dice,
                     "die faces to answer the draws with, in draw order, such as 45,6,2")
          ->type_name("LIST");
  seedOption->excludes(diceOption);
  CLI::Option* kindOption =
      app.add_option(
             "--kind", kind,
             "roll only this kind of encounter (a name --odds prints): the d100 is rolled again "
             "until it reaches it")
          ->type_name("NAME");
  app.add_flag("--json", options.json, "print one JSON object per encounter");
  CLI::Option* trace =
      app.add_flag("--trace", options.trace, "after each encounter, print its draws on stderr");
  app.add_flag("--odds", options.odds, "print the chosen location table instead of rolling")
      ->excludes(countOption)
      ->excludes(seedOption)
      ->excludes(diceOption)
      ->excludes(kindOption)
      ->excludes(trace);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {CommandLine::Action::kShow, {}, app.help()};
  } catch (const CLI::CallForVersion&) {
    return {CommandLine::Action::kShow, {}, app.version() + '\n'};
  } catch (const CLI::ParseError& error) {
    return {CommandLine::Action::kUsage, {}, error.what()};
  }

  try {
    options.selections.Setting = ParseSelection("--setting", setting, kSettingNames);
    options.selections.Street = ParseSelection("--street", street, kStreetNames);
    options.selections.Light = ParseSelection("--light", light, kLightNames);
    options.count = ParseCount(count);
    if (*seedOption) options.seed = ParseSeedOption(seed);
    if (*diceOption) options.dice = ParseDice(dice);
    if (*kindOption) {
      options.kind = ParseKind(kind);
      const LocationTable& table = *ChooseTable(options.selections);
      if (!Holds(table, *options.kind)) throw KindNotOnTable(*options.kind, table);
    }
  } catch (const UsageError& error) {
    return {CommandLine::Action::kUsage, {}, error.message};
  }
  return line;
}

}  // namespace quendrel
