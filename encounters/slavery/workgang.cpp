// A gang of hired labourers under a foreman, at work in the street: its size, then what
// happens as the characters pass.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Dice kWorkers{4, 6, 0, "workers"};

// The event table is drawn first; its follow-ons stand after it, in the order of its
// rows, each declared here so that the rows may name it.
extern const Table<Clause, 2> kJostler;
extern const Table<Clause, 5> kDamage;
extern const Table<Clause, 4> kPay;
extern const Table<Clause, 2> kMisreading;
extern const Table<Clause, 2> kSeen;
extern const Table<Clause, 2> kWho;
extern const Table<Clause, 2> kHow;

// clang-format off
// What happens: d20; upper face, the row's text (an opener ends with a space), follow-on
// and the register that keeps its face.
constexpr auto kEvent = MakeTable<Clause>("workgang event", 20)({
    { 3, {"One of the characters is accidentally jostled by ", {kJostler, &Desk::Roll1}}},
    { 6, {"The gang is cleaning the streets and sewers.  The stench is foul, there is a real "
          "risk of disease, and street urchins keep pestering the workers."}},
    { 8, {"The gang is mending a building that was damaged by a ", {kDamage, &Desk::Roll1}}},
    {12, {"The characters watch the workers' pay being handed out and ", {kPay, &Desk::Roll1}}},
    {16, {"The workmen hurl insults at the characters as they pass."}},
    {19, {"Road works block the street ahead, and the characters must take a detour."}},
    {20, {"", {kWho, &Desk::Roll1}}},
});
// clang-format on

// Who jostles the character: fresh d20; upper face, noun phrase.
constexpr Table<Clause, 2> kJostler = MakeTable<Clause>("jostled by", 20)({
    {18, "a worker."   },
    {20, "the foreman."},
});

// What damaged the building, after the opener's article: d20; upper face, noun phrase.
constexpr Table<Clause, 5> kDamage = MakeTable<Clause>("damage", 20)({
    {4,  "magi's duel."                                  },
    {10, "tunnel dug by thieves."                        },
    {15, "street fight between rival political factions."},
    {19, "fire."                                         },
    {20, "police raid."                                  },
});

// clang-format off
// What the characters see at the pay table: d20; upper face, entry, follow-on and the
// register that keeps its face.
constexpr Table<Clause, 4> kPay = MakeTable<Clause>("pay", 20)({
    { 4, {"see the slower-witted workers being cheated of their wages."}},
    {12, {"see thieves extorting money from the workers who have just been paid."}},
    {19, {"", {kMisreading, &Desk::Roll2}}},
    {20, {"catch the foreman slipping some of the pay to an outsider.", {kSeen, &Desk::Roll5}}},
});
// clang-format on

// What the characters take for foul play at the pay table: d12; upper face, entry.
constexpr Table<Clause, 2> kMisreading = MakeTable<Clause>("foul play they suspect", 12)({
    {4,  "wrongly believe that the slower-witted workers are being cheated."              },
    {12, "wrongly believe that thieves are extorting the workers who have just been paid."},
});

// Whether the foreman noticed them: d2; upper face, sentence or nothing.
constexpr Table<Clause, 2> kSeen = MakeTable<Clause>("foreman saw them", 2)({
    {1, "  The foreman knows that he was seen."},
    {2, ""                                     },
});

// clang-format off
// Who recognises a character: first fresh d20; upper face, subject, follow-on.
constexpr Table<Clause, 2> kWho = MakeTable<Clause>("recognized by", 20)({
    {15, {"A worker",    {kHow, &Desk::Roll1}}},
    {20, {"The foreman", {kHow, &Desk::Roll1}}},
});
// clang-format on

// Whether the recognition is right: second fresh d20; upper face, rest of the sentence.
constexpr Table<Clause, 2> kHow = MakeTable<Clause>("recognition", 20)({
    {17, " mistakes one of the characters for someone he once knew."},
    {20, " recognizes one of the characters, and rightly so."       },
});

}  // namespace

void Workgang(Desk& desk) {
  desk.Heading(" Workgang");
  desk.Line("");

  desk.Roll6 = desk.Roll(kWorkers);
  desk.EncounterText.clear();
  Append(desk.EncounterText, "1 foreman and ", desk.Roll6, " workers.");
  desk.Line(desk.EncounterText);
  desk.Line("");

  desk.EncounterText.clear();  // the event replaces the size paragraph
  Tell(desk, desk.EncounterText, desk.Roll(kEvent, desk.Roll1));
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
