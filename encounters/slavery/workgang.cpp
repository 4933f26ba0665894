// A gang of hired labourers under a foreman, at work in the street: its size, then what
// happens as the characters pass.
#include "encounters/generators.h"
#include "encounters/slavery/piece.h"

namespace quendrel {
namespace {

constexpr Dice kWorkers{4, 6, 0, "workers"};

// Each table stands above the rows that lead on to it, so the event table, drawn first,
// comes last.

// clang-format off

// Who jostles the character: fresh d20; upper face, noun phrase.
constexpr auto kJostler = MakeTable<Piece>("jostled by", 20, {
    {18, {"a worker."}},
    {20, {"the foreman."}},
});

// What damaged the building, after the opener's article: d20; upper face, noun phrase.
constexpr auto kDamage = MakeTable<Piece>("damage", 20, {
    { 4, {"magi's duel."}},
    {10, {"tunnel dug by thieves."}},
    {15, {"street fight between rival political factions."}},
    {19, {"fire."}},
    {20, {"police raid."}},
});

// What the characters take for foul play at the pay table: d12; upper face, entry.
constexpr auto kMisreading = MakeTable<Piece>("misreading", 12, {
    { 4, {"wrongly believe that the slower-witted workers are being cheated."}},
    {12, {"wrongly believe that thieves are extorting the workers who have just been paid."}},
});

// Whether the foreman noticed them: d2; upper face, sentence or nothing.
constexpr auto kSeen = MakeTable<Piece>("foreman saw them", 2, {
    {1, {"  The foreman knows that he was seen."}},
    {2, {""}},
});

// What the characters see at the pay table: d20; upper face, entry, follow-on and the
// register that keeps its face.
constexpr auto kPay = MakeTable<Piece>("pay", 20, {
    { 4, {"see the slower-witted workers being cheated of their wages."}},
    {12, {"see thieves extorting money from the workers who have just been paid."}},
    {19, {"",                                                           {kMisreading, &Desk::Roll2}}},
    {20, {"catch the foreman slipping some of the pay to an outsider.", {kSeen,       &Desk::Roll5}}},
});

// Whether the recognition is right: second fresh d20; upper face, rest of the sentence.
constexpr auto kHow = MakeTable<Piece>("recognition", 20, {
    {17, {" mistakes one of the characters for someone he once knew."}},
    {20, {" recognizes one of the characters, and rightly so."}},
});

// Who recognises a character: first fresh d20; upper face, subject, follow-on.
constexpr auto kWho = MakeTable<Piece>("recognized by", 20, {
    {15, {"A worker",    {kHow, &Desk::Roll1}}},
    {20, {"The foreman", {kHow, &Desk::Roll1}}},
});

// What happens: d20; upper face, the row's text (an opener ends with a space), follow-on.
constexpr auto kEvent = MakeTable<Piece>("workgang event", 20, {
    { 3, {"One of the characters is accidentally jostled by ",           {kJostler, &Desk::Roll1}}},
    { 6, {"The gang is cleaning the streets and sewers.  The stench is foul, there is "
          "a real risk of disease, and street urchins keep pestering the workers."}},
    { 8, {"The gang is mending a building that was damaged by a ",       {kDamage,  &Desk::Roll1}}},
    {12, {"The characters watch the workers' pay being handed out and ", {kPay,     &Desk::Roll1}}},
    {16, {"The workmen hurl insults at the characters as they pass."}},
    {19, {"Road works block the street ahead, and the characters must take a detour."}},
    {20, {"",                                                            {kWho,     &Desk::Roll1}}},
});

// clang-format on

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
  Complete(desk, desk.Roll(kEvent, desk.Roll1));
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
