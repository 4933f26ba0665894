// A person of rank: where he comes from, his title, a column of his retinue counted by
// rank, and what he is doing. The origin, rank and situation d100s (and the escaped
// captive's trap check) are each kept in EncounterRoll once the heading is written.
#include <array>
#include <cstdint>

#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

struct Origin {
  std::string_view fragment;
  bool local;
};

// clang-format off
// Origin: d100; upper face, fragment, whether the aristocrat is local.
constexpr auto kOrigins = MakeTable<Origin>("aristocrat's origin", 100)({
    { 75, {"Local ",       true }},
    { 90, {"Non human ",   false}},
    { 97, {"Foreign ",     false}},
    {100, {"Indepedent ",  false}},
});
// clang-format on

// One count of the retinue as the table writes it: dice ("d4 - 1", "10 x 2d6"; a fixed
// count is a bonus alone), plus, for the retainers, so many for each of the rest of the
// retinue (T = G + S + K + M + MK). That term reads the other counts, so it stays beside
// the dice, not in them. The dice take their line's name when they are rolled. The
// helpers take the dice's own bytes: a number that does not fit is a compile warning.
struct Count {
  Dice dice;
  int perT = 0;
};

constexpr Count kNone{};
constexpr Count Fixed(std::int8_t n) {
  return {
      {0, 0, n, {}}
  };
}
constexpr Count D(std::uint8_t sides) {
  return {
      {1, sides, 0, {}}
  };
}  // dN
constexpr Count DLess(std::uint8_t sides) {
  return {
      {1, sides, -1, {}}
  };
}  // dN - 1
constexpr Count Sum(std::uint8_t count, std::uint8_t sides) {
  return {
      {count, sides, 0, {}}
  };
}  // 2d4
constexpr Count SumLess(std::uint8_t count, std::uint8_t sides) {
  return {
      {count, sides, -1, {}}
  };
}  // 2d6 - 1
constexpr Count Tens(std::uint8_t count, std::uint8_t sides) {
  return {
      {count, sides, 0, {}, 10}
  };
}  // 10 x d3
constexpr Count PerT(int perT, std::int8_t plus) {
  return {
      {0, 0, plus, {}},
      perT
  };
}  // 2T + 2

// The six lines of the retinue column, in the order the dice are drawn and the lines
// printed. Each label is 19 characters wide, right-aligned.
constexpr std::array<std::string_view, 6> kLabels = {
    "   personal guard: ", "           squire: ", "           knight: ",
    "      men at arms: ", " mercinary knight: ", "         retainer: ",
};
constexpr std::array<std::string_view, 6> kCounted = {
    "personal guard", "squires", "knights", "men at arms", "mercenary knights", "retainers",
};

using Retinue = std::array<Count, 6>;

struct Rank {
  std::string_view word;
  Retinue local;
  Retinue foreign;  // every origin but the local one
};

// Rank: d100; upper face, word, then the retinue when local and when not. Retinue
// columns: personal guard, squire, knight, men at arms, mercenary knight, retainer.
// clang-format off
constexpr auto kRanks = MakeTable<Rank>("aristocrat's rank", 100)({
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
  int rest = 0;  // T: everyone counted so far
  for (std::size_t line = 0; line < retinue.size(); ++line) {
    Dice dice = retinue[line].dice;
    dice.name = kCounted[line];
    counts[line] = desk.Roll(dice) + retinue[line].perT * rest;
    rest += counts[line];
  }
  return counts;
}

// The situation's follow-ons stand after it, in the order of its rows, declared here so
// that its rows may name them.
extern const Table<Clause, 4> kReward;
extern const Table<Clause, 3> kInformation;
extern const Table<Clause, 6> kSighting;
extern const Table<Clause, 6> kDeposed;
extern const Table<Clause, 2> kSonCheck;
extern const Table<Clause, 2> kEscapeCheck;

// clang-format off
// Situation: d100; upper face, text, the table that ends it (for the escaped captive's
// trap check, a d100 kept in EncounterRoll like the other d100s).
constexpr auto kSituations = MakeTable<Clause>("aristocrat's situation", 100)({
    { 20, {"A grand pageant with banners flying and warhorses prancing passes the characters."}},
    { 25, {"The aristocrat is on a quest."}},
    { 35, {"The aristocrat is taking on retainers."}},
    { 45, {"The aristocrat proclaims a task that he wants done.  The reward on offer is ",
           kReward}},
    { 55, {"The aristocrat is recruiting for an expedition and has sought out the character.  "
           "He has heard that the character knows the way."}},
    { 60, {"The aristocrat is gathering information about ", kInformation}},
    { 65, {"The characters witness an attempt on the aristocrat's life."}},
    { 70, {"The aristocrat is recruiting fighters for a war or a feud."}},
    { 75, {"The characters see the aristocrat ", kSighting}},
    { 80, {"The aristocrat is a deposed noble, with the few retainers still loyal to him.  They "
           "are ", kDeposed}},
    { 85, {"A street fight breaks out: the characters have intruded on the rite of a secret "
           "society."}},
    { 90, {"A noble's lost son asks the characters to help him find his father.  ", kSonCheck}},
    { 95, {"A noble who was held captive has escaped.  His captors are after him and he is cut "
           "off from his men.  He asks the characters for help.  ",
           {kEscapeCheck, &Desk::EncounterRoll}}},
    {100, {"The aristocrat is a noble on a secret errand of state."}},
});
// clang-format on

// Reward: d20; upper face, what is offered.
constexpr Table<Clause, 4> kReward = MakeTable<Clause>("reward", 20)({
    {5,  "his daughter's hand."},
    {10, "wealth."             },
    {15, "glory."              },
    {20, "a position of power."},
});

// Information sought: d20; upper face, about what.
constexpr Table<Clause, 3> kInformation = MakeTable<Clause>("information", 20)({
    {8,  "specific goods." },
    {16, "specific people."},
    {20, "specific places."},
});

// Where the characters see him: d20; upper face, what he is doing.
constexpr Table<Clause, 6> kSighting = MakeTable<Clause>("sighting", 20)({
    {10, "taking his ease in town."                          },
    {13, "being set upon by robbers who are after his money."},
    {14, "arranging a kidnapping."                           },
    {17, "hunting for a relative who was taken."             },
    {19, "about to be kidnapped."                            },
    {20, "about to be murdered."                             },
});

// What the deposed noble's loyal few are doing: d20; upper face, entry.
constexpr Table<Clause, 6> kDeposed = MakeTable<Clause>("deposed noble", 20)({
    {5,  "drowning their sorrows."                             },
    {10, "raising a mercenary company."                        },
    {15, "scheming to win back lost power, lands or franchise."},
    {17, "scheming revenge."                                   },
    {19, "spoiling for a fight with anyone."                   },
    {20, "brawling with soldiers, town guards or the like."    },
});

constexpr std::string_view kTrap = "It is really a trap set by thieves.";

// The lost son's check: d10; the escaped captive's: d100.
constexpr Table<Clause, 2> kSonCheck = MakeTable<Clause>("lost son's trap", 10)({
    {2,  kTrap},
    {10, ""   },
});
constexpr Table<Clause, 2> kEscapeCheck = MakeTable<Clause>("escaped captive's trap", 100)({
    {14,  kTrap},
    {100, ""   },
});

}  // namespace

void Aristocrat(Desk& desk) {
  desk.Heading(" Aristocrat");
  desk.Line("");

  const Origin& origin = desk.Roll(kOrigins, desk.EncounterRoll);
  const Rank& rank = desk.Roll(kRanks, desk.EncounterRoll);
  desk.EncounterText.clear();
  Append(desk.EncounterText, origin.fragment, rank.word);
  const std::array<int, 6> counts = Muster(desk, origin.local ? rank.local : rank.foreign);

  desk.Line(desk.EncounterText);
  for (std::size_t line = 0; line < counts.size(); ++line) {
    Append(desk.NewLine(), kLabels[line], counts[line]);
  }
  desk.Line("");

  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kSituations, desk.EncounterRoll));
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
