// Country folk come to town. They may turn out to be drunk, and then the drunk scene
// tells the rest.
#include "encounters/townsfolk/counted_activity.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// clang-format off
// Peasant's reason: d20; upper face, for one, for more; completes "...the characters' help".
constexpr auto kReason = FormsTable("peasant's reason", 20)({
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
constexpr auto kRecognition = FormsTable("recognition", 20)({
    {10, {"mistakes the character for someone he knows.",
          "mistake the character for someone they know."}},
    {20, {"correctly recognizes the character.",
          "correctly recognize the character."}},
});

// Peasant activity: d20; upper face, follow-on table, scene, one peasant, more (after the
// number), the opening before the number.
constexpr auto kActivity = MakeTable<CountedActivity>("peasant activity", 20)({
    { 4, {{},           nullptr, {"A peasant bumps into the character by accident.",
                                  " peasants bump into the character by accident."}}},
    {10, {kReason,      nullptr, {"A peasant needs the characters' help",
                                  " peasants need the characters' help"}}},
    {14, {{},           Drunk,   {"A peasant is drunk, or drugged.  ",
                                  " peasants are drunk, or drugged.  "}}},
    {16, {{},           nullptr, {"The characters watch a peasant chase a conman who took his "
                                  "life savings.",
                                  " peasants chasing a conman who took their savings."},
                                 "Characters see "}},
    {18, {{},           nullptr, {"A peasant asks the characters for news of his relatives.",
                                  " peasants ask the characters for news of their relatives."}}},
    {20, {kRecognition, nullptr, {"A peasant ",
                                  " peasants "}}},
});
// clang-format on

}  // namespace

void peasant(Desk& desk, std::string& target) {
  const int count = desk.d(20, "peasants");
  const CountedActivity& activity = desk.Roll(kActivity);
  target.clear();
  Append(target, Group{count, activity.text.one, activity.opening, activity.text.many});
  TellWhatFollows(desk, target, activity, count);
}

}  // namespace quendrel
