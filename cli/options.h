// The roller's command line: what it asks for, checked against the tables, or what is
// wrong with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/kind_registry.h"
#include "engine/location_tables.h"
#include "house/house_tables.h"
#include "session/kind_asked.h"

namespace quendrel {

inline constexpr std::uint64_t kMaxCount = 1'000'000'000'000;

// One --again K or --choose K=F, as given: K counts the draws from 1.
struct ShapeStep {
  std::string given;        // "--again 3", "--choose 3=5", for the messages
  std::size_t draw = 0;     // K
  std::optional<int> face;  // F; none: --again
};

struct Options {
  Selections selections;
  std::uint64_t count = 1;
  // The dice's seed; with a script and a shaping, the seed of the shaping's new faces.
  std::optional<std::uint64_t> seed;
  std::optional<std::vector<int>> dice;
  std::optional<KindAsked> kind;  // a kind the chosen table holds
  std::vector<ShapeStep> shape;   // applied to the first encounter, in the order given
  bool json = false;
  bool trace = false;
  bool odds = false;
  // --tables: the house file's tables, rolled beside the built-in kinds.
  std::shared_ptr<const house::TableSet> tables;
};

struct CommandLine {
  enum class Action {
    kRun,    // roll, or print the odds: `options` says which
    kShow,   // --help or --version: print `text` on stdout and stop
    kUsage,  // a usage error: `text` says what is wrong
    // The --tables file has problems: `text` lists them, a line each, as printed.
    kBadTables,
  };
  Action action = Action::kRun;
  Options options;
  std::string text;
};

// Reads argv (argv[0] is the program name). Throws nothing for any arguments.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace quendrel
