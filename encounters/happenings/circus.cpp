// A travelling show in the street, good or bad, honest or a front for pickpockets or
// spies.
#include "encounters/clause.h"
#include "encounters/generators.h"
#include "encounters/happenings/languages.h"

namespace quendrel {
namespace {

// What the troupe is called: d20; upper face of each row, word.
constexpr auto kTroupe = TextTable("troupe", 20)({
    {10, "Circus"  },
    {17, "Carnival"},
    {20, "Gypsies" },
});

// What opens a show's text: its own words, or the troupe's name drawn at the start.
enum class Opens { Text, Name };
using enum Opens;

struct Show {
  Opens opens;
  Clause told;
};

// The shows' follow-ons and what comes last stand after them, in the order of their
// rows, declared here so that the rows may name them. Every d20 lands in Roll1.
extern const Table<Clause, 2> kBawdyCrowd;
extern const Table<Clause, 3> kDreadfulCrowd;
extern const Table<Clause, 2> kFortunes;
constexpr Number kPickpockets({1, 9, 1, "pickpockets"}, " thieves at work in the crowd.");
void Spies(Desk& desk, std::string& text);

// clang-format off
// Shows: d20; upper face of each row, what opens it, text, follow-on, what comes last.
constexpr auto kShows = MakeTable<Show>("show", 20)({
    { 1, {Text, {"One of the performers accuses a character of theft."}}},
    { 4, {Text, {"The troupe is putting on a bawdy act.  ", {kBawdyCrowd, &Desk::Roll1}}}},
    { 8, {Text, {"The troupe is putting on a show of real quality, a delight to watch."}}},
    {11, {Text, {"The troupe is putting on a dreadful show.  ", {kDreadfulCrowd, &Desk::Roll1}}}},
    {14, {Text, {"The show is only a front for a gang of pickpockets, and there are ", {},
                 Tell<kPickpockets>}}},
    {17, {Text, {"A fortune-teller sits at her wagon, telling the fortunes of passers-by.  ",
                 {kFortunes, &Desk::Roll1}}}},
    {19, {Name, {" in town: the troupe wants to hire the characters as escorts on its "
                 "travels."}}},
    {20, {Name, {" in town: the whole troupe is a ring of spies.  Their show is suspiciously "
                 "good, and it costs next to nothing to watch.  During the show, one of them "
                 "takes a character for their contact and slips him a ", {}, Spies}}},
});
// clang-format on

// The crowd at a bawdy act: d20.
constexpr Table<Clause, 2> kBawdyCrowd = MakeTable<Clause>("crowd at the bawdy act", 20)({
    {10, "The crowd roars with delight."},
    {20, "The crowd takes offence."     },
});

// The crowd at a dreadful show: d20; only a 20 brings the guard.
constexpr Table<Clause, 3> kDreadfulCrowd = MakeTable<Clause>("crowd at the dreadful show", 20)({
    {10, "The crowd watches without much interest."                                },
    {19, "The crowd jeers gleefully."                                              },
    {20, "The crowd is close to rioting.  The town guard hurries in to contain it."},
});

// The fortune-teller's fortunes: d20.
constexpr Table<Clause, 2> kFortunes = MakeTable<Clause>("fortunes", 20)({
    {15, "Her fortunes are false."},
    {20, "Her fortunes come true."},
});

// What rivals make of the spies' handover: d20.
constexpr auto kRivals = TextTable("rival agents", 20)({
    {15, "Rival agents have seen the handover.  They will come after the message."},
    {20, "Rival agents in the crowd are distracted and notice nothing."           },
});

// The spies' message, coded on 1-10, else written in a tongue; then what their rivals
// make of it.
void Spies(Desk& desk, std::string& text) {
  desk.Roll1 = desk.d(20, "spies' message");
  if (desk.Roll1 <= 10) {
    Append(text, "coded message.  ");
  } else {
    Append(text, "message written in ", Languages(desk), ".  ");
  }
  Append(text, desk.Roll(kRivals, desk.Roll1));
}

}  // namespace

void Circus(Desk& desk) {
  desk.Heading(" Circus/carnival/gypsies");
  desk.Line("");

  // The troupe word is drawn on every call, though only the escort and spy rows use it.
  const std::string_view troupe = desk.Roll(kTroupe, desk.Roll1);
  const Show& show = desk.Roll(kShows, desk.Roll1);
  desk.EncounterText.clear();
  Append(desk.EncounterText, show.opens == Name ? troupe : "");
  Tell(desk, desk.EncounterText, show.told);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
