#include "record/kind_names.h"

#include <algorithm>
#include <array>
#include <string>

#include "record/names.h"

namespace quendrel {
namespace {

// clang-format off
// Kind: operation name, then the heading's words as the output shows them (its spelling
// kept: it is what the reader sees) and the things a slashed heading names one by one.
constexpr std::array<KindNames, kKindCount> kKindNames{{
    {Kind::Already,      {"Already", "Already Occurring"}},
    {Kind::Barbarian,    {"Barbarian", "Uncivilized barbarian"}},
    {Kind::Warrior,      {"Warrior"}},
    {Kind::Town,         {"Town", "Town Watch"}},
    {Kind::Slaver,       {"Slaver"}},
    {Kind::Magician,     {"Magician"}},
    {Kind::Government,   {"Government", "Government Worker"}},
    {Kind::Pilgrim,      {"Pilgrim"}},
    {Kind::Beggar,       {"Beggar", "Beggar/Theif/Urchin", "Theif", "Urchin"}},
    {Kind::Soldier,      {"Soldier"}},
    {Kind::Aristocrat,   {"Aristocrat"}},
    {Kind::Slave,        {"Slave", "Slave Coffle"}},
    {Kind::Workgang,     {"Workgang"}},
    {Kind::Priest,       {"Priest", "Preist"}},
    {Kind::Adventurer,   {"Adventurer"}},
    {Kind::Townsperson,  {"Townsperson"}},
    {Kind::Prostitute,   {"Prostitute"}},
    {Kind::Assassin,     {"Assassin", "Spy"}},
    {Kind::Major,        {"Major", "Major Personage"}},
    {Kind::Local,        {"Local", "Local Character"}},
    {Kind::Animal,       {"Animal"}},
    {Kind::Protest,      {"Protest", "Protest Group/strikers", "Protest Group", "Strikers"}},
    {Kind::Circus,       {"Circus", "Circus/carnival/gypsies", "Carnival", "Gypsies"}},
    {Kind::Non_human,    {"Non_human", "Non-human"}},
    {Kind::God,          {"God", "God/Goddess", "Goddess"}},
    {Kind::No_encounter, {"No_encounter", "No Encounter"}},
    {Kind::Event,        {"Event"}},
    {Kind::Special,      {"Special"}},
}};
// clang-format on

constexpr bool Ignored(char c) { return c == ' ' || c == '-' || c == '_'; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether two names are one under NameKey, without building the keys.
constexpr bool SameKey(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (true) {
    while (i < a.size() && Ignored(a[i])) ++i;
    while (j < b.size() && Ignored(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (Lower(a[i++]) != Lower(b[j++])) return false;
  }
}

// A name means one kind only, and the table is in kind order, so that its index is
// the kind.
consteval bool WellFormed() {
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    if (static_cast<std::size_t>(kKindNames[k].kind) != k || kKindNames[k].names[0] == nullptr) {
      return false;
    }
    for (const char* name : kKindNames[k].names) {
      if (name == nullptr) continue;
      for (std::size_t other = 0; other < kKindNames.size(); ++other) {
        if (other == k) continue;
        for (const char* taken : kKindNames[other].names) {
          if (taken != nullptr && SameKey(name, taken)) return false;
        }
      }
    }
  }
  return true;
}
static_assert(WellFormed(), "the kind names are in kind order and no name means two kinds");

// The kind's operation name, which leads its names.
std::string_view OperationName(const KindNames& entry) { return entry.names[0]; }

}  // namespace

std::span<const KindNames> KindNameTable() { return kKindNames; }

std::optional<Kind> KindByName(std::string_view name) {
  for (const KindNames& entry : kKindNames) {
    for (const char* known : entry.names) {
      if (known != nullptr && SameKey(known, name)) return entry.kind;
    }
  }
  return std::nullopt;
}

std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (!Ignored(c)) key += Lower(c);
  }
  return key;
}

bool TableHolds(const LocationTable& table, Kind kind) {
  return std::any_of(table.ranges.begin(), table.ranges.end(),
                     [kind](const KindRange& range) { return range.kind == kind; });
}

std::string UnknownKindMessage(std::string_view name) {
  if (name.empty()) return std::string("--kind needs a value: ") + kKindWanted;
  std::string names;
  std::size_t lineLength = 0;
  for (const KindNames& entry : kKindNames) {
    const std::string_view kind = OperationName(entry);
    if (lineLength + kind.size() > 76) {
      names += '\n';
      lineLength = 0;
    }
    names.append(lineLength == 0 ? "  " : " ").append(kind);
    lineLength += kind.size() + (lineLength == 0 ? 2 : 1);
  }
  return "--kind: there is no kind '" + std::string(name) +
         "'. The kinds, as --odds names them:\n" + names +
         "\nor a kind's heading as the output shows it, such as \"town watch\" or "
         "\"non-human\" (any case)";
}

std::string KindNotOnTableMessage(Kind kind, const LocationTable& chosen) {
  std::string where;
  for (int setting = 0; setting < 4; ++setting) {
    // The town has one street for us: its tables do not depend on it.
    const int streets = setting == 0 ? 1 : 2;
    for (int street = 0; street < streets; ++street) {
      std::string lights;
      for (int light = 0; light < 3; ++light) {
        if (!TableHolds(*ChooseTable({setting, street, light}), kind)) continue;
        lights.append(lights.empty() ? "" : ", ").append(LightName(light));
      }
      if (lights.empty()) continue;
      where.append("\n  --setting ").append(SettingName(setting));
      if (setting != 0) where.append(" --street ").append(StreetName(street));
      where.append(" --light ").append(lights);
    }
  }
  return "--kind: the table " + std::string(chosen.name) + " has no " +
         std::string(OperationName(kKindNames[static_cast<std::size_t>(kind)])) +
         (where.empty() ? "; no table has one" : "; the tables that have one:" + where);
}

}  // namespace quendrel
