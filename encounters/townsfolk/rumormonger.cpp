// The rumormonger, who deals in word of mouth.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

extern const Table<Clause, 3> kSchemeWorth;

// clang-format off
// Rumor: d20; upper face, the tale, follow-on.
constexpr auto kRumors = MakeTable<Clause>("rumor", 20)({
    {10, {"The rumormonger offers to sell the characters some common gossip."}},
    {13, {"The rumormonger offers to sell the characters reliable word of where a treasure "
          "lies."}},
    {16, {"The rumormonger tells the characters of an assassination or a theft."}},
    {19, {"The rumormonger offers to pay the characters for information: treasure, news from "
          "abroad, political gossip and the like."}},
    {20, {"The rumormonger tries to sell the characters information on a business deal.  He "
          "calls it a \"get rich quick\" scheme; in truth ", kSchemeWorth}},
});

// Scheme worth: d20; upper face, what the scheme's information is worth.
constexpr Table<Clause, 3> kSchemeWorth = MakeTable<Clause>("scheme worth", 20)({
    {10, "the information is reliable."},
    {17, "the information is bad."},
    {20, "it is common knowledge.  The characters may try to resell it to another rumormonger.  "
         "If his reaction is good, he pays them 1 to 6 times what they paid.  If it is bad, he "
         "denounces them to the town guard as conmen."},
});
// clang-format on

}  // namespace

void rumormonger(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kRumors));
}

}  // namespace quendrel
