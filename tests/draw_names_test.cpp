// The names the game master reads the dice by: one name never stands for two different
// dice in one encounter, and a name that comes more than once is numbered.
#include "record/draw_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/location_tables.h"
#include "session/session.h"

namespace quendrel::testing {
namespace {

TEST(DrawNames, ANameThatRepeatsIsNumberedByItsPlaceAmongItsOwn) {
  const std::vector<std::string_view> what{"location table", "workers", "escort", "workers",
                                           "workers"};
  EXPECT_EQ(NumberedDrawNames(what),
            (std::vector<std::string>{"location table", "workers (1 of 3)", "escort",
                                      "workers (2 of 3)", "workers (3 of 3)"}));
  EXPECT_TRUE(NumberedDrawNames(std::vector<std::string_view>{}).empty());
}

// Where two dice of one encounter share a name, they are the same die rolled again (the
// dice of "4d6 workers"): a name read on a d6 and on a d4 alike would leave the game
// master to guess which is which.
TEST(DrawNames, NoNameStandsForTwoDifferentDiceInOneEncounter) {
  for (const Selections& selections : AllSelections()) {
    Session session = Session::Seeded(7000 + static_cast<std::uint64_t>(selections.Setting * 100 +
                                                                        selections.Street * 10 +
                                                                        selections.Light));
    for (int i = 0; i < 2000; ++i) {
      const Encounter& encounter = session.Roll(selections);
      std::map<std::string_view, int> sidesOf;
      for (const DrawRecord& draw : encounter.draws) {
        const auto [at, fresh] = sidesOf.emplace(draw.what, draw.sides);
        ASSERT_TRUE(fresh || at->second == draw.sides)
            << "\"" << draw.what << "\" is a d" << at->second << " and a d" << draw.sides
            << " in encounter " << encounter.n << " of " << encounter.outcome.kind->name;
      }
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
