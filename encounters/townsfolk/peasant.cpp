// Country folk come to town, and sailors ashore (militia men when the characters are
// in the town setting rather than one of its quarters). Both may turn out to be drunk,
// and then the drunk scene tells the rest.
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

enum class Then { nothing, reason, drunk, recognition };

// --- peasant -------------------------------------------------------------------

// One peasant is told in a sentence of its own; a group is the opening, the number in
// digits and the fragment after it.
struct PeasantActivity {
  std::string_view one;
  std::string_view groupOpening;
  std::string_view group;
  Then then;
};

constexpr auto kPeasantActivity = MakeTable<PeasantActivity>(
    "peasant activity", 20,
    {{4,
      {"A peasant bumps into the character by accident.", "",
       " peasants bump into the character by accident.", Then::nothing}},
     {10,
      {"A peasant needs the characters' help", "", " peasants need the characters' help",
       Then::reason}},
     {14,
      {"A peasant is drunk, or drugged.  ", "", " peasants are drunk, or drugged.  ", Then::drunk}},
     {16,
      {"The characters watch a peasant chase a conman who took his life savings.",
       "Characters see ", " peasants chasing a conman who took their savings.", Then::nothing}},
     {18,
      {"A peasant asks the characters for news of his relatives.", "",
       " peasants ask the characters for news of their relatives.", Then::nothing}},
     {20, {"A peasant ", "", " peasants ", Then::recognition}}});

// Completes "...needs the characters' help".
constexpr auto kPeasantReason = FormsTable(
    "peasant's reason", 20,
    {{3, {" against monsters raiding his home.", " against monsters raiding their homes."}},
     {6, {" against bandits raiding his home.", " against bandits raiding their homes."}},
     {9,
      {" to overthrow an evil noble who seized his land.",
       " to overthrow an evil noble who seized their lands."}},
     {15, {", because he is lost.", ", because they are lost."}},
     {18,
      {", because a thief has taken all his goods.",
       ", because thieves have taken all their goods."}},
     {19, {", because he is looking for work.", ", because they are looking for work."}},
     {20,
      {", and his story holds information of interest to the characters.",
       ", and their story holds information of interest to the characters."}}});

constexpr auto kPeasantRecognition = FormsTable(
    "recognition", 20,
    {{10,
      {"mistakes the character for someone he knows.",
       "mistake the character for someone they know."}},
     {20, {"correctly recognizes the character.", "correctly recognize the character."}}});

// --- sailor --------------------------------------------------------------------

struct SailorActivity {
  Forms text;
  Then then;
};

// Appended to the number and the kind; the same whether sailors or militia men.
constexpr auto kSailorActivity = MakeTable<SailorActivity>(
    "sailor activity", 20,
    {{3,
      {{"bumps into the character by accident.", "bump into the character by accident."},
       Then::nothing}},
     {6, {{"insults the character.", "insult the character."}, Then::nothing}},
     {9, {{"is drunk.  ", "are drunk.  "}, Then::drunk}},
     {11,
      {{"is letting off steam after a long voyage.  He is insulting as well as drunk.",
        "are letting off steam after a long voyage.  They are insulting as well as drunk."},
       Then::nothing}},
     {14,
      {{"is spreading tales of treasure.  The treasure is real, but the tales are mostly "
        "invented hearsay.",
        "are spreading tales of treasure.  The treasure is real, but the tales are mostly "
        "invented hearsay."},
       Then::nothing}},
     {17,
      {{"tries to hire the characters for a sea voyage.",
        "try to hire the characters for a sea voyage."},
       Then::nothing}},
     {19,
      {{"is plotting to have the characters shanghaied.",
        "are plotting to have the characters shanghaied."},
       Then::nothing}},
     {20, {{"", ""}, Then::recognition}}});

constexpr auto kSailorRecognition = FormsTable(
    "recognition", 20,
    {{12,
      {"mistakes the character for someone he knows.",
       "mistake the characters for people they know."}},
     {20, {"correctly recognizes the character.", "correctly recognize the characters."}}});

// The drunk scene goes into a string of our own: the target already holds our
// sentence, and the scene empties whatever it is given.
void AppendDrunk(Desk& desk, std::string& scratch, std::string& target) {
  Drunk(desk, scratch);
  target += scratch;
}

}  // namespace

void peasant(Desk& desk, std::string& target) {
  target.clear();
  const int count = desk.d(20, "peasants");
  const PeasantActivity& activity = desk.Roll(kPeasantActivity);
  std::string scratch = std::to_string(count);
  if (count == 1) {
    target = activity.one;
  } else {
    target = std::string(activity.groupOpening).append(scratch).append(activity.group);
  }
  switch (activity.then) {
    case Then::nothing: break;
    case Then::reason: target += desk.Roll(kPeasantReason).For(count); break;
    case Then::drunk: AppendDrunk(desk, scratch, target); break;
    case Then::recognition: target += desk.Roll(kPeasantRecognition).For(count); break;
  }
}

void sailor(Desk& desk, std::string& target) {
  target.clear();
  const int count = desk.d(6, "sailors");
  // Read now, not at the click: the town setting meets militia men, a quarter sailors.
  const bool town = desk.selections.Setting == 0;
  const Forms kind =
      town ? Forms{" militia man ", " militia men "} : Forms{" sailor ", " sailors "};
  std::string scratch = std::to_string(count);  // digits, also for a single one
  target = scratch;
  target += kind.For(count);
  const SailorActivity& activity = desk.Roll(kSailorActivity);
  target += activity.text.For(count);
  switch (activity.then) {
    case Then::nothing:
    case Then::reason: break;
    case Then::drunk: AppendDrunk(desk, scratch, target); break;
    case Then::recognition: target += desk.Roll(kSailorRecognition).For(count); break;
  }
}

}  // namespace quendrel
