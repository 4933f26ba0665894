// A person of rank: where he comes from, his title, a column of his retinue counted by
// rank, and what he is doing. The origin, rank and situation d100s (and the escaped
// captive's trap check) are each kept in EncounterRoll once the heading is written.
#include <array>
#include <string>

#include "encounters/generators.h"

namespace quendrel {
namespace {

struct Origin {
  std::string_view fragment;
  bool local;
};

// Origin: d100; upper face, fragment, whether the aristocrat is local.
// clang-format off
constexpr auto kOrigins = MakeTable<Origin>("aristocrat's origin", 100, {
    { 75, {"Local ",       true }},
    { 90, {"Non human ",   false}},
    { 97, {"Foreign ",     false}},
    {100, {"Indepedent ",  false}},
});
// clang-format on

// One retinue count: `count` dice of `sides`, the sum taken `times` over, plus `bonus`,
// plus `perT` times the sum of the five counts before the retainers (only the
// retainers use that). A fixed count is just a bonus.
struct Amount {
  int count = 0;
  int sides = 0;
  int times = 1;
  int bonus = 0;
  int perT = 0;
};

constexpr Amount kNone{};
constexpr Amount Fixed(int n) { return {0, 0, 1, n, 0}; }
constexpr Amount D(int sides) { return {1, sides, 1, 0, 0}; }                        // dN
constexpr Amount DLess(int sides) { return {1, sides, 1, -1, 0}; }                   // dN - 1
constexpr Amount Sum(int count, int sides) { return {count, sides, 1, 0, 0}; }       // 2d4
constexpr Amount SumLess(int count, int sides) { return {count, sides, 1, -1, 0}; }  // 2d6 - 1
constexpr Amount Tens(int count, int sides) { return {count, sides, 10, 0, 0}; }     // 10 x d3
constexpr Amount PerT(int perT, int plus) { return {0, 0, 1, plus, perT}; }          // 2T + 2

// The six lines of the retinue column, in the order the dice are drawn and the lines
// printed. Each label is 19 characters wide, right-aligned.
constexpr std::array<std::string_view, 6> kLabels = {
    "   personal guard: ", "           squire: ", "           knight: ",
    "      men at arms: ", " mercinary knight: ", "         retainer: ",
};
constexpr std::array<std::string_view, 6> kCounted = {
    "personal guard", "squires", "knights", "men at arms", "mercenary knights", "retainers",
};
constexpr std::size_t kRetainer = 5;

using Retinue = std::array<Amount, 6>;

struct Rank {
  std::string_view word;
  Retinue local;
  Retinue foreign;  // every origin but the local one
};

// Rank: d100; upper face, word, then the retinue when local and when not. Retinue
// columns: personal guard, squire, knight, men at arms, mercenary knight, retainer.
// clang-format off
constexpr auto kRanks = MakeTable<Rank>("aristocrat's rank", 100, {
    { 25, {"merchant",
           {kNone,       DLess(2),  kNone,       kNone,       kNone,     kNone},
           {kNone,       Fixed(1),  kNone,       kNone,       kNone,     DLess(6)}}},
    { 50, {"gentleman",
           {kNone,       kNone,     kNone,       kNone,       kNone,     kNone},
           {Fixed(1),    kNone,     kNone,       kNone,       kNone,     DLess(6)}}},
    { 75, {"knight ",
           {kNone,       DLess(2),  kNone,       kNone,       kNone,     kNone},
           {kNone,       Fixed(1),  DLess(4),    DLess(4),    kNone,     DLess(6)}}},
    { 86, {"baron ",
           {Fixed(1),    DLess(2),  D(3),        DLess(4),    kNone,     D(10)},
           {D(4),        Fixed(1),  D(4),        D(4),        kNone,     PerT(2, 2)}}},
    { 92, {"count ",
           {D(4),        Fixed(1),  D(6),        kNone,       kNone,     D(10)},
           {D(6),        Fixed(1),  Sum(2, 4),   D(8),        Fixed(2),  PerT(1, 4)}}},
    { 97, {"marquis ",
           {D(6),        Fixed(1),  Sum(2, 4),   D(4),        kNone,     SumLess(2, 6)},
           {D(8),        Fixed(1),  Sum(2, 8),   Sum(2, 6),   Fixed(2),  PerT(2, 0)}}},
    { 99, {"duke ",
           {Sum(2, 6),   Fixed(3),  Tens(1, 3),  kNone,       Fixed(3),  PerT(2, 0)},
           {Sum(3, 4),   Fixed(4),  Tens(1, 6),  kNone,       Fixed(5),  PerT(3, 0)}}},
    {100, {"prince ",
           {Sum(4, 4),   Fixed(7),  Tens(2, 6),  kNone,       Fixed(6),  PerT(4, 0)},
           {Sum(4, 4),   Fixed(7),  Tens(2, 6),  D(20),       Fixed(6),  PerT(4, 0)}}},
});
// clang-format on

// Draws the retinue's dice line by line; the retainers come last, so a count that
// grows with the rest of the retinue sees all of it.
std::array<int, 6> Muster(Desk& desk, const Retinue& retinue) {
  std::array<int, 6> counts{};
  int others = 0;
  for (std::size_t line = 0; line < retinue.size(); ++line) {
    const Amount& amount = retinue[line];
    int rolled = 0;
    for (int i = 0; i < amount.count; ++i) rolled += desk.d(amount.sides, kCounted[line]);
    counts[line] = rolled * amount.times + amount.bonus + amount.perT * others;
    if (line != kRetainer) others += counts[line];
  }
  return counts;
}

// How a situation goes on: not at all, with a d20 table of endings, or with a check
// whose low faces reveal a trap (the escaped captive's check is a d100, kept in
// EncounterRoll like the others).
struct Situation {
  std::string_view text;
  const TableView<std::string_view>* followOn = nullptr;
  bool keepsFace = false;
};

// Reward: d20.
// clang-format off
constexpr auto kReward = TextTable("reward", 20, {
    { 5, "his daughter's hand."},
    {10, "wealth."},
    {15, "glory."},
    {20, "a position of power."},
});

// Information sought: d20.
constexpr auto kInformation = TextTable("information", 20, {
    { 8, "specific goods."},
    {16, "specific people."},
    {20, "specific places."},
});

// Where the characters see him: d20.
constexpr auto kSighting = TextTable("sighting", 20, {
    {10, "taking his ease in town."},
    {13, "being set upon by robbers who are after his money."},
    {14, "arranging a kidnapping."},
    {17, "hunting for a relative who was taken."},
    {19, "about to be kidnapped."},
    {20, "about to be murdered."},
});

// What the deposed noble's loyal few are doing: d20.
constexpr auto kDeposed = TextTable("deposed noble", 20, {
    { 5, "drowning their sorrows."},
    {10, "raising a mercenary company."},
    {15, "scheming to win back lost power, lands or franchise."},
    {17, "scheming revenge."},
    {19, "spoiling for a fight with anyone."},
    {20, "brawling with soldiers, town guards or the like."},
});

constexpr std::string_view kTrap = "It is really a trap set by thieves.";

// The lost son's check: d10; the escaped captive's: d100.
constexpr auto kSonCheck = TextTable("lost son's trap", 10, {
    { 2, kTrap},
    {10, ""},
});
constexpr auto kEscapeCheck = TextTable("escaped captive's trap", 100, {
    { 14, kTrap},
    {100, ""},
});

constexpr TableView<std::string_view> kRewardView = kReward;
constexpr TableView<std::string_view> kInformationView = kInformation;
constexpr TableView<std::string_view> kSightingView = kSighting;
constexpr TableView<std::string_view> kDeposedView = kDeposed;
constexpr TableView<std::string_view> kSonCheckView = kSonCheck;
constexpr TableView<std::string_view> kEscapeCheckView = kEscapeCheck;

// Situation: d100; upper face, text, its follow-on, whether the follow-on's face is
// kept in EncounterRoll.
constexpr auto kSituations = MakeTable<Situation>("aristocrat's situation", 100, {
    { 20, {"A grand pageant with banners flying and warhorses prancing passes the characters."}},
    { 25, {"The aristocrat is on a quest."}},
    { 35, {"The aristocrat is taking on retainers."}},
    { 45, {"The aristocrat proclaims a task that he wants done.  "
           "The reward on offer is ",                                    &kRewardView}},
    { 55, {"The aristocrat is recruiting for an expedition and has sought out the character.  "
           "He has heard that the character knows the way."}},
    { 60, {"The aristocrat is gathering information about ",            &kInformationView}},
    { 65, {"The characters witness an attempt on the aristocrat's life."}},
    { 70, {"The aristocrat is recruiting fighters for a war or a feud."}},
    { 75, {"The characters see the aristocrat ",                        &kSightingView}},
    { 80, {"The aristocrat is a deposed noble, with the few retainers still loyal to him.  "
           "They are ",                                                 &kDeposedView}},
    { 85, {"A street fight breaks out: the characters have intruded on the rite of a "
           "secret society."}},
    { 90, {"A noble's lost son asks the characters to help him find his father.  ",
                                                                        &kSonCheckView}},
    { 95, {"A noble who was held captive has escaped.  His captors are after him and he is "
           "cut off from his men.  He asks the characters for help.  ",  &kEscapeCheckView, true}},
    {100, {"The aristocrat is a noble on a secret errand of state."}},
});
// clang-format on

}  // namespace

void Aristocrat(Desk& desk) {
  desk.Heading(" Aristocrat");
  desk.Line("");

  const Rolled<Origin> origin = desk.RollFace(kOrigins);
  desk.EncounterRoll = origin.face;
  desk.EncounterText = origin.value.fragment;

  const Rolled<Rank> rank = desk.RollFace(kRanks);
  desk.EncounterRoll = rank.face;
  desk.EncounterText += rank.value.word;
  const std::array<int, 6> counts =
      Muster(desk, origin.value.local ? rank.value.local : rank.value.foreign);

  desk.Line(desk.EncounterText);
  for (std::size_t line = 0; line < counts.size(); ++line) {
    std::string& row = desk.NewLine();
    row.append(kLabels[line]);
    AppendNumber(row, counts[line]);
  }
  desk.Line("");

  const Rolled<Situation> situation = desk.RollFace(kSituations);
  desk.EncounterRoll = situation.face;
  desk.EncounterText = situation.value.text;
  if (situation.value.followOn != nullptr) {
    const Rolled<std::string_view> ending = desk.RollFace(*situation.value.followOn);
    if (situation.value.keepsFace) desk.EncounterRoll = ending.face;
    desk.EncounterText += ending.value;
  }
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
