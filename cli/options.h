// The roller's command line: what it asks for, checked against the tables, or what is
// wrong with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/kind_registry.h"
#include "engine/location_tables.h"

namespace quendrel {

inline constexpr std::uint64_t kMaxCount = 1'000'000'000'000;

struct Options {
  Selections selections;
  std::uint64_t count = 1;
  std::optional<std::uint64_t> seed;
  std::optional<std::vector<int>> dice;
  std::optional<Kind> kind;  // a kind the chosen table holds
  bool json = false;
  bool trace = false;
  bool odds = false;
};

struct CommandLine {
  enum class Action {
    kRun,    // roll, or print the odds: `options` says which
    kShow,   // --help or --version: print `text` on stdout and stop
    kUsage,  // a usage error: `text` says what is wrong
  };
  Action action = Action::kRun;
  Options options;
  std::string text;
};

// Reads argv (argv[0] is the program name). Throws nothing for any arguments.
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace quendrel
