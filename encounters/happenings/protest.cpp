// Labour and political unrest in the street: a shopkeeper's quarrel with his workers,
// a strike, a demonstration or a hostage siege, which the characters are often drawn
// into.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The four follow-on tables, A to D, stand after the situations, declared here so that
// the situations may name them. Each splits its d20 alike: 1-10, 11-19 and 20 alone.
extern const Table<Clause, 3> kQuarrel;
extern const Table<Clause, 3> kBreakUp;
extern const Table<Clause, 3> kDemonstration;
extern const Table<Clause, 2> kSiege;
extern const Table<Clause, 3> kSiegeTurn;

// clang-format off
// Situations: d20; upper face of each row, the opening or the whole text, follow-on. The
// siege's d2 stays in Roll5, every follow-on's d20 in Roll1.
constexpr auto kSituations = MakeTable<Clause>("protest", 20)({
    { 5, {"A shopkeeper stands in front of his shop, quarrelling loudly with his workers.  ",
          {kQuarrel, &Desk::Roll1}}},
    {10, {"The workers of the quarter are on strike.  For the next two weeks goods will be "
          "scarce and dear."}},
    {13, {"Guards are breaking up a strike ", {kBreakUp, &Desk::Roll1}}},
    {17, {"A crowd is demonstrating in front of a public building or temple.  ",
          {kDemonstration, &Desk::Roll1}}},
    {19, {"The characters walk into the middle of a strike.  Strikers and strike-breakers "
          "alike turn on them and attack."}},
    {20, {"", {kSiege, &Desk::Roll5}}},
});
// clang-format on

// Table A, the shopkeeper's quarrel: how the quarrellers treat the characters.
constexpr Table<Clause, 3> kQuarrel = MakeTable<Clause>("quarrel's turn", 20)({
    {10, "They pay the characters no attention."                                        },
    {19, "They call on the characters to judge between them."                           },
    {20, "The workers take the characters for the merchant's hired men and attack them."},
});

// Table B, the strike broken up: the manner of it, completing the opening.
constexpr Table<Clause, 3> kBreakUp = MakeTable<Clause>("strike broken up", 20)({
    {10, "peacefully."                                                   },
    {19, "violently.  Strikers are beaten and dragged away under arrest."},
    {20, "and, taking the characters for strikers, attack them too."     },
});

// Table C, the demonstration: how it goes.
constexpr Table<Clause, 3> kDemonstration = MakeTable<Clause>("demonstration", 20)({
    {10, "The protest stays peaceful."                                   },
    {19, "Agents move through the crowd, noting faces for arrests later."},
    {20, "A riot breaks out all around the characters."                  },
});

// clang-format off
// The siege: d2, who holds whom, and where; then table D.
constexpr Table<Clause, 2> kSiege = MakeTable<Clause>("siege", 2)({
    {1, {"Workers are holding their boss hostage in a house, and guards are besieging the "
         "building.  ", {kSiegeTurn, &Desk::Roll1}}},
    {2, {"Slaves are holding their master hostage in a business, and guards are besieging "
         "the building.  ", {kSiegeTurn, &Desk::Roll1}}},
});
// clang-format on

// Table D, the hostage siege: what the guards make of the characters.
constexpr Table<Clause, 3> kSiegeTurn = MakeTable<Clause>("siege's turn", 20)({
    {10, "The guards send the characters on their way."                          },
    {19, "The guards order the characters to help hold back the crowd."          },
    {20, "The guards send the characters into the building to free the hostages."},
});

}  // namespace

void Protest(Desk& desk) {
  desk.Heading(" Protest Group/strikers");
  desk.Line("");

  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kSituations, desk.Roll1));

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
