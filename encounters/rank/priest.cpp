// Priests in the street, one or a group: preaching, hiring, at their rites, escorting
// something precious, fighting among themselves, or not priests at all.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// A situation told for one priest or a group of them: the group die, the words before
// the count of several, and what is told of them, for one and after the count of
// several, with the table or rule that completes it. A situation without a group die
// speaks of no count: its table or rule tells it whole.
struct Situation {
  int groupDie;
  std::string_view opener;
  Clause told;
};

// The situation's follow-ons stand after it, in the order of its rows, declared here so
// that its rows may name them.
extern const Table<Clause, 5> kSermon;
void Escorted(Desk& desk, std::string& text);
void Fight(Desk& desk, std::string& text);
void Disguise(Desk& desk, std::string& text);
extern const Table<Clause, 2> kRecognition;

// clang-format off
// Situation: d20; upper face, group die, before the count of several, one priest and
// several after the count, follow-on table, what comes last.
constexpr auto kSituations = MakeTable<Situation>("priest's situation", 20)({
    { 4, { 4, "",                    {"A priest bumps into a character by accident.",
                                      " priests bump into a character by accident."}}},
    { 6, { 4, "Characters see ",     {{"Characters see a priest preaching on ",
                                       " priests preaching about "}, kSermon}}},
    {11, {10, "",                    {"A priest wants to engage the characters for an expedition.",
                                      " priests want to engage the character for an "
                                      "expedition."}}},
    {14, {20, "Characters witness ", {"Characters witness a priest performing a religious rite.",
                                      " priests performing a religious rite."}}},
    {17, {20, "Characters see ",     {{"Characters see a priest escorting ",
                                       " priests escorting "}, {}, Escorted}}},
    {18, { 0, "",                    {"", {}, Fight}}},
    {19, { 0, "",                    {"", {}, Disguise}}},
    {20, { 0, "",                    {"", kRecognition}}},
});
// clang-format on

// What a sermon is about: d20.
constexpr Table<Clause, 5> kSermon = MakeTable<Clause>("sermon", 20)({
    {4,  "damnation."                                 },
    {10, "salvation."                                 },
    {18, "conversion to a new faith."                 },
    {19, "a secret message that sounds like nonsense."},
    {20, "total nonsense."                            },
});

// What the priests escort: d20; one row is a sum of coins of its own die.
constexpr Number kCoins({1, 20, 0, "thousands of coins"}, ",000 coins.");

// clang-format off
constexpr auto kCargo = MakeTable<Clause>("cargo", 20)({
    { 8, "a holy relic."},
    {14, {"$", {}, Tell<kCoins>}},
    {16, "a magic item."},
    {20, "an important or high priest."},
});
// clang-format on

void Escorted(Desk& desk, std::string& text) { Tell(desk, text, desk.Roll(kCargo)); }

// A lone priest fights one or a few others; a group fights one or up to twelve.
void Fight(Desk& desk, std::string& text) {
  const int fighters = desk.d(20, "priests fighting");
  if (fighters == 1) {
    const int others = desk.d(4, "priests they fight");
    Append(text, Group{others, "A priest is fighting another priest.", "A priest is fighting with ",
                       " other priests."});
  } else {
    const int others = desk.d(12, "priests they fight");
    Append(text, "Characters come across ", fighters,
           Group{others, " priests fighting another priest.", " priests fighting with ",
                 " other priests."});
  }
}

// Who is disguised as a priest: d20; the sentence for one, and the clause after the
// count of several, which is this die's own face: so a lone nobleman can be counted
// too, and takes the singular.
struct Disguised {
  std::string_view alone;
  Forms counted;
};

// clang-format off
constexpr auto kDisguised = MakeTable<Disguised>("disguised", 20)({
    { 5, {"A nobleman is disguised as a priest.",
          {"nobleman is disguised as a priest.", "noblemen are disguised as priests."}}},
    {12, {"A thief is disguised as a priest.",
          {"thief is disguised as a priest.",    "thieves are disguised as priests."}}},
    {20, {"An assassin is disguised as a priest.",
          {"assassin is disguised as a priest.", "assassins are disguised as priests."}}},
});
// clang-format on

void Disguise(Desk& desk, std::string& text) {
  const int group = desk.d(4, "priests");
  const Rolled<Disguised> disguised = desk.RollFace(kDisguised);
  if (group == 1) {
    Append(text, disguised.value.alone);
  } else {
    Append(text, Counted{disguised.face, disguised.value.counted});
  }
}

constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {8,  "A priest mistakenly believes he recognizes one of the characters."},
    {20, "A priest recognizes one of the characters."                       },
});

}  // namespace

void Priest(Desk& desk) {
  desk.Heading(" Preist");
  desk.Line("");

  const Situation& situation = desk.Roll(kSituations);
  // Several are counted before what is told of them.
  const int priests = situation.groupDie == 0 ? 1 : desk.d(situation.groupDie, "priests");
  desk.EncounterText.clear();
  if (priests != 1) Append(desk.EncounterText, situation.opener, priests);
  Tell(desk, desk.EncounterText, situation.told, priests);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
