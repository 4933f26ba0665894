#include "cli/roller.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/output.h"
#include "encounters/registry.h"
#include "engine/roll_cycle.h"
#include "record/json_line.h"

namespace quendrel {
namespace {

constexpr std::array<std::string_view, 4> kSettingNames{"town", "poor", "merchant", "wealthy"};
constexpr std::array<std::string_view, 2> kStreetNames{"main", "lesser"};
constexpr std::array<std::string_view, 3> kLightNames{"day", "evening", "night"};

constexpr std::uint64_t kMaxCount = 1'000'000'000'000;
constexpr std::string_view kHelpHint = "Run with --help for the options.\n";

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

// Digits only: CLI11 would wrap "-3" round to a huge number.
std::optional<std::uint64_t> Digits(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

std::uint64_t ParseSeed(const std::string& text) {
  if (const auto seed = Digits(text)) return *seed;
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
  const std::optional<std::uint64_t> count = Digits(text);
  if (!count || *count < 1 || *count > kMaxCount) {
    throw UsageError{"--count must be from 1 to " + std::to_string(kMaxCount) + ", not " + text};
  }
  return *count;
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

// Rolls the click's d100 again until it reaches the kind asked for. Each roll is a draw
// of its own, below the recorder, so the draws and the trace show every one and a dice
// script answers every one. The roll cycle draws the d100 first, before any generator.
class KindDice final : public DiceSource {
 public:
  KindDice(DiceSource& inner, const LocationTable& table, Kind kind)
      : inner_(inner), table_(table), kind_(kind) {}

  void NextClick() { clickStarts_ = true; }
  int Roll() const { return roll_; }

  int Draw(int n, std::string_view what) override {
    if (!clickStarts_) return inner_.Draw(n, what);
    clickStarts_ = false;
    while (true) {
      const int drawn = inner_.Draw(n, what);
      const KindRange* range = table_.Find(drawn + 1);
      if (range != nullptr && range->kind == kind_) {
        roll_ = drawn + 1;
        return drawn;
      }
    }
  }

 private:
  DiceSource& inner_;
  const LocationTable& table_;
  Kind kind_;
  bool clickStarts_ = false;
  int roll_ = 0;
};

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

void PrintOdds(const LocationTable& table, bool json, std::string& out) {
  if (json) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const KindRange& range : table.ranges) {
      rows.push_back({{"kind", EntryOf(range.kind).name},
                      {"from", range.from},
                      {"to", range.to},
                      {"percent", range.to - range.from + 1}});
    }
    out.append(nlohmann::ordered_json{{"table", table.name}, {"rows", rows}}.dump()).append("\n");
    return;
  }
  out.append(table.name).append("\n");
  for (const KindRange& range : table.ranges) {
    std::string rolls = std::to_string(range.from);
    if (range.to != range.from) rolls += "-" + std::to_string(range.to);
    std::string name(EntryOf(range.kind).name);
    name.resize(std::max<std::size_t>(name.size(), 14), ' ');
    rolls.resize(std::max<std::size_t>(rolls.size(), 8), ' ');
    out.append(name).append(rolls).append(std::to_string(range.to - range.from + 1)).append("%\n");
  }
}

struct Options {
  Selections selections;
  std::uint64_t count = 1;
  std::optional<std::uint64_t> seed;
  std::optional<std::vector<int>> dice;
  std::optional<Kind> kind;
  bool json = false;
  bool trace = false;
  bool odds = false;
};

// Writes out what is left and gives the exit code: `code`, unless an output failed.
// A closed pipe ends the run quietly; any other failure is named on stderr.
int Finish(Output& out, Output& err, int code) {
  out.Flush();
  if (out.Failed() && !out.BrokenPipe()) {
    err.Text().append("quendrel-roll: cannot write the output: ").append(out.Problem()) += '\n';
  }
  err.Flush();
  if (out.BrokenPipe() || err.BrokenPipe()) return kExitBrokenPipe;
  // An error already found keeps its own code.
  if (out.Failed() || err.Failed()) return code == kExitOk ? kExitFailure : code;
  return code;
}

int Roll(const Options& options, Output& out, Output& err) {
  const bool seeded = !options.dice.has_value();
  const std::uint64_t seed = options.seed.value_or(seeded ? SeedFromClock() : 0);
  SeededDice seededDice(seed);
  ScriptedDice scriptedDice(options.dice.value_or(std::vector<int>{}));
  DiceSource& source = seeded ? static_cast<DiceSource&>(seededDice) : scriptedDice;
  RecordingDice recorder(source);
  KindDice kindDice(recorder, *ChooseTable(options.selections), options.kind.value_or(Kind{}));
  Desk desk(options.kind ? static_cast<DiceSource&>(kindDice) : recorder);
  JsonLineWriter json;

  if (options.trace && seeded) {
    err.Text().append("seed: ").append(std::to_string(seed)) += '\n';
    err.Done();
  }
  for (std::uint64_t n = 1; n <= options.count; ++n) {
    recorder.Clear();
    kindDice.NextClick();
    RollOutcome outcome;
    try {
      outcome = RollCycle(desk, options.selections, Kinds());
    } catch (const DiceScriptError& error) {
      err.Text().append("quendrel-roll: ").append(error.what()) += '\n';
      return Finish(out, err, kExitDice);
    }
    const std::vector<DrawRecord>& draws = recorder.Draws();
    if (options.json) {
      try {
        json.Append(out.Text(),
                    {options.selections, outcome, desk.lines, draws,
                     seeded ? std::optional<std::uint64_t>(seed) : std::nullopt, n,
                     options.kind ? std::optional<int>(kindDice.Roll()) : std::nullopt});
      } catch (const std::invalid_argument& error) {
        err.Text().append("quendrel-roll: encounter ").append(std::to_string(n));
        err.Text().append(": ").append(error.what()) += '\n';
        return Finish(out, err, kExitFailure);
      }
    } else {
      AppendTextEncounter(out.Text(), desk.lines, n == 1);
      if (options.trace) {
        std::string& trace = err.Text();
        trace.append("draws:");
        for (const DrawRecord& draw : draws) {
          trace.append(" d").append(std::to_string(draw.sides)) += '=';
          trace.append(std::to_string(draw.face));
        }
        trace += '\n';
      }
    }
    out.Done();
    err.Done();
    if (out.Failed() || err.Failed()) return Finish(out, err, kExitFailure);
  }
  if (!seeded && scriptedDice.Left() > 0) {
    const std::size_t left = scriptedDice.Left();
    err.Text()
        .append("quendrel-roll: the dice script has ")
        .append(std::to_string(left))
        .append(left == 1 ? " face" : " faces")
        .append(" left over after the last encounter (it used ")
        .append(std::to_string(scriptedDice.Used()))
        .append(")\n");
    return Finish(out, err, kExitDice);
  }
  return Finish(out, err, kExitOk);
}

int Run(int argc, const char* const* argv, Output& out, Output& err) {
  CLI::App app{"Rolls random street encounters of a fantasy town, as the Quendrel window does.",
               "quendrel-roll"};
  app.set_version_flag("--version", std::string("quendrel-roll ") + QUENDREL_VERSION);

  std::string setting = "poor", street = "main", light = "day", count = "1", dice, seed, kind;
  Options options;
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
    out.Text() += app.help();
    return Finish(out, err, kExitOk);
  } catch (const CLI::CallForVersion&) {
    out.Text().append(app.version()) += '\n';
    return Finish(out, err, kExitOk);
  } catch (const CLI::ParseError& error) {
    err.Text().append("quendrel-roll: ").append(error.what()).append("\n").append(kHelpHint);
    return Finish(out, err, kExitUsage);
  }

  try {
    options.selections.Setting = ParseSelection("--setting", setting, kSettingNames);
    options.selections.Street = ParseSelection("--street", street, kStreetNames);
    options.selections.Light = ParseSelection("--light", light, kLightNames);
    options.count = ParseCount(count);
    if (*seedOption) options.seed = ParseSeed(seed);
    if (*diceOption) options.dice = ParseDice(dice);
    if (*kindOption) {
      options.kind = ParseKind(kind);
      const LocationTable& table = *ChooseTable(options.selections);
      if (!Holds(table, *options.kind)) throw KindNotOnTable(*options.kind, table);
    }
  } catch (const UsageError& error) {
    err.Text().append("quendrel-roll: ").append(error.message).append("\n").append(kHelpHint);
    return Finish(out, err, kExitUsage);
  }

  if (options.odds) {
    PrintOdds(*ChooseTable(options.selections), options.json, out.Text());
    return Finish(out, err, kExitOk);
  }
  return Roll(options, out, err);
}

}  // namespace

void AppendTextEncounter(std::string& out, std::span<const std::string> lines, bool first) {
  if (!first) out.append("---\n");
  for (const std::string& line : lines) out.append(line) += '\n';
}

int RunRoller(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Output outText(out), errText(err);
  return Run(argc, argv, outText, errText);
}

int RunRoller(int argc, const char* const* argv, int outFd, int errFd) {
  Output outText(outFd), errText(errFd);
  return Run(argc, argv, outText, errText);
}

int RollerMain(int argc, const char* const* argv) {
  // A closed pipe comes back as a failed write, so that the trace buffered so far is
  // still written before the run ends.
  std::signal(SIGPIPE, SIG_IGN);
  const int code = RunRoller(argc, argv, STDOUT_FILENO, STDERR_FILENO);
  if (code == kExitBrokenPipe) {
    // End as a broken pipe ends any tool, for the shell's usual status.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return code;
}

}  // namespace quendrel
