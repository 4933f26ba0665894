// Sailors ashore, or militia men when the characters are in the town setting rather
// than one of its quarters. They may turn out to be drunk, and then the drunk scene
// tells the rest.
#include "encounters/townsfolk/counted_activity.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

constexpr Forms kSailor{"sailor ", "sailors "};
constexpr Forms kMilitiaMan{"militia man ", "militia men "};

// clang-format off
// Recognition: d20; upper face, for one, for more.
constexpr auto kRecognition = FormsTable("recognition", 20)({
    {12, {"mistakes the character for someone he knows.",
          "mistake the characters for people they know."}},
    {20, {"correctly recognizes the character.",
          "correctly recognize the characters."}},
});

// Sailor activity: d20; upper face, follow-on table, scene, for one, for more. Told after
// the number and the kind, the same whether sailors or militia men.
constexpr auto kActivity = MakeTable<CountedActivity>("sailor activity", 20)({
    { 3, {{},           nullptr, {"bumps into the character by accident.",
                                  "bump into the character by accident."}}},
    { 6, {{},           nullptr, {"insults the character.",
                                  "insult the character."}}},
    { 9, {{},           Drunk,   {"is drunk.  ",
                                  "are drunk.  "}}},
    {11, {{},           nullptr, {"is letting off steam after a long voyage.  He is insulting as "
                                  "well as drunk.",
                                  "are letting off steam after a long voyage.  They are insulting "
                                  "as well as drunk."}}},
    {14, {{},           nullptr, {"is spreading tales of treasure.  The treasure is real, but the "
                                  "tales are mostly invented hearsay.",
                                  "are spreading tales of treasure.  The treasure is real, but the "
                                  "tales are mostly invented hearsay."}}},
    {17, {{},           nullptr, {"tries to hire the characters for a sea voyage.",
                                  "try to hire the characters for a sea voyage."}}},
    {19, {{},           nullptr, {"is plotting to have the characters shanghaied.",
                                  "are plotting to have the characters shanghaied."}}},
    {20, {kRecognition, nullptr, {""}}},
});
// clang-format on

}  // namespace

void sailor(Desk& desk, std::string& target) {
  const int count = desk.d(6, "sailors");
  const CountedActivity& activity = desk.Roll(kActivity);
  // Read now, not at the click: the town setting meets militia men, a quarter sailors.
  // The number is in digits, even for a single one.
  const Forms& kind = desk.selections.Setting == 0 ? kMilitiaMan : kSailor;
  target.clear();
  Append(target, Counted{count, kind}, activity.text.For(count));
  TellWhatFollows(desk, target, activity, count);
}

}  // namespace quendrel
