// Free warriors in small groups: the count, then a d20 on the row's own sentences. A
// group of one is told by its singular sentence, which either follows the count word,
// takes its place, or (for the lone warriors of rows 8 and 10) is the whole text.
#include "encounters/fighters/warriors.h"

namespace quendrel {
namespace {

// Which die counts the group: one of the three drawn at the start, a fresh d20 told in
// digits, or none at all.
enum class CountDie { None, D6, D4, D2, FreshD20 };

// How the singular sentence stands to the count text. A row without a count die is
// always one warrior, told by this sentence alone.
enum class Single {
  Append,   // after the count word: "One" + " drunk warrior."
  Replace,  // instead of it: "A warrior is being robbed."
};

struct GroupRow {
  CountDie countDie;
  FollowOn<std::string_view> words;  // the count text, read on a die drawn at the start
  Single single;
  FollowOn<Forms> sentences;  // d20: {singular, plural}

  // The count text that means one warrior: the first face's.
  std::string_view OneWord() const { return words.View().rows.front().value; }
};

// The count words and the row sentences stand after the group rows, declared here so
// that the rows may name them.
extern const Table<std::string_view, 4> kOneToFour;
extern const Table<std::string_view, 6> kOneToSix;
extern const Table<std::string_view, 2> kOneOrTwo;
extern const Table<std::string_view, 3> kOneToThree;
extern const Table<Forms, 3> kBump;
extern const Table<Forms, 3> kDrunk;
extern const Table<Forms, 3> kSpoiling;
extern const Table<Forms, 3> kLonely;
extern const Table<Forms, 2> kQuest;
extern const Table<Forms, 2> kRevenge;
extern const Table<Forms, 3> kMuscle;
extern const Table<Forms, 2> kSigning;
extern const Table<Forms, 2> kRobbed;
extern const Table<Forms, 3> kGuards;

// Group rows 1 to 16: upper row, count die, count words, singular form, sentences (their
// face kept in Roll1).
// clang-format off
constexpr auto kGroups = MakeTable<GroupRow>("warrior group", 16)({
    { 3, {CountDie::D4,       kOneToFour,  Single::Replace, {kBump,     &Desk::Roll1}}},
    { 6, {CountDie::D6,       kOneToSix,   Single::Append,  {kDrunk,    &Desk::Roll1}}},
    { 7, {CountDie::D6,       kOneToSix,   Single::Append,  {kSpoiling, &Desk::Roll1}}},
    { 8, {CountDie::None,     {},          Single::Replace, {kLonely,   &Desk::Roll1}}},
    { 9, {CountDie::D2,       kOneOrTwo,   Single::Append,  {kQuest,    &Desk::Roll1}}},
    {10, {CountDie::None,     {},          Single::Replace, {kRevenge,  &Desk::Roll1}}},
    {12, {CountDie::FreshD20, {},          Single::Replace, {kMuscle,   &Desk::Roll1}}},
    {14, {CountDie::D4,       kOneToFour,  Single::Replace, {kSigning,  &Desk::Roll1}}},
    {15, {CountDie::D4,       kOneToThree, Single::Replace, {kRobbed,   &Desk::Roll1}}},
    {16, {CountDie::D4,       kOneToFour,  Single::Replace, {kGuards,   &Desk::Roll1}}},
});
// clang-format on

// Count words: die face, text.
// clang-format off
constexpr Table<std::string_view, 4> kOneToFour = TextTable("warriors, one to four", 4)({
    {1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"},
});
constexpr Table<std::string_view, 6> kOneToSix = TextTable("warriors, one to six", 6)({
    {1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}, {5, "Five"}, {6, "Six"},
});
constexpr Table<std::string_view, 2> kOneOrTwo = TextTable("warriors, one or two", 2)({
    {1, "A"}, {2, "Two"},
});
constexpr Table<std::string_view, 3> kOneToThree = TextTable("warriors, one to four", 4)({
    {2, "One"}, {3, "Two"}, {4, "Three"},
});
// clang-format on

// The row sentences: d20; upper face, {singular, plural}. Plural sentences follow the
// count text and begin with a space; singular ones do as their row says.
// clang-format off
constexpr Table<Forms, 3> kBump = FormsTable("on foot or mounted", 20)({
    {15, {"A warrior accidentally bumps into a character.",
          " warriors.  One of them accidentally bumps into a character."}},
    {18, {"A warrior walking beside his horse accidentally bumps into a character.",
          " warriors walking beside their horses.  One of them accidentally bumps into a "
          "character."}},
    {20, {"A mounted warrior accidentally bumps into a character with his horse.",
          " mounted warriors.  One of them accidentally bumps into a character with his horse."}},
});

constexpr Table<Forms, 3> kDrunk = FormsTable("on foot or mounted", 20)({
    {18, {" drunk warrior.",
          " drunk warriors."}},
    {19, {" drunk warrior is walking beside his horse.",
          " drunk warriors are walking beside their horses."}},
    {20, {" mounted warrior is drunk.",
          " mounted warriors are drunk."}},
});

constexpr Table<Forms, 3> kSpoiling = FormsTable("on foot or mounted", 20)({
    {14, {" warrior is spoiling for a fight.",
          " warriors are spoiling for a fight."}},
    {16, {" warrior leading his horse is spoiling for a fight.",
          " warriors leading their horses are spoiling for a fight."}},
    {20, {" mounted warrior is spoiling for a fight.",
          " mounted warriors are spoiling for a fight."}},
});

constexpr Table<Forms, 3> kLonely = FormsTable("on foot or mounted", 20)({
    {14, {"A lonely warrior seeks a friend."}},
    {16, {"A lonely warrior walking beside his horse seeks a friend."}},
    {20, {"A lonely mounted warrior seeks a friend."}},
});

constexpr Table<Forms, 2> kQuest = FormsTable("on foot or mounted", 20)({
    {18, {" warrior on a quest.",
          " warriors on a quest."}},
    {20, {" mounted warrior on a quest.",
          " mounted warriors on a quest."}},
});

constexpr Table<Forms, 2> kRevenge = FormsTable("on foot or mounted", 20)({
    {10, {"A warrior is out for revenge."}},
    {20, {"A mounted warrior is out for revenge."}},
});

constexpr Table<Forms, 3> kMuscle = FormsTable("on foot or mounted", 20)({
    {10, {"A warrior is really hired muscle for a faction.",
          " warriors are really hired muscle for a faction."}},
    {15, {"A warrior walking beside his horse is really hired muscle for a faction.",
          " warriors walking beside their horses are really hired muscle for a faction."}},
    {20, {"A mounted warrior is really hired muscle for a faction.",
          " mounted warriors are really hired muscle for a faction."}},
});

constexpr Table<Forms, 2> kSigning = FormsTable("on foot or mounted", 20)({
    {15, {"A warrior is signing on hands for an expedition.",
          " warriors are signing on hands for an expedition."}},
    {20, {"A mounted warrior is signing on hands for an expedition.",
          " mounted warriors are signing on hands for an expedition."}},
});

constexpr Table<Forms, 2> kRobbed = FormsTable("on foot or mounted", 20)({
    {15, {"A warrior is being robbed.",
          " warriors are being robbed."}},
    {20, {"A mounted warrior is being robbed.",
          " mounted warriors are being robbed."}},
});

constexpr Table<Forms, 3> kGuards = FormsTable("on foot or mounted", 20)({
    { 5, {"A warrior is serving as a merchant's guard.",
          " warriors are serving as a merchant's guards."}},
    {10, {"A warrior leading his horse is serving as a merchant's guard.",
          " warriors leading their horses are serving as a merchant's guards."}},
    {20, {"A mounted warrior is serving as a merchant's guard.",
          " mounted warriors are serving as a merchant's guards."}},
});
// clang-format on

}  // namespace

void Warriors(Desk& desk, unsigned row, std::string& target) {
  // All three are drawn for every row; each row reads at most one of them.
  const int d6 = desk.d(6, "warriors, one to six");
  const int d4 = desk.d(4, "warriors, one to four");
  const int d2 = desk.d(2, "warriors, one or two");
  desk.Roll6 = d6;
  desk.Roll5 = d4;
  target.clear();
  if (row < 1 || row > 16) return;

  // The count: a word read on the row's die, or a fresh d20 told in digits.
  const GroupRow& group = desk.Pick(kGroups, static_cast<int>(row));
  std::string_view word;
  int many = 0;
  switch (group.countDie) {
    case CountDie::None: break;
    case CountDie::D6: word = desk.Pick(group.words.View(), d6); break;
    case CountDie::D4: word = desk.Pick(group.words.View(), d4); break;
    case CountDie::D2: word = desk.Pick(group.words.View(), d2); break;
    case CountDie::FreshD20: many = desk.d(20, "hired warriors"); break;
  }

  // Several: the count, then the plural sentence. One: as the row says.
  const Forms& sentence = desk.Roll(group.sentences);
  if (group.countDie == CountDie::FreshD20) {
    Append(target, Group{many, sentence.One(), "", sentence.Many()});
  } else if (group.countDie != CountDie::None && word != group.OneWord()) {
    Append(target, word, sentence.Many());
  } else {
    // A row without a count die has no word either.
    Append(target, group.single == Single::Append ? word : "", sentence.One());
  }
}

}  // namespace quendrel
