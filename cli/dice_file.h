// --dice-file: a dice script read from a file or standard input, so that a replay of a
// long session is not bound by the system's limit on the length of an argument.
#pragma once

#include <string>
#include <vector>

namespace quendrel {

struct DiceFile {
  std::vector<int> faces;
  std::string problem;  // empty, or what is wrong, naming the file and the place
};

// Reads the faces of `name` ("-" for standard input): numbers separated by commas,
// spaces or newlines.
DiceFile ReadDiceFile(const std::string& name);

// The same on text already read; `name` is what the problems call it.
DiceFile ParseDiceScript(const std::string& text, const std::string& name);

}  // namespace quendrel
