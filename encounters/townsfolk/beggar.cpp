// The street's poor and its petty criminals: beggars, thieves and urchins, alone or in
// small gangs, from one of three tables chosen by the light and the street.
#include <string>

#include "encounters/kinds.h"

namespace quendrel {
namespace {

// A figure word in the two forms a sentence needs: the word for one, and the plural
// stem that the group fragments complete with their leading "s".
struct Figure {
  std::string_view one;
  std::string_view stem;
};

constexpr Figure kBeggar{"Beggar", "Beggar"};
constexpr Figure kThief{"Thief", "Thieve"};
constexpr Figure kUrchin{"Street urchin", "Street urchin"};

constexpr auto kFirstFigure =
    MakeTable<Figure>("first figure", 3, {{1, kBeggar}, {2, kThief}, {3, kUrchin}});
// The second figure is never an urchin.
constexpr auto kSecondFigure = MakeTable<Figure>("second figure", 2, {{1, kBeggar}, {2, kThief}});

// Who a row speaks of: the first or the second figure rolled at the start.
enum class Subject { First, Second };

// How many a row speaks of, and which dice beyond the group size that takes.
enum class Count { None, GroupSize, GroupSizePlus3d4, D10, TwoD10, TwoD6 };

// The shape of a row's sentence.
enum class Form {
  OneOrGroup,     // one-person wording for a count of 1, group wording above
  One,            // always the one-person wording
  Group,          // always the group wording
  Disguise,       // "<figure> in disguise as some <disguise word>, conning the character"
  Recognition,    // a d20 decides whether the character is rightly recognised
  Noticed,        // the guild ceremony the characters stumble upon
  Ambush,         // one person leads into an ambush by the counted accomplices
  BegThenThreat,  // begging, then a d6 for what follows if nothing is given
};

using Recognition = Table<std::string_view, 2>;

struct BeggarRow {
  Subject subject;
  Count count;
  Form form;
  Forms text;                                // the row's one-person and group fragments
  const Recognition* recognition = nullptr;  // for recognition rows: the d20's reading
};

constexpr std::string_view kRecognizedRightly =
    " recognizes the character and knows exactly who he really is.";
constexpr std::string_view kRecognizedWrongly =
    " mistakes the character for someone else he once knew.";

constexpr Recognition kNightRecognition =
    TextTable("recognition", 20, {{14, kRecognizedWrongly}, {20, kRecognizedRightly}});
constexpr Recognition kLesserRecognition =
    TextTable("recognition", 20, {{12, kRecognizedRightly}, {20, kRecognizedWrongly}});
constexpr Recognition kMainRecognition =
    TextTable("recognition", 20, {{12, kRecognizedWrongly}, {20, kRecognizedRightly}});

constexpr Forms kJostles{" jostles the character and tries to rob him.",
                         "s jostle the character and try to rob him."};

constexpr auto kNight = MakeTable<BeggarRow>(
    "beggar by night", 20,
    {{1,
      {Subject::First,
       Count::GroupSize,
       Form::OneOrGroup,
       {" begs for coins and curses the character if given nothing.",
        "s beg for coins and curse the character if given nothing."}}},
     {5,
      {Subject::Second,
       Count::GroupSize,
       Form::OneOrGroup,
       {" pretends to be drunk, stumbles into the character and tries to rob him.",
        "s pretend to be drunk, stumble into the character and try to rob him."}}},
     {7, {Subject::First, Count::None, Form::Disguise, {}}},
     {14,
      {Subject::Second,
       Count::GroupSizePlus3d4,
       Form::Group,
       {{}, "s try to mug the characters."}}},
     {16,
      {Subject::Second,
       Count::GroupSize,
       Form::OneOrGroup,
       {" is in trouble with his guild and seeks the characters' help.",
        "s are in trouble with their guild and seek the characters' help."}}},
     {18,
      {Subject::Second,
       Count::D10,
       Form::OneOrGroup,
       {" offers the characters a special mission.", "s offer the characters a special mission."}}},
     {19,
      {Subject::Second,
       Count::TwoD10,
       Form::Noticed,
       {{},
        "s at a guild ceremony.  If the characters are seen, the guild will "
        "kill or capture them."}}},
     {20, {Subject::First, Count::None, Form::Recognition, {}, &kNightRecognition}}});

constexpr auto kLesserStreet = MakeTable<BeggarRow>(
    "beggar in a lesser street", 20,
    {{5,
      {Subject::First,
       Count::GroupSize,
       Form::OneOrGroup,
       {" begs the character for a coin.", "s beg the character for coins."}}},
     {9, {Subject::First, Count::GroupSize, Form::OneOrGroup, kJostles}},
     {13,
      {Subject::First,
       Count::TwoD6,
       Form::Ambush,
       {" lures the character into an alley, where he is set upon by his ", {}}}},
     {17, {Subject::Second, Count::None, Form::Disguise, {}}},
     {19,
      {Subject::Second,
       Count::None,
       Form::One,
       {" is in trouble with his guild and seeks the character's help.", {}}}},
     {20, {Subject::Second, Count::None, Form::Recognition, {}, &kLesserRecognition}}});

constexpr auto kMainStreet = MakeTable<BeggarRow>(
    "beggar in a main street", 20,
    {{2,
      {Subject::First, Count::None, Form::One, {" collides with the character by accident.", {}}}},
     {5,
      {Subject::First,
       Count::GroupSize,
       Form::BegThenThreat,
       {" begs the character for a coin.  If the character gives nothing, ",
        "s beg the character for coins.  If the character gives nothing, "}}},
     {9, {Subject::First, Count::GroupSize, Form::OneOrGroup, kJostles}},
     {11,
      {Subject::Second,
       Count::D10,
       Form::Ambush,
       {" lures the characters into an alley, where they are set upon by his ", {}}}},
     {15, {Subject::First, Count::None, Form::Disguise, {}}},
     {17,
      {Subject::Second,
       Count::GroupSize,
       Form::OneOrGroup,
       {" is in trouble with the thieves' guild and needs help.",
        "s are in trouble with the thieves' guild and need help."}}},
     {19,
      {Subject::Second,
       Count::TwoD6,
       Form::Group,
       {{}, "s are hiring characters of every type for missions."}}},
     {20, {Subject::Second, Count::None, Form::Recognition, {}, &kMainRecognition}}});

// What the beggars of a main street do when the character gives them nothing.
constexpr auto kThreat =
    FormsTable("if given nothing", 6,
               {{2, {"he will try to trip the character.", "they will try to trip the character."}},
                {6, {"he will insult the character.", "they will insult the character."}}});

// Whom the con man pretends to be.
constexpr auto kDisguise = TextTable("disguise", 20,
                                     {{1, "Barbarian"},
                                      {2, "Warrior"},
                                      {3, "Town guardsman"},
                                      {4, "Slaver"},
                                      {5, "Magician"},
                                      {6, "Government officer"},
                                      {7, "Pilgrim"},
                                      {8, "Soldier"},
                                      {9, "Aristocrat"},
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
                                      {20, "God"}});

// "Some" rather than an article, so that "Adventurer" and "Assassin" read as well as
// "Barbarian".
constexpr std::string_view kInDisguise = " is in disguise as some ";
constexpr std::string_view kCons = " and tries to con the character.";

}  // namespace

void Beggar(Desk& desk) {
  desk.Heading(" Beggar/Theif/Urchin");
  desk.Line("");

  const int groupSize = desk.d(4, "group size");
  Figure FirstFigure = desk.Roll(kFirstFigure);
  Figure SecondFigure = desk.Roll(kSecondFigure);

  // Night rules whatever the street; by day and evening the street decides. Read now,
  // not taken from the location table, since the Town's tables ignore the street.
  const BeggarRow& row = desk.selections.Light == 2    ? desk.Roll(kNight)
                         : desk.selections.Street == 1 ? desk.Roll(kLesserStreet)
                                                       : desk.Roll(kMainStreet);
  Figure& subject = row.subject == Subject::First ? FirstFigure : SecondFigure;
  Figure& other = row.subject == Subject::First ? SecondFigure : FirstFigure;

  int count = 1;
  switch (row.count) {
    case Count::None: break;
    case Count::GroupSize: count = groupSize; break;
    case Count::GroupSizePlus3d4:
      count = groupSize;
      for (int die = 0; die < 3; ++die) count += desk.d(4, "muggers");
      break;
    case Count::D10:
      count = desk.d(10, row.form == Form::Ambush ? "accomplices" : "offering a mission");
      break;
    case Count::TwoD10:
      count = desk.d(10, "at the ceremony") + desk.d(10, "at the ceremony");
      break;
    case Count::TwoD6:
      count = desk.d(6, row.form == Form::Ambush ? "accomplices" : "hirers") +
              desk.d(6, row.form == Form::Ambush ? "accomplices" : "hirers");
      break;
  }

  const auto groupOf = [&](std::string_view fragment) {
    return std::to_string(count).append(" ").append(subject.stem).append(fragment);
  };
  const auto oneWith = [&](std::string_view fragment) {
    return std::string(subject.one).append(fragment);
  };

  switch (row.form) {
    case Form::OneOrGroup:
      desk.EncounterText = count == 1 ? oneWith(row.text.one) : groupOf(row.text.many);
      break;
    case Form::One: desk.EncounterText = oneWith(row.text.one); break;
    case Form::Group: desk.EncounterText = groupOf(row.text.many); break;
    case Form::Disguise: {
      // The disguise takes the place of the figure the row does not speak of.
      const std::string_view word = desk.Roll(kDisguise);
      other = Figure{word, word};
      desk.EncounterText = oneWith(kInDisguise);
      desk.EncounterText.append(other.one).append(kCons);
      break;
    }
    case Form::Recognition: desk.EncounterText = oneWith(desk.Roll(*row.recognition)); break;
    case Form::Noticed:
      desk.EncounterText = "Characters accidentally notice ";
      desk.EncounterText.append(groupOf(row.text.many));
      break;
    case Form::Ambush:
      // A lone accomplice goes without a number.
      desk.EncounterText = oneWith(row.text.one);
      desk.EncounterText.append(count == 1 ? std::string("accomplice.")
                                           : std::to_string(count).append(" accomplices."));
      break;
    case Form::BegThenThreat:
      desk.EncounterText = count == 1 ? oneWith(row.text.one) : groupOf(row.text.many);
      desk.EncounterText.append(desk.Roll(kThreat).For(count));
      break;
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
