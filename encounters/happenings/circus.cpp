// A travelling show in the street, good or bad, honest or a front for pickpockets or
// spies.
#include "encounters/happenings/languages.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// What the troupe is called: d20; upper face of each row, word.
// clang-format off
constexpr auto kTroupe = TextTable("troupe", 20, {
    {10, "Circus"},
    {17, "Carnival"},
    {20, "Gypsies"},
});

// The crowd at a bawdy act: d20.
constexpr auto kBawdyCrowd = TextTable("crowd at the bawdy act", 20, {
    {10, "The crowd roars with delight."},
    {20, "The crowd takes offence."},
});

// The crowd at a dreadful show: d20; only a 20 brings the guard.
constexpr auto kDreadfulCrowd = TextTable("crowd at the dreadful show", 20, {
    {10, "The crowd watches without much interest."},
    {19, "The crowd jeers gleefully."},
    {20, "The crowd is close to rioting.  The town guard hurries in to contain it."},
});

// The fortune-teller's fortunes: d20.
constexpr auto kFortunes = TextTable("fortunes", 20, {
    {15, "Her fortunes are false."},
    {20, "Her fortunes come true."},
});
// clang-format on

// What the show d20 leads to.
enum class Next {
  Sentence,     // the text is the whole paragraph
  Ending,       // the text opens, a d20 on `ending` closes
  Pickpockets,  // the text opens, a count and the thieves' fragment follow
  Escort,       // the troupe word, then the text
  Spies         // the troupe word, the text, the message and the rivals
};

struct Show {
  Next next;
  std::string_view text;
  TableView<std::string_view> ending;  // for Next::Ending
};

constexpr TableView<std::string_view> kNone{};

// Shows: d20; upper face of each row, what follows, text, ending table.
// clang-format off
constexpr auto kShows = MakeTable<Show>("show", 20, {
    { 1, {Next::Sentence,    "One of the performers accuses a character of theft.",                          kNone}},
    { 4, {Next::Ending,      "The troupe is putting on a bawdy act.  ",                                      kBawdyCrowd}},
    { 8, {Next::Sentence,    "The troupe is putting on a show of real quality, a delight to watch.",         kNone}},
    {11, {Next::Ending,      "The troupe is putting on a dreadful show.  ",                                  kDreadfulCrowd}},
    {14, {Next::Pickpockets, "The show is only a front for a gang of pickpockets, and there are ",           kNone}},
    {17, {Next::Ending,      "A fortune-teller sits at her wagon, telling the fortunes of passers-by.  ",    kFortunes}},
    {19, {Next::Escort,      " in town: the troupe wants to hire the characters as escorts on its travels.", kNone}},
    {20, {Next::Spies,       " in town: the whole troupe is a ring of spies.  "
                             "Their show is suspiciously good, and it costs next to nothing to watch.  "
                             "During the show, one of them takes a character for their contact and slips him a ",
                                                                                                             kNone}},
});

// What rivals make of the spies' handover: d20.
constexpr auto kRivals = TextTable("rival agents", 20, {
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
  const Rolled<std::string_view> troupe = desk.RollFace(kTroupe);
  desk.Roll1 = troupe.face;
  const Rolled<Show> show = desk.RollFace(kShows);
  desk.Roll1 = show.face;

  switch (show.value.next) {
    case Next::Sentence: desk.EncounterText = show.value.text; break;
    case Next::Ending: {
      desk.EncounterText = show.value.text;
      const Rolled<std::string_view> ending = desk.RollFace(show.value.ending);
      desk.Roll1 = ending.face;
      desk.EncounterText.append(ending.value);
      break;
    }
    case Next::Pickpockets:
      desk.EncounterText = show.value.text;
      AppendNumber(desk.EncounterText, desk.Roll(kPickpockets));
      desk.EncounterText.append(" thieves at work in the crowd.");
      break;
    case Next::Escort:
      desk.EncounterText = troupe.value;
      desk.EncounterText.append(show.value.text);
      break;
    case Next::Spies: {
      desk.EncounterText = troupe.value;
      desk.EncounterText.append(show.value.text);
      desk.Roll1 = desk.d(20, "spies' message");
      if (desk.Roll1 <= 10) {
        desk.EncounterText.append("coded message.  ");
      } else {
        desk.EncounterText.append("message written in ").append(Languages(desk)).append(".  ");
      }
      const Rolled<std::string_view> rivals = desk.RollFace(kRivals);
      desk.Roll1 = rivals.face;
      desk.EncounterText.append(rivals.value);
      break;
    }
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
