// The ascetic holy man, who sometimes prophesies in the prophet's words.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

constexpr std::string_view kHolyMan = "A holy man wearing a loincloth and carrying a staff";

constexpr Number kDaysLeft{{1, 19, 1, "days left"}, " days."};

// Built apart: the prophet empties whatever it is given.
void Prophecy(Desk& desk, std::string& target) { AppendTold(desk, target, prophet); }

void Save(Desk&, std::string& target) { target.append("  Each of them gets a save of 5D vs. IQ."); }

// clang-format off
// Acolyte: d2; upper face, who assists him.
constexpr auto kAcolyte = TextTable("acolyte", 2)({
    {1, ", assisted by an acolyte with a begging bowl,"},
    {2, ""},
});

// Geas: d20; upper face, on whom he lays it.
constexpr auto kGeasTarget = MakeTable<Clause>("geas", 20)({
    {15, {"the non-human characters in the party."}},
    {20, {"the characters."}},
});

// Holy war: d20; upper face, how the crowd takes his preaching.
constexpr auto kHolyWar = MakeTable<Clause>("holy war", 20)({
    {10, {"The crowd ignores him."}},
    {19, {"The town guard arrives to arrest him for stirring up a riot."}},
    {20, {"The crowd roars for blood and will follow him anywhere."}},
});

// Odd religion: d20; upper face, how the crowd takes his preaching.
constexpr auto kOddReligion = MakeTable<Clause>("odd religion", 20)({
    {10, {"The crowd ignores him."}},
    {19, {"The town guard arrives to arrest him for heresy."}},
    {20, {"A small band of converts attacks the characters as unbelievers."}},
});

// Holy man: d20; upper face, follow-on, what he does.
constexpr auto kPredicates = MakeTable<Clause>("holy man", 20)({
    { 1, {Prophecy,          " is prophesying.  "}},
    { 5, {                   " preaches to a crowd for the cult of a local deity."}},
    {11, {Tell<kDaysLeft>,   " is predicting that the world will end in "}},
    {14, {kGeasTarget, Save, " lays a geas on "}},
    {16, {kHolyWar,          " is preaching a holy war.  "}},
    {19, {kOddReligion,      " is preaching an \"odd\" religion.  "}},
    {20, {                   " will bless or curse the characters, whichever suits the game "
                             "master's mood."}},
});
// clang-format on

}  // namespace

void holyman(Desk& desk, std::string& target) {
  target.clear();
  Append(target, kHolyMan, desk.Roll(kAcolyte));
  Tell(desk, target, desk.Roll(kPredicates));
}

}  // namespace quendrel
