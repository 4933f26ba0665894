// A travelling show in the street, good or bad, honest or a front for pickpockets or
// spies.
#include "encounters/generators.h"
#include "encounters/happenings/languages.h"

namespace quendrel {
namespace {

// What the troupe is called: d20; upper face of each row, word.
// clang-format off
constexpr auto kTroupe = TextTable("troupe", 20)({
    {10, "Circus"},
    {17, "Carnival"},
    {20, "Gypsies"},
});

// The crowd at a bawdy act: d20.
constexpr auto kBawdyCrowd = TextTable("crowd at the bawdy act", 20)({
    {10, "The crowd roars with delight."},
    {20, "The crowd takes offence."},
});

// The crowd at a dreadful show: d20; only a 20 brings the guard.
constexpr auto kDreadfulCrowd = TextTable("crowd at the dreadful show", 20)({
    {10, "The crowd watches without much interest."},
    {19, "The crowd jeers gleefully."},
    {20, "The crowd is close to rioting.  The town guard hurries in to contain it."},
});

// The fortune-teller's fortunes: d20.
constexpr auto kFortunes = TextTable("fortunes", 20)({
    {15, "Her fortunes are false."},
    {20, "Her fortunes come true."},
});
// clang-format on

// What the show d20 leads to.
enum class Next {
  Sentence,     // the text, and the crowd's or fortunes' sentence where the row names one
  Pickpockets,  // the text opens, a count and the thieves' fragment follow
  Escort,       // the troupe word, then the text
  Spies         // the troupe word, the text, the message and the rivals
};

struct Show {
  Next next;
  std::string_view text;
  FollowOn<std::string_view> ending = {};  // its d20 in Roll1
};

// Shows: d20; upper face of each row, what follows, text, ending table.
// clang-format off
constexpr auto kShows = MakeTable<Show>("show", 20)({
    { 1, {Next::Sentence,    "One of the performers accuses a character of theft."}},
    { 4, {Next::Sentence,    "The troupe is putting on a bawdy act.  ",                                      {kBawdyCrowd,    &Desk::Roll1}}},
    { 8, {Next::Sentence,    "The troupe is putting on a show of real quality, a delight to watch."}},
    {11, {Next::Sentence,    "The troupe is putting on a dreadful show.  ",                                  {kDreadfulCrowd, &Desk::Roll1}}},
    {14, {Next::Pickpockets, "The show is only a front for a gang of pickpockets, and there are "}},
    {17, {Next::Sentence,    "A fortune-teller sits at her wagon, telling the fortunes of passers-by.  ",    {kFortunes,      &Desk::Roll1}}},
    {19, {Next::Escort,      " in town: the troupe wants to hire the characters as escorts on its travels."}},
    {20, {Next::Spies,       " in town: the whole troupe is a ring of spies.  "
                             "Their show is suspiciously good, and it costs next to nothing to watch.  "
                             "During the show, one of them takes a character for their contact and slips him a "}},
});
// clang-format on

// What rivals make of the spies' handover: d20.
// clang-format off
constexpr auto kRivals = TextTable("rival agents", 20)({
    {15, "Rival agents have seen the handover.  They will come after the message."},
    {20, "Rival agents in the crowd are distracted and notice nothing."},
});
// clang-format on

constexpr Dice kPickpockets{1, 9, 1, "pickpockets"};

}  // namespace

void Circus(Desk& desk) {
  desk.Heading(" Circus/carnival/gypsies");
  desk.Line("");

  // The troupe word is drawn on every call, though only the escort and spy rows use it.
  const std::string_view troupe = desk.Roll(kTroupe, desk.Roll1);
  const Show& show = desk.Roll(kShows, desk.Roll1);

  std::string& text = desk.EncounterText;
  switch (show.next) {
    case Next::Sentence:
      text = show.text;
      if (show.ending) text += desk.Roll(show.ending);
      break;
    case Next::Pickpockets:
      text.clear();
      Append(text, show.text, desk.Roll(kPickpockets), " thieves at work in the crowd.");
      break;
    case Next::Escort:
      text = troupe;
      text += show.text;
      break;
    case Next::Spies:
      text = troupe;
      text += show.text;
      // The message: coded on 1-10, else written in a tongue.
      desk.Roll1 = desk.d(20, "spies' message");
      if (desk.Roll1 <= 10) {
        text += "coded message.  ";
      } else {
        Append(text, "message written in ", Languages(desk), ".  ");
      }
      text += desk.Roll(kRivals, desk.Roll1);
      break;
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
