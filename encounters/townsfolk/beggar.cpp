// The street's poor and its petty criminals: beggars, thieves and urchins, alone or in
// small gangs, from one of three tables chosen by the light and the street.
#include <string>

#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Forms kBeggar{"Beggar", "Beggars"};
constexpr Forms kThief{"Thief", "Thieves"};
constexpr Forms kUrchin{"Street urchin", "Street urchins"};

// The group size, a d4, is drawn first; then both figures, before the table says which
// of them the row speaks of.

// First figure: d3; upper face, figure.
constexpr auto kFirstFigure = FormsTable("beggar, thief or urchin", 3)({
    {1, kBeggar},
    {2, kThief },
    {3, kUrchin},
});

// Second figure: d2; upper face, figure. Never an urchin.
constexpr auto kSecondFigure = FormsTable("beggar or thief", 2)({
    {1, kBeggar},
    {2, kThief },
});

// Who a row speaks of: the first or the second figure rolled at the start.
enum class Who { First, Second };
using enum Who;

// How many a row speaks of, as its count column says: the group size drawn at the
// start, dice of the row's own, drawn once the table is read, or both added; a row that
// counts neither speaks of one person.
struct Count {
  bool groupSize = false;
  Dice dice = {};

  int Of(Desk& desk, int groupSizeDie) const {
    if (!groupSize && dice.count == 0) return 1;
    return (groupSize ? groupSizeDie : 0) + desk.Roll(dice);
  }
};

// The counts as the tables write them.
constexpr Count GroupSizeAnd(Dice dice) { return {true, dice}; }
constexpr Count Own(Dice dice) { return {false, dice}; }

constexpr Count kOne{};
constexpr Count kGroupSize{true};
constexpr Count kGroupSizeAnd3d4 = GroupSizeAnd({3, 4, 0, "muggers"});
constexpr Count kD10 = Own({1, 10, 0, "offering a mission"});
constexpr Count k2d10 = Own({2, 10, 0, "at the ceremony"});
constexpr Count k2d6 = Own({2, 6, 0, "hirers"});

// A row: who and how many it speaks of, and what is told of them after the figure in
// the group's form ("Thief", "3 Thieves"). One row frames the figure with words of its
// own before it.
struct BeggarRow {
  std::string_view before;
  Who who = First;
  Count count;
  Clause told;

  constexpr BeggarRow() = default;
  constexpr BeggarRow(Who who_, Count count_, Clause told_)
      : who(who_), count(count_), told(told_) {}
  constexpr BeggarRow(std::string_view before_, Who who_, Count count_, Clause told_)
      : before(before_), who(who_), count(count_), told(told_) {}
};

// The follow-ons stand after the three tables, declared here so that their rows may
// name them.
extern const Table<Clause, 20> kDisguise;
extern const Table<Clause, 2> kNightRecognition;
extern const Table<Clause, 2> kLesserRecognition;
extern const Table<Clause, 2> kMainRecognition;
extern const Table<Clause, 2> kThreat;

// What comes last in some rows: the con man's closing, and the accomplices a lured
// character is set upon by, on the row's own dice: one alone, or their count.
void ConsTheCharacter(Desk&, std::string& text) {
  Append(text, " and tries to con the character.");
}

constexpr Dice kGangOf2d6{2, 6, 0, "accomplices"};
constexpr Dice kGangOfD10{1, 10, 0, "accomplices"};

template <const Dice& dice>
void Accomplices(Desk& desk, std::string& text) {
  Append(text, Group{desk.Roll(dice), "accomplice.", "", " accomplices."});
}

// One row of each table tells of a con man: "Thief is in disguise as some Priest and
// tries to con the character."
constexpr Clause kInDisguise{" is in disguise as some ", kDisguise, ConsTheCharacter};

// clang-format off
// By night: d20; upper face, who, how many, what is told of them: for one, for more,
// the table that completes it.
constexpr auto kNight = MakeTable<BeggarRow>("beggar by night", 20)({
    { 1, {First,  kGroupSize,       {" begs for coins and curses the character if given "
                                     "nothing.",
                                     " beg for coins and curse the character if given "
                                     "nothing."}}},
    { 5, {Second, kGroupSize,       {" pretends to be drunk, stumbles into the character and "
                                     "tries to rob him.",
                                     " pretend to be drunk, stumble into the character and try "
                                     "to rob him."}}},
    { 7, {First,  kOne,             kInDisguise}},
    {14, {Second, kGroupSizeAnd3d4, {" try to mug the characters."}}},
    {16, {Second, kGroupSize,       {" is in trouble with his guild and seeks the characters' "
                                     "help.",
                                     " are in trouble with their guild and seek the "
                                     "characters' help."}}},
    {18, {Second, kD10,             {" offers the characters a special mission.",
                                     " offer the characters a special mission."}}},
    {19, {"Characters accidentally notice ",
          Second, k2d10,            {" at a guild ceremony.  If the characters are seen, the "
                                     "guild will kill or capture them."}}},
    {20, {First,  kOne,             {"", kNightRecognition}}},
});

// In a lesser street, by day or evening: d20; upper face, who, how many, what is told
// of them: for one, for more, the table that completes it, what comes last.
constexpr auto kLesserStreet = MakeTable<BeggarRow>("beggar in a lesser street", 20)({
    { 5, {First,  kGroupSize,       {" begs the character for a coin.",
                                     " beg the character for coins."}}},
    { 9, {First,  kGroupSize,       {" jostles the character and tries to rob him.",
                                     " jostle the character and try to rob him."}}},
    {13, {First,  kOne,             {" lures the character into an alley, where he is set "
                                     "upon by his ", {}, Accomplices<kGangOf2d6>}}},
    {17, {Second, kOne,             kInDisguise}},
    {19, {Second, kOne,             {" is in trouble with his guild and seeks the character's "
                                     "help."}}},
    {20, {Second, kOne,             {"", kLesserRecognition}}},
});

// In a main street, by day or evening: d20; upper face, who, how many, what is told of
// them: for one, for more, the table that completes it, what comes last.
constexpr auto kMainStreet = MakeTable<BeggarRow>("beggar in a main street", 20)({
    { 2, {First,  kOne,             {" collides with the character by accident."}}},
    { 5, {First,  kGroupSize,       {{" begs the character for a coin.  If the character "
                                      "gives nothing, ",
                                      " beg the character for coins.  If the character gives "
                                      "nothing, "}, kThreat}}},
    { 9, {First,  kGroupSize,       {" jostles the character and tries to rob him.",
                                     " jostle the character and try to rob him."}}},
    {11, {Second, kOne,             {" lures the characters into an alley, where they are set "
                                     "upon by his ", {}, Accomplices<kGangOfD10>}}},
    {15, {First,  kOne,             kInDisguise}},
    {17, {Second, kGroupSize,       {" is in trouble with the thieves' guild and needs help.",
                                     " are in trouble with the thieves' guild and need help."}}},
    {19, {Second, k2d6,             {" are hiring characters of every type for missions."}}},
    {20, {Second, kOne,             {"", kMainRecognition}}},
});
// clang-format on

// Disguise: d20; upper face, whom the con man pretends to be. "Some" rather than an
// article stands before it, so that "Adventurer" and "Assassin" read as well as
// "Barbarian".
constexpr Table<Clause, 20> kDisguise = MakeTable<Clause>("disguise", 20)({
    {1,  "Barbarian"                                    },
    {2,  "Warrior"                                      },
    {3,  "Town guardsman"                               },
    {4,  "Slaver"                                       },
    {5,  "Magician"                                     },
    {6,  "Government officer"                           },
    {7,  "Pilgrim"                                      },
    {8,  "Soldier"                                      },
    {9,  "Aristocrat"                                   },
    {10, "Slave"                                        },
    {11, "Worker"                                       },
    {12, "Priest"                                       },
    {13, "Adventurer"                                   },
    {14, "Townsperson"                                  },
    {15, "Prostitute"                                   },
    {16, "Assassin"                                     },
    {17, "Famous NPC from another city or out of legend"},
    {18, "Locally famous NPC"                           },
    {19, "Non human"                                    },
    {20, "God"                                          },
});

// Recognition: d20; upper face, whether the figure knows the character rightly.
constexpr std::string_view kRightly =
    " recognizes the character and knows exactly who he really is.";
constexpr std::string_view kWrongly = " mistakes the character for someone else he once knew.";

constexpr Table<Clause, 2> kNightRecognition = MakeTable<Clause>("recognition", 20)({
    {14, kWrongly},
    {20, kRightly},
});
constexpr Table<Clause, 2> kLesserRecognition = MakeTable<Clause>("recognition", 20)({
    {12, kRightly},
    {20, kWrongly},
});
constexpr Table<Clause, 2> kMainRecognition = MakeTable<Clause>("recognition", 20)({
    {12, kWrongly},
    {20, kRightly},
});

// clang-format off
// If given nothing: d6; upper face, what the main street's beggars do then, for one and
// for more.
constexpr Table<Clause, 2> kThreat = MakeTable<Clause>("if given nothing", 6)({
    {2, {"he will try to trip the character.", "they will try to trip the character."}},
    {6, {"he will insult the character.",      "they will insult the character."}},
});
// clang-format on

}  // namespace

void Beggar(Desk& desk) {
  desk.Heading(" Beggar/Theif/Urchin");
  const int groupSize = desk.d(4, "group size");
  const Forms& first = desk.Roll(kFirstFigure);
  const Forms& second = desk.Roll(kSecondFigure);
  // Night rules whatever the street; by day and evening the street decides. Read now,
  // not taken from the location table, since the Town's tables ignore the street.
  const BeggarRow& row = desk.selections.Light == 2    ? desk.Roll(kNight)
                         : desk.selections.Street == 1 ? desk.Roll(kLesserStreet)
                                                       : desk.Roll(kMainStreet);
  const int count = row.count.Of(desk, groupSize);
  desk.EncounterText.clear();
  Append(desk.EncounterText, row.before, GroupOf{count, row.who == First ? first : second});
  Tell(desk, desk.EncounterText, row.told, count);
  desk.Paragraph();
}

}  // namespace quendrel
