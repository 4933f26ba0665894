/*
 * Rolls, copies, rolls again and compares, then reshapes the copy through View in the used session
 * and the original in a freshly seeded one, expecting equal results.
 */
#include "session/owned_encounter.h"

#include <gtest/gtest.h>

#include "session/session.h"

namespace quendrel {
namespace {

// A copy outlives the session's next roll, and shaping the copy is shaping the original.
TEST(OwnedEncounter, KeepsTheEncounterAndShapesAsIt) {
  Session session = Session::Seeded(5);
  const OwnedEncounter first(session.Roll({1, 0, 0}), 5);
  const std::vector<std::string> lines = first.lines;
  session.Roll({3, 1, 2});
  EXPECT_EQ(first.lines, lines);
  EXPECT_EQ(first.seed, 5u);
  EXPECT_EQ(first.n, 1u);
  ASSERT_FALSE(first.draws.empty());
  EXPECT_EQ(first.draws.front().sides, 100);
  EXPECT_EQ(first.draws.front().what, "location table");

  // The same seed must give the same first roll, so original is the encounter that first was
  // copied from, in a session that has not rolled past it.
  Session again = Session::Seeded(5);
  const Encounter& original = again.Roll({1, 0, 0});
  const OwnedEncounter chosen(again.Choose(original, 1, 36), 5);
  const std::vector<DrawRecord> records = first.Records();
  const OwnedEncounter fromCopy(session.Choose(first.View(records), 1, 36), 5);
  EXPECT_EQ(fromCopy, chosen);
  EXPECT_EQ(fromCopy.reshapes, 1u);
}

}  // namespace
}  // namespace quendrel
