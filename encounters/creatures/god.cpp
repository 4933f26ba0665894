// A deity in the city: word of a visit, a procession, a god slumming in low haunts, an
// audience at the Temple, or a deity walking the streets in the guise of a drunk.
#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// A sentence that follows the situation, and the table of outcomes that completes it,
// if it is left open.
struct Sequel {
  std::string_view text;
  TableView<std::string_view> outcome = {};
};

// clang-format off
// Follows word of the deity's visit: d20.
constexpr auto kReport = MakeTable<Sequel>("report of the visit", 20, {
    // upper face, sentence
    {10, {"The report turns out to be nothing but an unfounded rumour."}},
    {20, {"The report comes from a trustworthy eyewitness."}},
});

// Follows the god in low haunts: d20.
constexpr auto kSlumming = MakeTable<Sequel>("god's revels", 20, {
    // upper face, sentence
    {10, {"Nobody is let in.  The characters only hear about it afterwards."}},
    {19, {"Anyone may enter, but guards and temple priests keep the door."}},
    {20, {"It is a free-for-all.  The deity tries to pass as one of the common people."}},
});

// Completes "...let into the deity's presence, ": d20.
constexpr auto kOutcome = TextTable("petition's outcome", 20, {
    // upper face, clause
    {12, "but their petition is refused."},
    {19, "and their petition is granted."},
    {20, "and, according to their plea, the deity either grants a wish or slays one of them."},
});

// Follows the audience at the Temple: d20.
constexpr auto kPetition = MakeTable<Sequel>("petition", 20, {
    // upper face, sentence, outcome
    {14, {"The characters arrive too late, or are not let in."}},
    {20, {"The characters are let into the deity's presence, ", kOutcome}},
});
// clang-format on

// A situation: its text and the table that follows it, or the disguise, which is told
// by the drunk scene.
struct Visit {
  std::string_view text;
  TableView<Sequel> then = {};
  bool incognito = false;
};

// clang-format off
constexpr auto kVisits = MakeTable<Visit>("deity's visit", 20, {
    // upper face, text, follow-on, incognito
    { 6, {"Word reaches the characters that a deity has come to the city, or to its temple, to see "
          "someone of great importance.  ",                                                  kReport}},
    {12, {"The characters see a procession of honour pass by, with a god walking among the "
          "celebrants."}},
    {15, {"A god is amusing himself in the low haunts of the city: a tavern, an inn, a "
          "bath-house, a gaming house or some such place.  ",                        kSlumming}},
    {18, {"For a short while a deity is receiving petitions at the Temple.  ",       kPetition}},
    {20, {{},                                                                         {}, true}},
});
// clang-format on

// Around the drunk scene, which carries its own full stop. The opening trails off into
// the disguise with two stops and three spaces.
constexpr std::string_view kIncognito = "A deity walks the streets incognito, disguised as..   ";
constexpr std::string_view kFavour =
    "  The deity may reward characters who show him or her a good time, but may deal "
    "harshly with those he or she dislikes.";

}  // namespace

void God(Desk& desk) {
  desk.Heading(" God/Goddess");
  desk.Roll1 = desk.d(kVisits.die, kVisits.name);
  const Visit& visit = desk.Pick(kVisits, desk.Roll1);
  if (visit.incognito) {
    // The drunk scene replaces the text it is given, so it is told first and the
    // opening goes in before it.
    Drunk(desk, desk.EncounterText);
    desk.EncounterText.insert(0, kIncognito);
    desk.EncounterText += kFavour;
  } else {
    desk.EncounterText = visit.text;
    if (visit.then.die != 0) {
      desk.Roll1 = desk.d(visit.then.die, visit.then.name);
      const Sequel& sequel = desk.Pick(visit.then, desk.Roll1);
      desk.EncounterText += sequel.text;
      if (sequel.outcome.die != 0) {
        desk.Roll1 = desk.d(sequel.outcome.die, sequel.outcome.name);
        desk.EncounterText += desk.Pick(sequel.outcome, desk.Roll1);
      }
    }
  }
  desk.Paragraph();
}

}  // namespace quendrel
