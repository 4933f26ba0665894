// The ascetic holy man, who sometimes prophesies in the prophet's words.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

constexpr std::string_view kHolyMan = "A holy man wearing a loincloth and carrying a staff";

// Acolyte: d2; upper face, who assists him.
constexpr auto kAcolyte = TextTable("with an acolyte", 2)({
    {1, ", assisted by an acolyte with a begging bowl,"},
    {2, ""                                             },
});

// The holy man's table is drawn next; its follow-ons stand after it, in the order of
// its rows, declared here so that the rows may name them.
extern const Table<Clause, 2> kGeasTarget;
extern const Table<Clause, 3> kHolyWar;
extern const Table<Clause, 3> kOddReligion;

constexpr Number kDaysLeft({1, 19, 1, "days left"}, " days.");

void Save(Desk&, std::string& text) { Append(text, "  Each of them gets a save of 5D vs. IQ."); }

// clang-format off
// Holy man: d20; upper face, what he does, follow-on, what comes last.
constexpr auto kPredicates = MakeTable<Clause>("holy man", 20)({
    { 1, {" is prophesying.  ", {}, TellApart<prophet>}},
    { 5, {" preaches to a crowd for the cult of a local deity."}},
    {11, {" is predicting that the world will end in ", {}, Tell<kDaysLeft>}},
    {14, {" lays a geas on ", kGeasTarget, Save}},
    {16, {" is preaching a holy war.  ", kHolyWar}},
    {19, {" is preaching an \"odd\" religion.  ", kOddReligion}},
    {20, {" will bless or curse the characters, whichever suits the game master's mood."}},
});
// clang-format on

// Geas: d20; upper face, on whom he lays it.
constexpr Table<Clause, 2> kGeasTarget = MakeTable<Clause>("geas", 20)({
    {15, "the non-human characters in the party."},
    {20, "the characters."                       },
});

// Holy war: d20; upper face, how the crowd takes his preaching.
constexpr Table<Clause, 3> kHolyWar = MakeTable<Clause>("holy war", 20)({
    {10, "The crowd ignores him."                                      },
    {19, "The town guard arrives to arrest him for stirring up a riot."},
    {20, "The crowd roars for blood and will follow him anywhere."     },
});

// Odd religion: d20; upper face, how the crowd takes his preaching.
constexpr Table<Clause, 3> kOddReligion = MakeTable<Clause>("odd religion", 20)({
    {10, "The crowd ignores him."                                         },
    {19, "The town guard arrives to arrest him for heresy."               },
    {20, "A small band of converts attacks the characters as unbelievers."},
});

}  // namespace

void holyman(Desk& desk, std::string& target) {
  target.clear();
  Append(target, kHolyMan, desk.Roll(kAcolyte));
  Tell(desk, target, desk.Roll(kPredicates));
}

}  // namespace quendrel
