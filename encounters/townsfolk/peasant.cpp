// Country folk come to town. They may turn out to be drunk, and then the drunk scene
// tells the rest.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// An activity: one peasant is told by its text for one; several by the count, then its
// text for more, and where the row says so by words of its own before the count.
struct Activity {
  std::string_view opening;
  Clause told;

  constexpr Activity() = default;
  constexpr Activity(Clause told_) : told(told_) {}  // NOLINT: most rows are their clause
  constexpr Activity(std::string_view opening_, Clause told_) : opening(opening_), told(told_) {}
};

extern const Table<Clause, 7> kReason;
extern const Table<Clause, 2> kRecognition;

// clang-format off
// Peasant activity: d20; upper face, (the opening before the count,) one peasant, more
// (after the count), follow-on table, and what comes last.
constexpr auto kActivity = MakeTable<Activity>("peasant activity", 20)({
    { 4, {{"A peasant bumps into the character by accident.",
           " peasants bump into the character by accident."}}},
    {10, {{{"A peasant needs the characters' help",
            " peasants need the characters' help"}, kReason}}},
    {14, {{{"A peasant is drunk, or drugged.  ",
            " peasants are drunk, or drugged.  "}, {}, TellApart<Drunk>}}},
    {16, {"Characters see ",
          {"The characters watch a peasant chase a conman who took his life savings.",
           " peasants chasing a conman who took their savings."}}},
    {18, {{"A peasant asks the characters for news of his relatives.",
           " peasants ask the characters for news of their relatives."}}},
    {20, {{{"A peasant ", " peasants "}, kRecognition}}},
});

// Peasant's reason: d20; upper face, for one, for more; completes "...the characters' help".
constexpr Table<Clause, 7> kReason = MakeTable<Clause>("peasant's reason", 20)({
    { 3, {" against monsters raiding his home.",
          " against monsters raiding their homes."}},
    { 6, {" against bandits raiding his home.",
          " against bandits raiding their homes."}},
    { 9, {" to overthrow an evil noble who seized his land.",
          " to overthrow an evil noble who seized their lands."}},
    {15, {", because he is lost.",
          ", because they are lost."}},
    {18, {", because a thief has taken all his goods.",
          ", because thieves have taken all their goods."}},
    {19, {", because he is looking for work.",
          ", because they are looking for work."}},
    {20, {", and his story holds information of interest to the characters.",
          ", and their story holds information of interest to the characters."}},
});

// Recognition: d20; upper face, for one, for more.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {10, {"mistakes the character for someone he knows.",
          "mistake the character for someone they know."}},
    {20, {"correctly recognizes the character.",
          "correctly recognize the character."}},
});
// clang-format on

}  // namespace

void peasant(Desk& desk, std::string& target) {
  const int count = desk.d(20, "peasants");
  const Activity& activity = desk.Roll(kActivity);
  target.clear();
  if (count != 1) Append(target, activity.opening, count);
  Tell(desk, target, activity.told, count);
}

}  // namespace quendrel
