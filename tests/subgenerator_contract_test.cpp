// The contract every townsperson kind keeps for its callers, checked once for all ten
// over many draw paths: the target's old content is discarded, one complete description
// is left in it, no line is written and EncounterRoll is untouched. Only nondescript
// leaves its text in EncounterText.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "encounters/townsfolk/subgenerators.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

struct SubGenerator {
  const char* name;
  void (*describe)(Desk&, std::string&);
  bool leavesEncounterText;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SubGenerator& sub, std::ostream* os) { *os << sub.name; }

class Contract : public ::testing::TestWithParam<SubGenerator> {};

TEST_P(Contract, HoldsOnEveryDrawPath) {
  const SubGenerator& sub = GetParam();
  const std::string leftover = "7 Townsperson: LEFTOVER 12 ";
  for (std::uint64_t seed = 1; seed <= 600; ++seed) {
    // The first die decides the most; give each of its faces its turn.
    PrefixDice dice({static_cast<int>(seed % 20) + 1}, seed, PrefixDice::Misfit::Wrap);
    Desk desk(dice);
    desk.EncounterRoll = 4711;
    desk.EncounterText = "stale paragraph";
    desk.selections.Setting = static_cast<int>(seed % 4);
    std::string target = leftover;
    sub.describe(desk, target);

    SCOPED_TRACE(target);
    EXPECT_EQ(target.find("LEFTOVER"), std::string::npos) << "the old target must be discarded";
    ExpectCompleteDescription(target);
    const auto first = static_cast<unsigned char>(target.front());
    EXPECT_TRUE(std::isupper(first) || std::isdigit(first)) << "a description opens a sentence";
    EXPECT_TRUE(desk.lines.empty()) << "a sub-generator writes no line";
    EXPECT_EQ(desk.EncounterRoll, 4711);
    EXPECT_EQ(desk.EncounterText, sub.leavesEncounterText ? target : "stale paragraph");
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(TownspersonKinds, Contract,
                         ::testing::Values(SubGenerator{"nondescript", nondescript, true},
                                           SubGenerator{"madman", madman, false},
                                           SubGenerator{"Drunk", Drunk, false},
                                           SubGenerator{"peasant", peasant, false},
                                           SubGenerator{"sailor", sailor, false},
                                           SubGenerator{"hag", hag, false},
                                           SubGenerator{"rumormonger", rumormonger, false},
                                           SubGenerator{"merchant", merchant, false},
                                           SubGenerator{"prophet", prophet, false},
                                           SubGenerator{"holyman", holyman, false}),
                         [](const ::testing::TestParamInfo<SubGenerator>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quendrel::testing
