// The street's poor and its petty criminals: beggars, thieves and urchins, alone or in
// small gangs, from one of three tables chosen by the light and the street.
#include <string>

#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Forms kBeggar{"Beggar", "Beggars"};
constexpr Forms kThief{"Thief", "Thieves"};
constexpr Forms kUrchin{"Street urchin", "Street urchins"};
constexpr Forms kAccomplice{"accomplice.", "accomplices."};

// The group size, a d4, is drawn first; then both figures, before the table says which
// of them the row speaks of.
// clang-format off
// First figure: d3; upper face, figure.
constexpr auto kFirstFigure = MakeTable<Forms>("first figure", 3)({
    {1, kBeggar},
    {2, kThief},
    {3, kUrchin},
});

// Second figure: d2; upper face, figure. Never an urchin.
constexpr auto kSecondFigure = MakeTable<Forms>("second figure", 2)({
    {1, kBeggar},
    {2, kThief},
});
// clang-format on

// Who a row speaks of: the first or the second figure rolled at the start.
enum class Subject { First, Second };

// How many a row speaks of: the group size, where the row counts it, and the row's own
// dice added to it. The group size is drawn at the start, before the figures and the
// table, so it cannot be one of the row's dice, which fall once the table is read.
struct Count {
  bool group;  // the group size drawn at the start is counted
  Dice more;   // added to it
};

constexpr Count kOne{false, {0, 0, 1, "one"}};  // no die: one person
constexpr Count kGroup{true, {0, 0, 0, "group"}};
constexpr Count kMuggers{true, {3, 4, 0, "muggers"}};
constexpr Count kMission{false, {1, 10, 0, "offering a mission"}};
constexpr Count kCeremony{false, {2, 10, 0, "at the ceremony"}};
constexpr Count kAlley{false, {1, 10, 0, "accomplices"}};
constexpr Count kGang{false, {2, 6, 0, "accomplices"}};
constexpr Count kHirers{false, {2, 6, 0, "hirers"}};

struct BeggarRow;

// How a row's sentence is put together from the figure, the count and the row; it is
// appended to `text`.
using Shape = void (*)(Desk&, std::string& text, const Forms& figure, int count,
                       const BeggarRow& row);

struct BeggarRow {
  Subject who;
  Count count;
  Shape shape;
  Forms text = {};
  FollowOn<Forms> then = {};  // a follow-on, told in the form of the count
};

// The figure by the group convention ("Thief", "3 Thieves"), the row's text and its
// follow-on in the same form.
void Told(Desk& desk, std::string& text, const Forms& figure, int count, const BeggarRow& row) {
  Append(text, GroupOf{count, figure}, row.text.For(count));
  if (row.then) text.append(desk.Roll(row.then).For(count));
}

void Noticed(Desk& desk, std::string& text, const Forms& figure, int count, const BeggarRow& row) {
  text.append("Characters accidentally notice ");
  Told(desk, text, figure, count, row);
}

// One person leads the character to the counted accomplices.
void Ambush(Desk&, std::string& text, const Forms& figure, int count, const BeggarRow& row) {
  Append(text, figure.one, row.text.one, GroupOf{count, kAccomplice});
}

// clang-format off
// Disguise: d20; upper face, whom the con man pretends to be.
constexpr auto kDisguise = TextTable("disguise", 20)({
    { 1, "Barbarian"},
    { 2, "Warrior"},
    { 3, "Town guardsman"},
    { 4, "Slaver"},
    { 5, "Magician"},
    { 6, "Government officer"},
    { 7, "Pilgrim"},
    { 8, "Soldier"},
    { 9, "Aristocrat"},
    {10, "Slave"},
    {11, "Worker"},
    {12, "Priest"},
    {13, "Adventurer"},
    {14, "Townsperson"},
    {15, "Prostitute"},
    {16, "Assassin"},
    {17, "Famous NPC from another city or out of legend"},
    {18, "Locally famous NPC"},
    {19, "Non human"},
    {20, "God"},
});
// clang-format on

// "Some" rather than an article, so that "Adventurer" and "Assassin" read as well as
// "Barbarian".
void Disguised(Desk& desk, std::string& text, const Forms& figure, int, const BeggarRow&) {
  Append(text, figure.one, " is in disguise as some ", desk.Roll(kDisguise),
         " and tries to con the character.");
}

// clang-format off
// The rows' texts: for one (after "Thief"), for more (after "3 Thieves").
constexpr Forms kBegsAndCurses{" begs for coins and curses the character if given nothing.",
                               " beg for coins and curse the character if given nothing."};
constexpr Forms kFeignsDrunk  {" pretends to be drunk, stumbles into the character and tries to "
                               "rob him.",
                               " pretend to be drunk, stumble into the character and try to rob "
                               "him."};
constexpr Forms kMug          {" try to mug the characters."};
constexpr Forms kGuildTrouble {" is in trouble with his guild and seeks the characters' help.",
                               " are in trouble with their guild and seek the characters' help."};
constexpr Forms kOffersMission{" offers the characters a special mission.",
                               " offer the characters a special mission."};
constexpr Forms kAtCeremony   {" at a guild ceremony.  If the characters are seen, the guild will "
                               "kill or capture them."};
constexpr Forms kBegs         {" begs the character for a coin.",
                               " beg the character for coins."};
constexpr Forms kJostles      {" jostles the character and tries to rob him.",
                               " jostle the character and try to rob him."};
constexpr Forms kLuresHim     {" lures the character into an alley, where he is set upon by his "};
constexpr Forms kNeedsHelp    {" is in trouble with his guild and seeks the character's help."};
constexpr Forms kCollides     {" collides with the character by accident."};
constexpr Forms kBegsOrElse   {" begs the character for a coin.  If the character gives nothing, ",
                               " beg the character for coins.  If the character gives nothing, "};
constexpr Forms kLuresThem    {" lures the characters into an alley, where they are set upon by "
                               "his "};
constexpr Forms kThievesGuild {" is in trouble with the thieves' guild and needs help.",
                               " are in trouble with the thieves' guild and need help."};
constexpr Forms kHiring       {" are hiring characters of every type for missions."};

constexpr Forms kRightly{" recognizes the character and knows exactly who he really is."};
constexpr Forms kWrongly{" mistakes the character for someone else he once knew."};

// Recognition: d20; upper face, whether the figure knows the character rightly.
constexpr auto kNightRecognition  = FormsTable("recognition", 20)({{14, kWrongly}, {20, kRightly}});
constexpr auto kLesserRecognition = FormsTable("recognition", 20)({{12, kRightly}, {20, kWrongly}});
constexpr auto kMainRecognition   = FormsTable("recognition", 20)({{12, kWrongly}, {20, kRightly}});

// If given nothing: d6; upper face, what the main street's beggars do then, for one, more.
constexpr auto kThreat = FormsTable("if given nothing", 6)({
    {2, {"he will try to trip the character.", "they will try to trip the character."}},
    {6, {"he will insult the character.",      "they will insult the character."}},
});

// Beggar tables: d20; upper face, who, how many, shape, text, follow-on.
constexpr auto kNight = MakeTable<BeggarRow>("beggar by night", 20)({
    { 1, {Subject::First,  kGroup,    Told,      kBegsAndCurses}},
    { 5, {Subject::Second, kGroup,    Told,      kFeignsDrunk}},
    { 7, {Subject::First,  kOne,      Disguised}},
    {14, {Subject::Second, kMuggers,  Told,      kMug}},
    {16, {Subject::Second, kGroup,    Told,      kGuildTrouble}},
    {18, {Subject::Second, kMission,  Told,      kOffersMission}},
    {19, {Subject::Second, kCeremony, Noticed,   kAtCeremony}},
    {20, {Subject::First,  kOne,      Told,      {},             kNightRecognition}},
});

constexpr auto kLesserStreet = MakeTable<BeggarRow>("beggar in a lesser street", 20)({
    { 5, {Subject::First,  kGroup,    Told,      kBegs}},
    { 9, {Subject::First,  kGroup,    Told,      kJostles}},
    {13, {Subject::First,  kGang,     Ambush,    kLuresHim}},
    {17, {Subject::Second, kOne,      Disguised}},
    {19, {Subject::Second, kOne,      Told,      kNeedsHelp}},
    {20, {Subject::Second, kOne,      Told,      {},             kLesserRecognition}},
});

constexpr auto kMainStreet = MakeTable<BeggarRow>("beggar in a main street", 20)({
    { 2, {Subject::First,  kOne,      Told,      kCollides}},
    { 5, {Subject::First,  kGroup,    Told,      kBegsOrElse,    kThreat}},
    { 9, {Subject::First,  kGroup,    Told,      kJostles}},
    {11, {Subject::Second, kAlley,    Ambush,    kLuresThem}},
    {15, {Subject::First,  kOne,      Disguised}},
    {17, {Subject::Second, kGroup,    Told,      kThievesGuild}},
    {19, {Subject::Second, kHirers,   Told,      kHiring}},
    {20, {Subject::Second, kOne,      Told,      {},             kMainRecognition}},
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
  const int count = (row.count.group ? groupSize : 0) + desk.Roll(row.count.more);
  const Forms& figure = row.who == Subject::First ? first : second;
  desk.EncounterText.clear();
  row.shape(desk, desk.EncounterText, figure, count, row);
  desk.Paragraph();
}

}  // namespace quendrel
