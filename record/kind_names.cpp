#include "record/kind_names.h"

#include <algorithm>
#include <array>
#include <string>

#include "record/names.h"

namespace quendrel {
namespace {

// clang-format off
// Kind: its heading as the output shows it without the roll (an assassin may turn out a
// spy, and a townsperson's sort follows a colon: both are headed by their own name most
// of the time); then its operation name, and the heading's words (the spelling kept: it is
// what the reader sees) and the things a slashed heading names one by one.
constexpr std::array<KindNames, kKindCount> kKindNames{{
    {Kind::Already,     "Already Occurring",      {"Already", "Already Occurring"}},
    {Kind::Barbarian,   "Uncivilized barbarian",  {"Barbarian", "Uncivilized barbarian"}},
    {Kind::Warrior,     "Warrior",                {"Warrior"}},
    {Kind::Town,        "Town Watch",             {"Town", "Town Watch"}},
    {Kind::Slaver,      "Slaver",                 {"Slaver"}},
    {Kind::Magician,    "Magician",               {"Magician"}},
    {Kind::Government,  "Government Worker",      {"Government", "Government Worker"}},
    {Kind::Pilgrim,     "Pilgrim",                {"Pilgrim"}},
    {Kind::Beggar,      "Beggar/Theif/Urchin",
        {"Beggar", "Beggar/Theif/Urchin", "Theif", "Urchin"}},
    {Kind::Soldier,     "Soldier",                {"Soldier"}},
    {Kind::Aristocrat,  "Aristocrat",             {"Aristocrat"}},
    {Kind::Slave,       "Slave Coffle",           {"Slave", "Slave Coffle"}},
    {Kind::Workgang,    "Workgang",               {"Workgang"}},
    {Kind::Priest,      "Preist",                 {"Priest", "Preist"}},
    {Kind::Adventurer,  "Adventurer",             {"Adventurer"}},
    {Kind::Townsperson, "Townsperson",            {"Townsperson"}},
    {Kind::Prostitute,  "Prostitute",             {"Prostitute"}},
    {Kind::Assassin,    "Assassin",               {"Assassin", "Spy"}},
    {Kind::Major,       "Major Personage",        {"Major", "Major Personage"}},
    {Kind::Local,       "Local Character",        {"Local", "Local Character"}},
    {Kind::Animal,      "Animal",                 {"Animal"}},
    {Kind::Protest,     "Protest Group/strikers",
        {"Protest", "Protest Group/strikers", "Protest Group", "Strikers"}},
    {Kind::Circus,      "Circus/carnival/gypsies",
        {"Circus", "Circus/carnival/gypsies", "Carnival", "Gypsies"}},
    {Kind::Non_human,   "Non-human",              {"Non_human", "Non-human"}},
    {Kind::God,         "God/Goddess",            {"God", "God/Goddess", "Goddess"}},
    {Kind::No_encounter, "No Encounter",          {"No_encounter", "No Encounter"}},
    {Kind::Event,       "Event",                  {"Event"}},
    {Kind::Special,     "Special",                {"Special"}},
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

// A name means one kind only, each heading is one of its kind's names, and the table is in
// kind order, so that its index is the kind.
consteval bool WellFormed() {
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    if (static_cast<std::size_t>(kKindNames[k].kind) != k || kKindNames[k].names[0] == nullptr) {
      return false;
    }
    bool headingNamed = false;
    for (const char* name : kKindNames[k].names) {
      headingNamed = headingNamed || (name != nullptr && SameKey(name, kKindNames[k].heading));
    }
    if (!headingNamed) return false;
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
static_assert(WellFormed(),
              "the kind names are in kind order, each heading is a name of its kind, and no name "
              "means two kinds");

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
