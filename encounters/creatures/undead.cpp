// Skeletons and zombies: one alone of a fixed strength, or a band with its count and
// strength.
#include "encounters/creatures/undead.h"

namespace quendrel {
namespace {

// A lone undead is its whole text; a band sets its count before `band` and its
// strength after it.
struct Dead {
  std::string_view lone;
  std::string_view band = {};
};

// clang-format off
// Undead: d20; upper face, lone undead, band.
constexpr auto kDead = MakeTable<Dead>("undead", 20)({
    { 2, {"One skeleton of ST: 100"}},
    {10, {{},                        " skeletons of ST: "}},
    {18, {{},                        " zombies of ST: "}},
    {20, {"One zombie of ST: 100"}},
});
// clang-format on

constexpr Dice kBand{1, 28, 1, "undead in the band"};   // 2 to 29
constexpr Dice kStrength{1, 20, 7, "undead strength"};  // 8 to 27

}  // namespace

void Undead(Desk& desk, std::string& text) {
  const Dead& dead = desk.Roll(kDead, desk.Roll1);
  if (dead.band.empty()) {
    Append(text, dead.lone);
    return;
  }
  // The count falls before the strength.
  const int count = desk.Roll(kBand);
  const int strength = desk.Roll(kStrength);
  Append(text, count, dead.band, strength);
}

}  // namespace quendrel
