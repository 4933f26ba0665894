#include "encounters/registry.h"

#include "encounters/generators.h"

namespace quendrel {

namespace {

// The formatter would break std::array's double braces apart.
// clang-format off
constexpr KindRegistry kKinds{{
    {Kind::Already, "Already", Already},
    {Kind::Barbarian, "Barbarian", Barbarian},
    {Kind::Warrior, "Warrior", Warrior},
    {Kind::Town, "Town", Town},
    {Kind::Slaver, "Slaver", Slaver},
    {Kind::Magician, "Magician", Magician},
    {Kind::Government, "Government", Government},
    {Kind::Pilgrim, "Pilgrim", Pilgrim},
    {Kind::Beggar, "Beggar", Beggar},
    {Kind::Soldier, "Soldier", Soldier},
    {Kind::Aristocrat, "Aristocrat", Aristocrat},
    {Kind::Slave, "Slave", Slave},
    {Kind::Workgang, "Workgang", Workgang},
    {Kind::Priest, "Priest", Priest},
    {Kind::Adventurer, "Adventurer", Adventurer},
    {Kind::Townsperson, "Townsperson", Townsperson},
    {Kind::Prostitute, "Prostitute", Prostitute},
    {Kind::Assassin, "Assassin", Assassin},
    {Kind::Major, "Major", Major},
    {Kind::Local, "Local", Local},
    {Kind::Animal, "Animal", Animal},
    {Kind::Protest, "Protest", Protest},
    {Kind::Circus, "Circus", Circus},
    {Kind::Non_human, "Non_human", Non_human},
    {Kind::God, "God", God},
    {Kind::No_encounter, "No_encounter", No_encounter},
    {Kind::Event, "Event", Event},
    {Kind::Special, "Special", Special},
}};
// clang-format on

// Entry i is kind i, so a look-up by kind is an index.
consteval bool InKindOrder(const KindRegistry& kinds) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (static_cast<std::size_t>(kinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(InKindOrder(kKinds), "the registry lists the kinds in kind order");

}  // namespace

const KindRegistry& Kinds() { return kKinds; }

}  // namespace quendrel
