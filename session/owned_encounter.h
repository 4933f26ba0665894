// An encounter that owns what it holds: what a front end keeps of one it rolled, shaped or
// read back from an evening's file. A session's Encounter points into the session and holds
// only until its next roll; this one holds for as long as it is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "session/kind_asked.h"
#include "session/session.h"

namespace quendrel {

struct OwnedEncounter {
  struct Draw {
    int sides = 0;
    int face = 0;
    std::string what;  // what the die was read for; empty where a line says nothing of it
    friend bool operator==(const Draw&, const Draw&) = default;
  };

  OwnedEncounter() = default;
  // A copy of what the session gave; `seed` is its session's, none for a dice script.
  OwnedEncounter(const Encounter& encounter, std::optional<std::uint64_t> seed);

  Selections selections;
  std::optional<Kind> kind;  // none where a line names no kind this program knows
  std::optional<int> roll;   // the click's d100, the one that reached the kind
  std::vector<std::string> lines;
  std::vector<Draw> draws;                // every die in draw order; empty where a line lacks them
  std::optional<int> kindRoll;            // one kind asked for: the d100 that reached it
  std::optional<std::uint64_t> seed;      // of its session; none for a dice script
  std::optional<std::uint64_t> n;         // its place in its session, from 1
  std::optional<std::uint64_t> reshapes;  // reshaped: the n of the one it reshapes
  std::optional<KindAsked> asked;         // the kind its d100 was rolled again for

  // The draws as the session's records, their `what` views of this encounter's texts.
  std::vector<DrawRecord> Records() const;
  // This encounter as a session takes it to shape: views of this encounter and of
  // `records` (its Records()), which both must outlive the view.
  Encounter View(const std::vector<DrawRecord>& records) const;

  friend bool operator==(const OwnedEncounter& a, const OwnedEncounter& b);
};

}  // namespace quendrel
