// A slave coffle driven through the street: its make-up (overseers, guards, slaves and
// their kind), then what happens as the characters meet it.
#include <string>

#include "encounters/clause.h"
#include "encounters/generators.h"
#include "encounters/slavery/recognition_chain.h"

namespace quendrel {
namespace {

// The overseer die: d2; face, opening of the make-up.
constexpr auto kOverseers = TextTable("overseers", 2)({
    {1, "One overseer, " },
    {2, "Two overseers, "},
});

constexpr Dice kSlaves{3, 10, 0, "slaves"};

// What the slaves are, and how many of them one guard watches over.
struct SlaveKind {
  std::string_view text;
  int slavesPerGuard;
};

// clang-format off
// Slave kind: d20; upper face, the make-up's last words, slaves per guard.
constexpr auto kSlaveKind = MakeTable<SlaveKind>("slave kind", 20)({
    { 5, {"slaves of every station: commoners, artisans and nobles.", 10}},
    {10, {"common laborer slaves.",                                     10}},
    {15, {"galley rowing slaves.",                                      10}},
    {19, {"pleasure slaves.",                                            5}},
    {20, {"masons, doomed because they built a secret passage.",         5}},
});
// clang-format on

// The event's follow-ons stand after it, in the order of its rows, declared here so
// that the rows may name them.
extern const Table<Clause, 6> kMessage;
extern const Table<Clause, 3> kJostler;
extern const Table<Clause, 6> kTrueIdentity;

void NotACoffle(Desk&, std::string& text) {
  Append(text, ", so this is not a slave coffle at all.");
}

// clang-format off
// What happens: d20; upper face, text (an opener ends with a space), follow-on and the
// register that keeps its face, or the link of the recognition chain that ends it.
constexpr auto kEvent = MakeTable<Clause>("coffle event", 20)({
    { 3, {"The coffle is being marched through the street and passes the characters by."}},
    { 5, {"One of the slavers beats a slave in plain view of the characters."}},
    { 8, {"The slaves are put on display to attract buyers."}},
    {10, {"One of the slaves tries to break away from the coffle."}},
    {12, {"A slave jostles one of the characters to slip him a hidden message ",
          {kMessage, &Desk::Roll1}}},
    {13, {"One of the characters is jostled by accident by ", {kJostler, &Desk::Roll1}}},
    {14, {"Street urchins jeer at the slaves."}},
    {16, {"Characters ", {}, TellApart<Slave15>}},
    {18, {"Slave mistakes character as ", {}, TellApart<Slave17>}},
    {19, {"Overseer mistakenly recognizes character as ", {}, TellApart<Slave17>}},
    {20, {"The coffle turns out to be a disguised party of ", {kTrueIdentity, &Desk::Roll1},
          NotACoffle}},
});
// clang-format on

// The hidden message: fresh d20; upper face, entry.
constexpr Table<Clause, 6> kMessage = MakeTable<Clause>("message", 20)({
    {5,  "offering wealth."                            },
    {10, "offering power."                             },
    {13, "offering rank and prestige."                 },
    {16, "with a warning."                             },
    {18, "meant to be passed on to a friend."          },
    {20, "...which turns out to be illegible nonsense."},
});

// Who jostles the character: fresh d20; upper face, entry.
constexpr Table<Clause, 3> kJostler = MakeTable<Clause>("jostled by", 20)({
    {2,  "an overseer."},
    {14, "a guard."    },
    {20, "a slave."    },
});

// Who the coffle really is: fresh d20; upper face, entry.
constexpr Table<Clause, 6> kTrueIdentity = MakeTable<Clause>("true identity", 20)({
    {3,  "assassins"                                                },
    {9,  "thieves"                                                  },
    {13, "merchants transporting expensive goods"                   },
    {17, "members of a faction on their way to a meeting or a brawl"},
    {19, "officials on secret business of the state"                },
    {20, "retainers, their noble lord"                              },
});

}  // namespace

void Slave(Desk& desk) {
  desk.Heading(" Slave Coffle");
  desk.Line("");

  const std::string_view overseers = desk.Roll(kOverseers, desk.Roll5);
  desk.Roll3 = desk.Roll(kSlaves);
  const SlaveKind& kind = desk.Roll(kSlaveKind, desk.Roll1);
  // Whole guards only: a small coffle may have none, and says so as "0 guards".
  const int guards = desk.Roll3 / kind.slavesPerGuard;

  desk.EncounterText.clear();
  Append(desk.EncounterText, overseers, Group{guards, "one guard, and ", "", " guards, and "},
         desk.Roll3, ' ', kind.text);
  desk.Line(desk.EncounterText);
  desk.Line("");

  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kEvent, desk.Roll1));
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
