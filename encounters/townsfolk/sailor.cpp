// Sailors ashore, or militia men when the characters are in the town setting rather
// than one of its quarters. They may turn out to be drunk, and then the drunk scene
// tells the rest.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

constexpr Forms kSailor{"sailor ", "sailors "};
constexpr Forms kMilitiaMan{"militia man ", "militia men "};

extern const Table<Clause, 2> kRecognition;

// clang-format off
// Sailor activity: d20; upper face, for one, for more, follow-on table, and what comes
// last. Told after the number and the kind, the same whether sailors or militia men.
constexpr auto kActivity = MakeTable<Clause>("sailor activity", 20)({
    { 3, {"bumps into the character by accident.",
          "bump into the character by accident."}},
    { 6, {"insults the character.",
          "insult the character."}},
    { 9, {{"is drunk.  ",
           "are drunk.  "}, {}, TellApart<Drunk>}},
    {11, {"is letting off steam after a long voyage.  He is insulting as well as drunk.",
          "are letting off steam after a long voyage.  They are insulting as well as drunk."}},
    {14, {"is spreading tales of treasure.  The treasure is real, but the tales are mostly "
          "invented hearsay.",
          "are spreading tales of treasure.  The treasure is real, but the tales are mostly "
          "invented hearsay."}},
    {17, {"tries to hire the characters for a sea voyage.",
          "try to hire the characters for a sea voyage."}},
    {19, {"is plotting to have the characters shanghaied.",
          "are plotting to have the characters shanghaied."}},
    {20, {"", kRecognition}},
});

// Recognition: d20; upper face, for one, for more.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {12, {"mistakes the character for someone he knows.",
          "mistake the characters for people they know."}},
    {20, {"correctly recognizes the character.",
          "correctly recognize the characters."}},
});
// clang-format on

}  // namespace

void sailor(Desk& desk, std::string& target) {
  const int count = desk.d(6, "sailors");
  const Clause& activity = desk.Roll(kActivity);
  // Read now, not at the click: the town setting meets militia men, a quarter sailors.
  // The number is in digits, even for a single one.
  const Forms& kind = desk.selections.Setting == 0 ? kMilitiaMan : kSailor;
  target.clear();
  Append(target, Counted{count, kind});
  Tell(desk, target, activity, count);
}

}  // namespace quendrel
