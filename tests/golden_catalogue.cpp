#include "tests/golden_catalogue.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "encounters/registry.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"
#include "record/names.h"

namespace quendrel::golden {
namespace {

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
  text.append(table->name).append(": ").append(SettingName(selections.Setting));
  text.append(" ").append(StreetName(selections.Street)).append(" ");
  text.append(LightName(selections.Light)).append("\n\n");
  for (const std::string& entry : entries) text.append(entry);
  return text;
}

}  // namespace

std::vector<Page> Catalogue() {
  std::vector<Page> pages;
  int page = 0;
  for (const Selections& selections : AllSelections()) {
    std::string file(SettingName(selections.Setting));
    file.append("-").append(StreetName(selections.Street)).append("-");
    file.append(LightName(selections.Light)).append(".txt");
    pages.push_back({file, PageText(page++, selections)});
  }
  return pages;
}

}  // namespace quendrel::golden
