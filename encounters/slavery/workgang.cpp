// A gang of hired labourers under a foreman, at work in the street: its size, then what
// happens as the characters pass.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Dice kWorkers{4, 6, 0, "workers"};

// Each table stands above the rows that lead on to it, so the event table, drawn first,
// comes last.

// clang-format off

// Who jostles the character: fresh d20; upper face, noun phrase.
constexpr auto kJostler = MakeTable<Clause>("jostled by", 20)({
    {18, {"a worker."}},
    {20, {"the foreman."}},
});

// What damaged the building, after the opener's article: d20; upper face, noun phrase.
constexpr auto kDamage = MakeTable<Clause>("damage", 20)({
    { 4, {"magi's duel."}},
    {10, {"tunnel dug by thieves."}},
    {15, {"street fight between rival political factions."}},
    {19, {"fire."}},
    {20, {"police raid."}},
});

// What the characters take for foul play at the pay table: d12; upper face, entry.
constexpr auto kMisreading = MakeTable<Clause>("misreading", 12)({
    { 4, {"wrongly believe that the slower-witted workers are being cheated."}},
    {12, {"wrongly believe that thieves are extorting the workers who have just been paid."}},
});

// Whether the foreman noticed them: d2; upper face, sentence or nothing.
constexpr auto kSeen = MakeTable<Clause>("foreman saw them", 2)({
    {1, {"  The foreman knows that he was seen."}},
    {2, {""}},
});

// What the characters see at the pay table: d20; upper face, follow-on and the register
// that keeps its face, entry.
constexpr auto kPay = MakeTable<Clause>("pay", 20)({
    { 4, {                             "see the slower-witted workers being cheated of their wages."}},
    {12, {                             "see thieves extorting money from the workers who have just "
                                       "been paid."}},
    {19, {{kMisreading, &Desk::Roll2}, ""}},
    {20, {{kSeen,       &Desk::Roll5}, "catch the foreman slipping some of the pay to an outsider."}},
});

// Whether the recognition is right: second fresh d20; upper face, rest of the sentence.
constexpr auto kHow = MakeTable<Clause>("recognition", 20)({
    {17, {" mistakes one of the characters for someone he once knew."}},
    {20, {" recognizes one of the characters, and rightly so."}},
});

// Who recognises a character: first fresh d20; upper face, follow-on, subject.
constexpr auto kWho = MakeTable<Clause>("recognized by", 20)({
    {15, {{kHow, &Desk::Roll1}, "A worker"}},
    {20, {{kHow, &Desk::Roll1}, "The foreman"}},
});

// What happens: d20; upper face, follow-on, the row's text (an opener ends with a space).
constexpr auto kEvent = MakeTable<Clause>("workgang event", 20)({
    { 3, {{kJostler, &Desk::Roll1}, "One of the characters is accidentally jostled by "}},
    { 6, {                          "The gang is cleaning the streets and sewers.  The stench is foul, "
                                    "there is a real risk of disease, and street urchins keep pestering "
                                    "the workers."}},
    { 8, {{kDamage,  &Desk::Roll1}, "The gang is mending a building that was damaged by a "}},
    {12, {{kPay,     &Desk::Roll1}, "The characters watch the workers' pay being handed out and "}},
    {16, {                          "The workmen hurl insults at the characters as they pass."}},
    {19, {                          "Road works block the street ahead, and the characters must take a "
                                    "detour."}},
    {20, {{kWho,     &Desk::Roll1}, ""}},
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
  Tell(desk, desk.EncounterText, desk.Roll(kEvent, desk.Roll1));
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
