// A spell-caster in the street: a powerful magician with guards, whose points also
// decide what he is doing, or a lesser one with pets and an activity of its own die.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// An activity continues the opening's sentence; a follow-on table or a rule of its own
// dice completes it. Each kind's follow-ons stand after its activities, declared here so
// that the activities may name them.

// ---- powerful magician ----

extern const Table<Clause, 2> kPowerfulRecognition;
void Teleport(Desk& desk, std::string& text);

// clang-format off
// Activity of a powerful magician, read on the points die itself: no die of its own.
// Upper face, text, follow-on table, what comes last.
constexpr auto kPowerful = MakeTable<Clause>("magician's points", 20)({
    { 4, {"bumps into a character by accident."}},
    { 6, {"wants to hire an assassin to strike at a rival."}},
    { 8, {"wants to hire warriors to recover a magic item."}},
    {10, {"is recruiting for an expedition."}},
    {13, {"is baiting and harassing a lesser magician in the streets and taverns."}},
    {15, {"is at odds with the town guard."}},
    {17, {"is caught in the act of casting a spell."}},
    {18, {"needs help.  A magic item belonging to the magician has just been stolen."}},
    {19, {"", {}, Teleport}},
    {20, {"", kPowerfulRecognition}},
});

constexpr Table<Clause, 2> kPowerfulRecognition = MakeTable<Clause>("recognition", 20)({
    {15, "mistakes a character for a friend, a former subject, a rival's agent or the like."},
    {20, "rightly takes a character for a friend, a former subject, a rival's agent or the "
         "like."},
});
// clang-format on

// Teleporting away, by the escort die: d6.
constexpr auto kTeleportAway = TextTable("escort", 6)({
    {1, "teleports away, vanishing before the characters' eyes."},
    {2, "teleports away, leaving the guard behind."             },
    {6, "teleports away, leaving the guards behind."            },
});

// How he arrives: d20, drawn after the sum of money that only one row shows. Each
// ending is its text, then, where it shows the sum, the sum and a closing text.
struct Arrival {
  std::string_view text;
  std::string_view afterSum = {};

  constexpr bool ShowsSum() const { return !afterSum.empty(); }
};

// clang-format off
constexpr auto kArrival = MakeTable<Arrival>("arrival", 20)({
    { 4, {" empty handed."}},
    { 9, {" with $",                            " in sacks."}},
    {16, {" bringing a newly acquired magic item."}},
    {20, {" holding another person in both arms."}},
});
// clang-format on

// Where he appears when teleporting in, by the escort die: d6.
constexpr auto kTeleportPlace = TextTable("escort", 6)({
    {1, "next to character"},
    {2, "next to guard"    },
    {6, "among guards"     },
});

void Teleport(Desk& desk, std::string& text) {
  if (desk.d(20, "teleports away or in") <= 6) {
    Append(text, desk.Pick(kTeleportAway, desk.Roll4));
    return;
  }
  const int thousands = desk.d(20, "thousands in sacks");
  const Arrival& arrival = desk.Roll(kArrival);
  const std::string_view place = desk.Pick(kTeleportPlace, desk.Roll4);
  if (arrival.ShowsSum()) {
    Append(text, "teleports in appearing ", place, arrival.text, thousands, ",000",
           arrival.afterSum);
  } else {
    Append(text, "teleports in appearing ", place, arrival.text);
  }
}

// ---- lesser magician ----

// clang-format off
// Its pets: d20; the fragment for one pet, and for several after "with " and the count.
constexpr auto kPets = FormsTable("pets", 20)({
    { 2, {"with an insect/crawlie pet ", " insect/crawlie pets "}},
    { 4, {"with a reptile pet ",         " reptile pets "}},
    {14, {"with small mammal pet ",      " small mammal pets "}},
    {20, {"with pet birds ",             " pets birds "}},
});
// clang-format on

extern const Table<Clause, 3> kQuarrel;
extern const Table<Clause, 2> kLesserRecognition;
void BegOrCurse(Desk& desk, std::string& text);

// clang-format off
// Activity of a lesser magician: d20; upper face, text, follow-on table, what comes last.
constexpr auto kLesser = MakeTable<Clause>("lesser magician's activity", 20)({
    { 4, {"bumps into a character by accident."}},
    { 6, {"is begging, and if the character gives nothing, ", {}, BegOrCurse}},
    { 7, {"is plagued by street urchins."}},
    {11, {"offers the characters magical services."}},
    {13, {"insults the characters to start a quarrel ", kQuarrel}},
    {15, {"is forming an expedition and offering shares to those who sign on."}},
    {18, {"is being chased by the town guard."}},
    {19, {"collides with a character, slips him an item and runs on, fleeing pursuers."}},
    {20, {"", kLesserRecognition}},
});
// clang-format on

// The magician is a woman on a sex die of 1 to 4, which the kind keeps in Roll3.
bool Female(const Desk& desk) { return desk.Roll3 <= 4; }

// What the begging magician does if given nothing: d10, after "she will " or "he will ".
constexpr auto kCurse = TextTable("curse", 10)({
    {2,  "lay a real curse on the character."  },
    {10, "only pretend to curse the character."},
});

void BegOrCurse(Desk& desk, std::string& text) {
  Append(text, Female(desk) ? "she will " : "he will ", desk.Roll(kCurse));
}

constexpr Table<Clause, 3> kQuarrel = MakeTable<Clause>("quarrel", 20)({
    {10, "purely for the pleasure of arguing."                         },
    {17, "out of anger at the world."                                  },
    {20, "because the character looks like someone the magician hates."},
});

constexpr Table<Clause, 2> kLesserRecognition = MakeTable<Clause>("recognition", 20)({
    {6,  "mistakes one of the characters for someone it knows."},
    {20, "recognizes one of the characters."                   },
});

}  // namespace

void Magician(Desk& desk) {
  desk.Heading(" Magician");
  desk.Line("");

  desk.Roll1 = desk.d(20, "magician's kind");
  desk.Roll2 = desk.d(20, "magician's points");  // also a powerful magician's activity row
  desk.Roll3 = desk.d(12, "man or woman");
  desk.Roll4 = desk.d(6, "escort");
  const bool powerful = desk.Roll1 <= 12;

  // The opening ends with a space; the activity goes on with the magician as subject.
  std::string& text = desk.EncounterText;
  text.clear();
  if (powerful) {
    Append(text, 3 * desk.Roll2 + 32, " point ", Female(desk) ? "female " : "", "magician ");
    if (desk.Roll4 >= 2) {
      Append(text, Group{desk.Roll4 - 1, "with one guard ", "with ", " guards "});
    }
    Tell(desk, text, desk.Pick(kPowerful, desk.Roll2));
  } else {
    Append(text, desk.Roll2 + 32, " point ", Female(desk) ? "Female " : "", "magician ");
    if (desk.Roll4 >= 3) {
      // The escort die brings one pet on a 3 and three to five on a 4 to 6, never two.
      const int pets = desk.Roll4 == 3 ? 1 : desk.Roll4 - 1;
      const Forms& kind = desk.Roll(kPets);
      Append(text, Group{pets, kind.One(), "with ", kind.Many()});
    }
    Tell(desk, text, desk.Roll(kLesser));
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
