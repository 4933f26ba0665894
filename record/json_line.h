// One encounter as a line of JSON, in the roller's schema; the window's session log
// writes the same lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/roll_cycle.h"

namespace quendrel {

struct EncounterRecord {
  const Selections& selections;
  const RollOutcome& outcome;
  std::span<const std::string> lines;
  std::span<const DrawRecord> draws;
  std::optional<std::uint64_t> seed;  // a seeded run gives its seed and
  std::uint64_t n = 0;                // the encounter's place in the run, from 1
  // The click's d100, when it is not the first draw (the roller asked for one kind and
  // rolled it again); otherwise the first draw is the roll.
  std::optional<int> roll = std::nullopt;
  // A reshaped encounter (one die rolled again or chosen): the n of the encounter it
  // reshapes, as its last key; no other line has the key.
  std::optional<std::uint64_t> reshapes = std::nullopt;
  // An encounter a house file placed: the digest of the file, written as "tables" after
  // "kind"; no other line has the key.
  std::string_view tables = {};
};

// Writes records as JSON lines. It keeps its room and the line's start between them, so
// a long run allocates nothing per line.
class JsonLineWriter {
 public:
  JsonLineWriter();
  ~JsonLineWriter();
  JsonLineWriter(const JsonLineWriter&) = delete;
  JsonLineWriter& operator=(const JsonLineWriter&) = delete;

  // Appends the record as one JSON object and a newline. A line that is not valid UTF-8
  // cannot be written as JSON: that throws std::invalid_argument and appends nothing.
  void Append(std::string& out, const EncounterRecord& record);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Appends `text` as a JSON string, quotes and all, escaped as the JSON line escapes its
// texts: for the other JSON the front ends are given (the odds, an evening, a house
// file's names). Text that is not UTF-8 throws std::invalid_argument.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace quendrel
