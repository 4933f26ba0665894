#include "tests/golden_catalogue.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "encounters/registry.h"
#include "engine/roll_cycle.h"

namespace quendrel::golden {
namespace {

constexpr std::array<std::string_view, 4> kSettings{"town", "poor", "merchant", "wealthy"};
constexpr std::array<std::string_view, 2> kStreets{"main", "lesser"};
constexpr std::array<std::string_view, 3> kLights{"day", "evening", "night"};

// Encounters kept of each kind on a page: enough to show a kind's main shapes without
// making the catalogue too long to review.
constexpr int kPerKind = 3;

// Every encounter has a seed of its own, so that a change to one kind changes only that
// kind's entries: the seed decides the click's d100 first, and with it the kind.
std::uint64_t SeedOf(int page, int encounter) {
  return static_cast<std::uint64_t>(page) * 1'000'000u + static_cast<std::uint64_t>(encounter);
}

std::string PageText(int page, const Selections& selections) {
  const LocationTable* table = ChooseTable(selections);
  std::map<std::string_view, int> wanted;  // kinds the table reaches, and how many are left
  for (const KindRange& range : table->ranges) wanted[EntryOf(range.kind).name] = kPerKind;

  // Entries grouped by kind, in kind order, so a kind's entries sit together in a diff.
  std::array<std::string, kKindCount> entries;
  std::size_t open = wanted.size();
  for (int encounter = 0; open > 0; ++encounter) {
    const std::uint64_t seed = SeedOf(page, encounter);
    SeededDice seeded(seed);
    RecordingDice dice(seeded);
    Desk desk(dice);
    const RollOutcome outcome = RollCycle(desk, selections, Kinds());
    int& left = wanted[outcome.kind->name];
    if (left == 0) continue;
    if (--left == 0) --open;

    std::string& text = entries[static_cast<std::size_t>(outcome.kind->kind)];
    text.append("== ").append(outcome.kind->name).append(" (seed ");
    text.append(std::to_string(seed)).append(")\n");
    for (const std::string& line : desk.lines) text.append(line).append("\n");
    text.append("-- draws:");
    for (const DrawRecord& draw : dice.Draws()) {
      text.append(" d").append(std::to_string(draw.sides)).append("=");
      text.append(std::to_string(draw.face));
    }
    text.append("\n\n");
  }

  std::string text = "# ";
  text.append(table->name)
      .append(": ")
      .append(kSettings[static_cast<std::size_t>(selections.Setting)]);
  text.append(" ").append(kStreets[static_cast<std::size_t>(selections.Street)]).append(" ");
  text.append(kLights[static_cast<std::size_t>(selections.Light)]).append("\n\n");
  for (const std::string& entry : entries) text.append(entry);
  return text;
}

}  // namespace

std::vector<Page> Catalogue() {
  std::vector<Page> pages;
  int page = 0;
  for (int setting = 0; setting < 4; ++setting) {
    for (int street = 0; street < 2; ++street) {
      for (int light = 0; light < 3; ++light, ++page) {
        std::string file(kSettings[static_cast<std::size_t>(setting)]);
        file.append("-").append(kStreets[static_cast<std::size_t>(street)]).append("-");
        file.append(kLights[static_cast<std::size_t>(light)]).append(".txt");
        pages.push_back({file, PageText(page, Selections{setting, street, light})});
      }
    }
  }
  return pages;
}

}  // namespace quendrel::golden
