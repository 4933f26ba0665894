/*
 * Copies an encounter out of its session's spans and lends it back for shaping. To lend it, keep
 * the vector Records returns, then pass it to View: the result points into both that vector and
 * this object.
 */
#include "session/owned_encounter.h"

#include <tuple>

namespace quendrel {

OwnedEncounter::OwnedEncounter(const Encounter& encounter, std::optional<std::uint64_t> seed_)
    : selections(encounter.selections),
      roll(encounter.outcome.roll),
      lines(encounter.lines.begin(), encounter.lines.end()),
      kindRoll(encounter.kindRoll),
      seed(seed_),
      n(encounter.n),
      reshapes(encounter.reshapes),
      asked(encounter.asked) {
  // With no outcome kind, `kind` stays none.
  if (encounter.outcome.kind != nullptr) kind = encounter.outcome.kind->kind;
  draws.reserve(encounter.draws.size());
  for (const DrawRecord& draw : encounter.draws)
    draws.push_back({draw.sides, draw.face, std::string(draw.what)});
}

std::vector<DrawRecord> OwnedEncounter::Records() const {
  std::vector<DrawRecord> records;
  records.reserve(draws.size());
  // Each `what` is a view of a string in `draws`, so changing `draws` leaves the records dangling.
  for (const Draw& draw : draws) records.push_back({draw.sides, draw.face, draw.what});
  return records;
}

Encounter OwnedEncounter::View(const std::vector<DrawRecord>& records) const {
  Encounter view;
  view.selections = selections;
  // A missing roll or n becomes 0. The outcome's kind stays null, as shaping reads only
  // selections, asked, draws, lines and n.
  view.outcome.roll = roll.value_or(0);
  view.lines = lines;
  view.draws = records;
  view.kindRoll = kindRoll;
  view.n = n.value_or(0);
  view.asked = asked;
  view.reshapes = reshapes;
  return view;
}

bool operator==(const OwnedEncounter& a, const OwnedEncounter& b) {
  const auto place = [](const Selections& s) { return std::tuple(s.Setting, s.Street, s.Light); };
  return place(a.selections) == place(b.selections) && a.kind == b.kind && a.roll == b.roll &&
         a.lines == b.lines && a.draws == b.draws && a.kindRoll == b.kindRoll && a.seed == b.seed &&
         a.n == b.n && a.reshapes == b.reshapes && a.asked == b.asked;
}

}  // namespace quendrel
