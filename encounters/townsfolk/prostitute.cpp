// Street-walkers, brothel girls and brothel guards: propositions, pleas for help,
// quarrels, a guard's accusation and a girl on the run.
#include <string>

#include "encounters/kinds.h"

namespace quendrel {
namespace {

// What the first d20 leads to: a follow-on table, or a text of its own.
enum class Next { Approach, Escort, Quarrel, Accusation, Flight };

struct ProstituteRow {
  Next next;
  std::string_view text;  // the row's own text, opener or first sentence; empty if none
};

constexpr auto kProstitute = MakeTable<ProstituteRow>(
    "prostitute", 20,
    {{8, {Next::Approach, {}}},
     {13,
      {Next::Escort,
       "A young girl touts for a brothel, while one of its guards keeps a discreet watch "
       "over her."}},
     {16, {Next::Quarrel, {}}},
     // The opener ends with a space for the accusation that completes it.
     {19, {Next::Accusation, "A brothel guard claims to know the character and accuses him "}},
     {20,
      {Next::Flight,
       "A girl who has fled from a brothel runs up to one of the characters and begs him "
       "for help.  "}}});

struct Approach {
  std::string_view text;
  bool mayBeFollowed;  // a d10 then decides whether a guard is shadowing her
};

constexpr auto kApproach = MakeTable<Approach>(
    "approach", 20,
    {{7,
      {"A street-walker who is being harassed by a brothel bouncer asks the character for help.",
       false}},
     {14, {"A street-walker propositions the character.", false}},
     {18, {"A girl from a brothel is moonlighting on the street, away from her house.", true}},
     {20,
      {"A prostitute touting for a brothel of exotic tastes approaches the character.", false}}});

constexpr auto kFollowed = TextTable(
    "followed", 10, {{2, "  A guard from her brothel is secretly following her."}, {10, ""}});

constexpr auto kQuarrel = TextTable(
    "quarrel", 20,
    {{6, "Prostitutes from the same brothel are quarrelling over which of them is favoured."},
     {11, "Prostitutes from rival brothels trade blows over insults."},
     {20, "Two street-walkers fight like cats over their territory."}});

constexpr auto kAccusation = TextTable("accusation", 20,
                                       {{7, "of mistreating one of the girls."},
                                        {14, "of having stolen one of the girls."},
                                        {20, "of trying to take one of the girls away."}});

struct Flight {
  std::string_view text;
  bool chased;  // a d3 + 1 then counts the guards, after the lead-in
};

constexpr auto kFlight = MakeTable<Flight>(
    "flight", 20,
    {{10, {"She is being chased by ", true}},
     {16, {"She is hysterical with fear.", false}},
     {20, {"She hands him a note naming a meeting place and a reward, then flees.", false}}});

}  // namespace

void Prostitute(Desk& desk) {
  desk.Heading(" Prostitute");
  desk.Line("");

  const ProstituteRow& row = desk.Roll(kProstitute);
  switch (row.next) {
    case Next::Approach: {
      const Approach& approach = desk.Roll(kApproach);
      desk.EncounterText = approach.text;
      if (approach.mayBeFollowed) desk.EncounterText.append(desk.Roll(kFollowed));
      break;
    }
    case Next::Escort: desk.EncounterText = row.text; break;
    case Next::Quarrel: desk.EncounterText = desk.Roll(kQuarrel); break;
    case Next::Accusation:
      desk.EncounterText = row.text;
      desk.EncounterText.append(desk.Roll(kAccusation));
      break;
    case Next::Flight: {
      desk.EncounterText = row.text;
      const Flight& flight = desk.Roll(kFlight);
      desk.EncounterText.append(flight.text);
      if (flight.chased) {
        desk.EncounterText.append(std::to_string(desk.d(3, "brothel guards") + 1))
            .append(" brothel guards.");
      }
      break;
    }
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
