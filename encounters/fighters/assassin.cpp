// The two secret trades of the street: two times in three an assassin at work,
// otherwise a spy. Each opens with a d100 for an assistant, then reads its own d20.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Trade: d6; upper face, a spy.
constexpr auto kTrade = MakeTable<bool>("assassin or spy", 6)({{4, false}, {6, true}});

// A follow-on table; its face, the last d20 drawn, lands in Roll1.
using Then = FollowOn<std::string_view>;

// A row of either table: its text (after a piece it may share with a neighbour), up to
// two follow-on tables read in turn, and whether it is the overheard talk, which takes
// a d100 of its own.
struct SecretRow {
  std::string_view shared;
  std::string_view text;
  Then then = {};
  Then thenToo = {};
  bool overheard = false;
};

// Follow-on tables: d20; upper face, fragment.
// clang-format off
constexpr auto kSpyRecognition = TextTable("spy's recognition", 20)({
    {15, "correctly recognizes character."},
    {20, "mistakenly recognizes character."},
});
constexpr auto kUndercover = TextTable("undercover for", 20)({
    {10, "working for this city against another."},
    {20, "working for another city against this one."},
});
constexpr auto kDocument = TextTable("stolen document", 20)({
    {10, "He takes the character for a fellow agent."},
    {20, "Pursued by enemy agents, he wants to be rid of it."},
});
constexpr auto kEntrapment = TextTable("entrapment", 20)({
    {10, "he suspects the character of being an enemy agent."},
    {20, "he will frame anyone to impress his superior."},
});

constexpr auto kWhyJoin = TextTable("assassin joins the party", 20)({
    { 4, "to learn about a potential victim."},
    { 8, "to enlist the characters' help with a \"little job.\""},
    {12, "as cover for getting near his victim."},
    {16, "to hide from the searching watch."},
    {20, "to pin a past killing on the characters and divert suspicion from himself."},
});
constexpr auto kPreparing = TextTable("killing prepared", 20)({
    { 5, "He waits on a rooftop with a heavy crossbow."},
    {10, "He is measuring distances by pacing."},
    {15, "He is setting a trap."},
    {20, "He is rehearsing the deed on the character."},
});
constexpr auto kVictim = TextTable("assassin's victim", 20)({
    { 3, "town guardsman."},
    { 5, "noble's personal retainer/guard."},
    {11, "noble."},
    {20, "townsperson."},
});
constexpr auto kAssassinRecognition = TextTable("assassin's recognition", 20)({
    { 4, "correctly recognizes character"},
    {20, "mistakenly recognizes character"},
});
constexpr auto kRecognizedAs = TextTable("recognized as", 20)({
    { 5, " as a fellow assassin."},
    {10, " as his employer."},
    {15, " as his victim."},
    {20, "."},
});
// clang-format on

constexpr std::string_view kOpenOperation =
    "tries to recruit a character for an open operation (a trade mission, ";

// Spy: d20; upper face, shared piece, text, follow-on.
// clang-format off
constexpr auto kSpy = MakeTable<SecretRow>("spy", 20)({
    { 1, {{}, "is startled by a character and hurries away.  He will have the character followed."}},
    { 4, {{}, {},                                                        {kSpyRecognition, &Desk::Roll1}}},
    { 7, {{}, "tries to recruit a character as an undercover agent ",   {kUndercover, &Desk::Roll1}}},
    {11, {kOpenOperation, "a delegation, an information office or the like) in another city."}},
    {17, {kOpenOperation, "a delegation, an information office or the like), with the operation set in this city."}},
    {19, {{}, "tries to hand a character a stolen document.  ",          {kDocument, &Desk::Roll1}}},
    {20, {{}, "is a counter-spy of this city.  He tries to entrap a character because ", {kEntrapment, &Desk::Roll1}}},
});

// Assassin: d20; upper face, shared piece, text, follow-ons, overheard.
constexpr auto kAssassin = MakeTable<SecretRow>("assassin", 20)({
    { 6, {{}, "tries to join the characters' party ",                   {kWhyJoin, &Desk::Roll1}}},
    {10, {{}, "is seen by a character preparing a killing.  ",          {kPreparing, &Desk::Roll1}}},
    {12, {{}, "is fleeing the town guard.  He knocks a character down at a corner."}},
    {17, {{}, "makes an attempt on a ",                                 {kVictim, &Desk::Roll1}}},
    {19, {{}, "is overheard by a character speaking with his employer.", {}, {}, true}},
    {20, {{}, {},                                                        {kAssassinRecognition, &Desk::Roll1}, {kRecognizedAs, &Desk::Roll1}}},
});
// clang-format on

}  // namespace

void Assassin(Desk& desk) {
  const bool spy = desk.Roll(kTrade, desk.Roll6);
  desk.Heading(spy ? " Spy" : " Assassin");
  desk.Line("");

  // The heading line is written: from here EncounterRoll holds this kind's own rolls.
  desk.EncounterRoll = desk.d(100, "assistant");
  const bool assisted = desk.EncounterRoll <= 15;
  const SecretRow& row = desk.Roll(spy ? kSpy.View() : kAssassin.View(), desk.Roll1);
  desk.EncounterText.clear();
  Append(desk.EncounterText, spy ? "Spy" : "Assassin", assisted ? ", with assistant, " : " ",
         row.shared, row.text);
  if (row.then) desk.EncounterText.append(desk.Roll(row.then));
  if (row.thenToo) desk.EncounterText.append(desk.Roll(row.thenToo));
  if (row.overheard) {
    desk.EncounterRoll = desk.d(100, "assassin notices");
    if (desk.EncounterRoll <= 85) {
      desk.EncounterText.append("  He notices the listeners.  He will try to silence them.");
    }
  }
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
