// The merchant, who deals in everything the rumormonger does not.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// Retainers: d6; upper face, who walks along with the merchant.
constexpr auto kRetainers = TextTable("retainers", 6)({
    {2, ""                                 },
    {3, ", accompanied by a retainer,"     },
    {4, ", accompanied by two retainers,"  },
    {5, ", accompanied by three retainers,"},
    {6, ", accompanied by four retainers," },
});

// The activity table is drawn next; its follow-ons stand after it, in the order of its
// rows, declared here so that the rows may name them.
extern const Table<Clause, 3> kCrowd;
extern const Table<Clause, 3> kSack;
extern const Table<Clause, 3> kWaresPrice;
extern const Table<Clause, 4> kShoplifting;

// clang-format off
// Merchant activity: d20; upper face, what the merchant does, follow-on. The verbs stay
// singular: the retainers only walk along.
constexpr auto kActivities = MakeTable<Clause>("merchant activity", 20)({
    { 1, {" collides with one of the characters by accident."}},
    { 4, {" wants to buy something from one of the characters."}},
    { 7, {" wants to hire guards for a caravan, a ship, a warehouse, a display or the like."}},
    { 8, {" is hauled toward the characters by the town guard.  The merchant protests "
          "loudly.  ", kCrowd}},
    {10, {" is chasing an urchin, who throws a sack to the characters.  ", kSack}},
    {12, {" chases an urchin who runs straight at the characters.  He calls the urchin a "
          "thief, and the urchin pleads his innocence."}},
    {17, {" offers the party his wares at ", kWaresPrice}},
    {19, {" needs cash fast.  He offers the characters a magic item at half price."}},
    {20, {" accuses one of the characters of shoplifting.  ", kShoplifting}},
});
// clang-format on

// Crowd: d20; upper face, how the street takes the merchant's arrest.
constexpr Table<Clause, 3> kCrowd = MakeTable<Clause>("crowd", 20)({
    {6,  "Urchins and other onlookers laugh and point." },
    {10, "A crowd gathers, muttering and growing angry."},
    {20, "The crowd pays no attention."                 },
});

constexpr Number kSackValue({1, 20, 0, "sack value"}, ",00.");

// clang-format off
// Sack: d20; upper face, what becomes of the urchin's sack, what comes last.
constexpr Table<Clause, 3> kSack = MakeTable<Clause>("sack", 20)({
    { 8, "The merchant sees it and accuses the characters of conspiracy."},
    {15, "The merchant sees it and thinks the characters mean to help him."},
    {20, {"The merchant does not notice.  The sack holds money, gems and jewellery worth $", {},
          Tell<kSackValue>}},
});
// clang-format on

// Wares price: d20; upper face, the price.
constexpr Table<Clause, 3> kWaresPrice = MakeTable<Clause>("wares price", 20)({
    {6,  "a bargain price."  },
    {14, "the market price." },
    {20, "an inflated price."},
});

constexpr Number kHoursHeld({1, 9, 1, "hours held"}, " hours.");

// clang-format off
// Shoplifting: d20; upper face, what the accusation comes to, what comes last.
constexpr Table<Clause, 4> kShoplifting = MakeTable<Clause>("shoplifting", 20)({
    {10, "He only wants to be soothed."},
    {12, "He angrily takes a swing at the accused character."},
    {16, "The guards come to see about the noise.  They dismiss the charge."},
    {20, {"The guards come to see about the noise.  They will hold the accused character for ",
          {}, Tell<kHoursHeld>}},
});
// clang-format on

}  // namespace

void merchant(Desk& desk, std::string& target) {
  target.clear();
  Append(target, "A merchant", desk.Roll(kRetainers));
  Tell(desk, target, desk.Roll(kActivities));
}

}  // namespace quendrel
