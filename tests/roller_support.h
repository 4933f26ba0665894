// What the roller's tests share: one run of quendrel-roll in process, with what it
// printed on each stream, and its output cut into lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/roller.h"

namespace quendrel::testing {

struct Result {
  int code;
  std::string out;
  std::string err;
};

inline Result Roll(std::vector<std::string> args) {
  args.insert(args.begin(), "quendrel-roll");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int code = RunRoller(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace quendrel::testing
