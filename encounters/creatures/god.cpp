// A deity in the city: word of a visit, a procession, a god slumming in low haunts, an
// audience at the Temple, or a deity walking the streets in the guise of a drunk.
#include "encounters/clause.h"
#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// How the visit turns out: a sentence, and the outcome that completes it if it is left
// open; these stand after the visits, declared here so that the visits may name them.
// Every d20 of the kind lands in Roll1, the last one drawn staying there.
extern const Table<Clause, 2> kReport;
extern const Table<Clause, 3> kSlumming;
extern const Table<Clause, 2> kPetition;
extern const Table<Clause, 3> kOutcome;
void Disguised(Desk& desk, std::string& text);

// clang-format off
// The deity's visit: d20; upper face, text, its turn, or the disguise that ends it.
constexpr auto kVisits = MakeTable<Clause>("deity's visit", 20)({
    { 6, {"Word reaches the characters that a deity has come to the city, or to its temple, "
          "to see someone of great importance.  ", {kReport, &Desk::Roll1}}},
    {12, {"The characters see a procession of honour pass by, with a god walking among the "
          "celebrants."}},
    {15, {"A god is amusing himself in the low haunts of the city: a tavern, an inn, a "
          "bath-house, a gaming house or some such place.  ", {kSlumming, &Desk::Roll1}}},
    {18, {"For a short while a deity is receiving petitions at the Temple.  ",
          {kPetition, &Desk::Roll1}}},
    // The opening trails off into the disguise with two stops and three spaces.
    {20, {"A deity walks the streets incognito, disguised as..   ", {}, Disguised}},
});
// clang-format on

// Follows word of the deity's visit: d20; upper face, sentence.
constexpr Table<Clause, 2> kReport = MakeTable<Clause>("report of the visit", 20)({
    {10, "The report turns out to be nothing but an unfounded rumour."},
    {20, "The report comes from a trustworthy eyewitness."            },
});

// Follows the god in low haunts: d20; upper face, sentence.
constexpr Table<Clause, 3> kSlumming = MakeTable<Clause>("god's revels", 20)({
    {10, "Nobody is let in.  The characters only hear about it afterwards."           },
    {19, "Anyone may enter, but guards and temple priests keep the door."             },
    {20, "It is a free-for-all.  The deity tries to pass as one of the common people."},
});

// clang-format off
// Follows the audience at the Temple: d20; upper face, sentence, outcome.
constexpr Table<Clause, 2> kPetition = MakeTable<Clause>("petition", 20)({
    {14, "The characters arrive too late, or are not let in."},
    {20, {"The characters are let into the deity's presence, ", {kOutcome, &Desk::Roll1}}},
});
// clang-format on

// Completes "...let into the deity's presence, ": d20; upper face, clause.
constexpr Table<Clause, 3> kOutcome = MakeTable<Clause>("petition's outcome", 20)({
    {12, "but their petition is refused."                                                    },
    {19, "and their petition is granted."                                                    },
    {20, "and, according to their plea, the deity either grants a wish or slays one of them."},
});

// The deity in the guise of a drunk: the drunk scene, which carries its own full stop,
// then what the deity may do about the characters.
void Disguised(Desk& desk, std::string& text) {
  TellApart<Drunk>(desk, text);
  Append(text,
         "  The deity may reward characters who show him or her a good time, but may deal "
         "harshly with those he or she dislikes.");
}

}  // namespace

void God(Desk& desk) {
  desk.Heading(" God/Goddess");
  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kVisits, desk.Roll1));
  desk.Paragraph();
}

}  // namespace quendrel
