// The names a record writes and a front end is asked by: those of the selections' items,
// and those of the kinds. Every front end takes and shows these, and the registry names
// its kinds from them, so each name is written once.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/kind_registry.h"

namespace quendrel {

// The items of each selection, in the order of the window's radio buttons (the item
// index is the place in the list).
inline constexpr std::array<std::string_view, 4> kSettingNames{"town", "poor", "merchant",
                                                               "wealthy"};
inline constexpr std::array<std::string_view, 2> kStreetNames{"main", "lesser"};
inline constexpr std::array<std::string_view, 3> kLightNames{"day", "evening", "night"};
// Each item as the window's radio button is captioned, in the same order.
inline constexpr std::array<std::string_view, 4> kSettingCaptions{
    "Town", "Poor Quarter", "Merchant Quarter", "Wealthy Quarter"};
inline constexpr std::array<std::string_view, 2> kStreetCaptions{"Main Street", "Lesser Street"};
inline constexpr std::array<std::string_view, 3> kLightCaptions{"Day", "Evening", "Night"};

// The same items as the window's radio buttons label them, which the roller takes too.
inline constexpr std::array<std::string_view, 4> kSettingLabels{
    "Town", "Poor Quarter", "Merchant Quarter", "Wealthy Quarter"};
inline constexpr std::array<std::string_view, 2> kStreetLabels{"Main Street", "Lesser Street"};
inline constexpr std::array<std::string_view, 3> kLightLabels{"Day", "Evening", "Night"};

// The name of an item index, or an empty name for an index outside the items.
std::string_view SettingName(int setting);
std::string_view StreetName(int street);
std::string_view LightName(int light);

struct KindNames {
  Kind kind;
  // The heading its encounters open with, without the roll in front (as a tool offering
  // the kinds shows them).
  const char* heading;
  // The operation's name first, then the heading and, where a heading names several
  // things with slashes, each of them; the rest of the array is null.
  const char* names[5];
};

// clang-format off
// Kind: its heading as the output shows it without the roll (an assassin may turn out a
// spy, and a townsperson's sort follows a colon: both are headed by their own name most
// of the time); then its operation name (as the registry, --odds and the record's "kind"
// give it), the heading's words (the spelling kept: it is what the reader sees) and the
// things a slashed heading names one by one. In kind order.
inline constexpr std::array<KindNames, kKindCount> kKindNames{{
    {Kind::Already,      "Already Occurring",       {"Already", "Already Occurring"}},
    {Kind::Barbarian,    "Uncivilized barbarian",   {"Barbarian", "Uncivilized barbarian"}},
    {Kind::Warrior,      "Warrior",                 {"Warrior"}},
    {Kind::Town,         "Town Watch",              {"Town", "Town Watch"}},
    {Kind::Slaver,       "Slaver",                  {"Slaver"}},
    {Kind::Magician,     "Magician",                {"Magician"}},
    {Kind::Government,   "Government Worker",       {"Government", "Government Worker"}},
    {Kind::Pilgrim,      "Pilgrim",                 {"Pilgrim"}},
    {Kind::Beggar,       "Beggar/Theif/Urchin",     {"Beggar", "Beggar/Theif/Urchin", "Theif",
                                                     "Urchin"}},
    {Kind::Soldier,      "Soldier",                 {"Soldier"}},
    {Kind::Aristocrat,   "Aristocrat",              {"Aristocrat"}},
    {Kind::Slave,        "Slave Coffle",            {"Slave", "Slave Coffle"}},
    {Kind::Workgang,     "Workgang",                {"Workgang"}},
    {Kind::Priest,       "Preist",                  {"Priest", "Preist"}},
    {Kind::Adventurer,   "Adventurer",              {"Adventurer"}},
    {Kind::Townsperson,  "Townsperson",             {"Townsperson"}},
    {Kind::Prostitute,   "Prostitute",              {"Prostitute"}},
    {Kind::Assassin,     "Assassin",                {"Assassin", "Spy"}},
    {Kind::Major,        "Major Personage",         {"Major", "Major Personage"}},
    {Kind::Local,        "Local Character",         {"Local", "Local Character"}},
    {Kind::Animal,       "Animal",                  {"Animal"}},
    {Kind::Protest,      "Protest Group/strikers",  {"Protest", "Protest Group/strikers",
                                                     "Protest Group", "Strikers"}},
    {Kind::Circus,       "Circus/carnival/gypsies", {"Circus", "Circus/carnival/gypsies",
                                                     "Carnival", "Gypsies"}},
    {Kind::Non_human,    "Non-human",               {"Non_human", "Non-human"}},
    {Kind::God,          "God/Goddess",             {"God", "God/Goddess", "Goddess"}},
    {Kind::No_encounter, "No Encounter",            {"No_encounter", "No Encounter"}},
    {Kind::Event,        "Event",                   {"Event"}},
    {Kind::Special,      "Special",                 {"Special"}},
}};
// clang-format on

// The kind's operation name, which leads its names. The kind must be one of the 28.
constexpr std::string_view KindName(Kind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].names[0];
}

// The kind's heading, as its encounters and the window's "What walks here" show it.
constexpr std::string_view KindHeading(Kind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].heading;
}

// The kind a name means, as SameName compares names.
std::optional<Kind> KindByName(std::string_view name);

// An ASCII capital as its small letter, any other byte as it is: names are compared
// alike whatever the locale, and a letter outside ASCII is never taken for another.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether two names are one, leaving out case, spaces, hyphens, underscores and colons:
// "Non-Human", "non human" and "non_human" are one name; and the colon goes too, so that
// a heading "Townsperson: Peasant" is also typed as one word, townsperson-peasant, as a
// shell's completion offers it.
constexpr bool SameName(std::string_view a, std::string_view b) {
  const auto ignored = [](char c) { return c == ' ' || c == '-' || c == '_' || c == ':'; };
  std::size_t i = 0, j = 0;
  while (true) {
    while (i < a.size() && ignored(a[i])) ++i;
    while (j < b.size() && ignored(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (AsciiLower(a[i++]) != AsciiLower(b[j++])) return false;
  }
}

// The edit distance of two names, ignoring case: letters put in, left out or changed, for
// naming the one meant where a name is mistyped. Past `limit` it stops counting and gives
// limit + 1.
std::size_t EditDistance(std::string_view a, std::string_view b,
                         std::size_t limit = std::numeric_limits<std::size_t>::max() - 1);

}  // namespace quendrel
