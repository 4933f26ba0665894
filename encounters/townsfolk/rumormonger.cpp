// People who trade in the street: the rumormonger, who deals in word of mouth, and the
// merchant, who deals in everything else.
#include <string>

#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// ---- rumormonger ----

// Row 20 is a scheme whose worth a second die decides; every other row is the whole tale.
struct RumorRow {
  bool scheme;
  std::string_view text;
};

constexpr auto kRumors = MakeTable<RumorRow>(
    "rumor", 20,
    {{10, {false, "The rumormonger offers to sell the characters some common gossip."}},
     {13,
      {false,
       "The rumormonger offers to sell the characters reliable word of where a treasure lies."}},
     {16, {false, "The rumormonger tells the characters of an assassination or a theft."}},
     {19,
      {false,
       "The rumormonger offers to pay the characters for information: treasure, "
       "news from abroad, political gossip and the like."}},
     {20,
      {true,
       "The rumormonger tries to sell the characters information on a business "
       "deal.  He calls it a \"get rich quick\" scheme; in truth "}}});

constexpr auto kSchemeWorth = TextTable(
    "scheme worth", 20,
    {{10, "the information is reliable."},
     {17, "the information is bad."},
     {20,
      "it is common knowledge.  The characters may try to resell it to another "
      "rumormonger.  If his reaction is good, he pays them 1 to 6 times what they paid.  If "
      "it is bad, he denounces them to the town guard as conmen."}});

// ---- merchant ----

constexpr auto kRetainers = TextTable("retainers", 6,
                                      {{2, ""},
                                       {3, ", accompanied by a retainer,"},
                                       {4, ", accompanied by two retainers,"},
                                       {5, ", accompanied by three retainers,"},
                                       {6, ", accompanied by four retainers,"}});

// The follow-on die an activity is completed with, if any.
enum class MerchantFollowOn { None, Crowd, Sack, Wares, Shoplifting };

struct MerchantActivity {
  MerchantFollowOn followOn;
  std::string_view text;
};

// The verbs stay singular: the retainers only walk along.
constexpr auto kMerchantActivities = MakeTable<MerchantActivity>(
    "merchant activity", 20,
    {{1, {MerchantFollowOn::None, " collides with one of the characters by accident."}},
     {4, {MerchantFollowOn::None, " wants to buy something from one of the characters."}},
     {7,
      {MerchantFollowOn::None,
       " wants to hire guards for a caravan, a ship, a warehouse, a display or the like."}},
     {8,
      {MerchantFollowOn::Crowd,
       " is hauled toward the characters by the town guard.  The merchant protests loudly.  "}},
     {10,
      {MerchantFollowOn::Sack, " is chasing an urchin, who throws a sack to the characters.  "}},
     {12,
      {MerchantFollowOn::None,
       " chases an urchin who runs straight at the characters.  He "
       "calls the urchin a thief, and the urchin pleads his innocence."}},
     {17, {MerchantFollowOn::Wares, " offers the party his wares at "}},
     {19,
      {MerchantFollowOn::None,
       " needs cash fast.  He offers the characters a magic item at half price."}},
     {20, {MerchantFollowOn::Shoplifting, " accuses one of the characters of shoplifting.  "}}});

// What a follow-on adds after its text: nothing, or a number rolled only once the text stands.
enum class Then { Nothing, SackValue, HoursHeld };

struct Outcome {
  std::string_view text;
  Then then = Then::Nothing;
};

constexpr auto kCrowd = MakeTable<Outcome>("crowd", 20,
                                           {{6, {"Urchins and other onlookers laugh and point."}},
                                            {10, {"A crowd gathers, muttering and growing angry."}},
                                            {20, {"The crowd pays no attention."}}});

constexpr auto kSack = MakeTable<Outcome>(
    "sack", 20,
    {{8, {"The merchant sees it and accuses the characters of conspiracy."}},
     {15, {"The merchant sees it and thinks the characters mean to help him."}},
     {20,
      {"The merchant does not notice.  The sack holds money, gems and jewellery worth $",
       Then::SackValue}}});

constexpr auto kWaresPrice = MakeTable<Outcome>(
    "wares price", 20,
    {{6, {"a bargain price."}}, {14, {"the market price."}}, {20, {"an inflated price."}}});

constexpr auto kShoplifting = MakeTable<Outcome>(
    "shoplifting", 20,
    {{10, {"He only wants to be soothed."}},
     {12, {"He angrily takes a swing at the accused character."}},
     {16, {"The guards come to see about the noise.  They dismiss the charge."}},
     {20,
      {"The guards come to see about the noise.  They will hold the accused character for ",
       Then::HoursHeld}}});

template <std::size_t N>
void AppendOutcome(Desk& desk, std::string& target, const Table<Outcome, N>& table) {
  const Outcome& outcome = desk.Roll(table);
  target += outcome.text;
  switch (outcome.then) {
    case Then::Nothing: break;
    case Then::SackValue:
      target += std::to_string(desk.d(20, "sack value"));
      target += ",00.";
      break;
    case Then::HoursHeld:
      target += std::to_string(desk.d(9, "hours held") + 1);
      target += " hours.";
      break;
  }
}

}  // namespace

void rumormonger(Desk& desk, std::string& target) {
  target.clear();
  const RumorRow& rumor = desk.Roll(kRumors);
  target = rumor.text;
  if (rumor.scheme) target += desk.Roll(kSchemeWorth);
}

void merchant(Desk& desk, std::string& target) {
  target = "A merchant";
  target += desk.Roll(kRetainers);
  const MerchantActivity& activity = desk.Roll(kMerchantActivities);
  target += activity.text;
  switch (activity.followOn) {
    case MerchantFollowOn::None: break;
    case MerchantFollowOn::Crowd: AppendOutcome(desk, target, kCrowd); break;
    case MerchantFollowOn::Sack: AppendOutcome(desk, target, kSack); break;
    case MerchantFollowOn::Wares: AppendOutcome(desk, target, kWaresPrice); break;
    case MerchantFollowOn::Shoplifting: AppendOutcome(desk, target, kShoplifting); break;
  }
}

}  // namespace quendrel
