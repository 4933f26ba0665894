// Every row of every table is reached from a click. The test knows no list of tables: it
// starts at the rows of the location tables and follows the tables that clicks read,
// forcing each row's lowest and highest face where the table's die is drawn, until
// nothing new turns up. A row that no path reaches fails by its table's name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "encounters/registry.h"
#include "engine/roll_cycle.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

struct TableSeen {
  std::string name;
  int die = 0;
  std::vector<int> upTos;
  std::set<int> faces;       // faces read on it
  std::map<int, int> tried;  // faces forced on it, and how often
};

// The tables one click reads, each with the place in the draw record of the face it read.
class Watcher final : public TableWatcher {
 public:
  struct ReadAt {
    const void* table;
    std::vector<std::size_t> from;  // the draws that may have given its face, latest first
    std::size_t until;              // how many draws had been made when it read it
    int face;
  };

  explicit Watcher(const RecordingDice& dice) : dice_(dice) {}

  void Read(const void* table, std::string_view name, int die, const std::vector<int>& upTos,
            int face) override {
    TableSeen& seen = (*tables)[table];
    if (seen.die == 0) seen = {std::string(name), die, upTos, {}, {}};
    seen.faces.insert(face);
    // The face came from some earlier draw that showed it: the last one, as a table
    // roll does, or an earlier one kept in a register or passed on as a row number.
    const std::vector<DrawRecord>& draws = dice_.Draws();
    ReadAt read{table, {}, draws.size(), face};
    for (std::size_t i = draws.size(); i-- > 0;) {
      if (draws[i].face == face) read.from.push_back(i);
    }
    reads.push_back(std::move(read));
  }

  std::map<const void*, TableSeen>* tables = nullptr;
  std::vector<ReadAt> reads;

 private:
  const RecordingDice& dice_;
};

constexpr int kTries = 4;

std::uint64_t SeedOf(const std::vector<int>& prefix) {
  std::uint64_t seed = 1469598103934665603u;
  for (int face : prefix) seed = (seed ^ static_cast<std::uint64_t>(face)) * 1099511628211u;
  return seed;
}

std::string Describe(const Selections& s) {
  return "setting " + std::to_string(s.Setting) + ", street " + std::to_string(s.Street) +
         ", light " + std::to_string(s.Light);
}

TEST(Reach, EveryRowOfEveryTableIsReachedOnEverySelectionThatUsesIt) {
  for (const Selections& selections : AllSelections()) {
    SCOPED_TRACE(Describe(selections));
    std::map<const void*, TableSeen> tables;
    // Bare dice (counts, checks against a number) lead to tables as well: each is
    // also thrown at its lowest and its highest face once.
    std::set<std::tuple<std::string_view, int, int>> bareTried;
    std::vector<std::vector<int>> queue;
    for (const KindRange& range : ChooseTable(selections)->ranges) {
      queue.push_back({range.from});
      queue.push_back({range.to});
    }
    while (!queue.empty()) {
      const std::vector<int> prefix = std::move(queue.back());
      queue.pop_back();
      // After a face changed early on, the path may take other dice: the faces kept
      // from the old path then wrap onto them.
      PrefixDice forced(prefix, SeedOf(prefix), PrefixDice::Misfit::Wrap);
      RecordingDice dice(forced);
      Watcher watcher(dice);
      watcher.tables = &tables;
      Desk desk(dice);
      desk.set_watcher(&watcher);
      RollCycle(desk, selections, Kinds());

      const std::vector<DrawRecord>& draws = dice.Draws();
      for (std::size_t at = 0; at < draws.size(); ++at) {
        for (int face : {1, draws[at].sides}) {
          if (!bareTried.insert({draws[at].what, draws[at].sides, face}).second) continue;
          std::vector<int> next;
          for (std::size_t i = 0; i < at; ++i) next.push_back(draws[i].face);
          next.push_back(face);
          queue.push_back(std::move(next));
        }
      }
      for (const Watcher::ReadAt& read : watcher.reads) {
        TableSeen& seen = tables[read.table];
        int low = 1;
        for (int upTo : seen.upTos) {
          for (int face : {low, upTo}) {
            if (seen.faces.count(face) != 0) continue;
            // A few tries from different paths and draws: a face forced on an
            // earlier draw can send the click elsewhere before the table is read.
            for (std::size_t from : read.from) {
              if (draws[from].sides < face || seen.tried[face]++ >= kTries) continue;
              // The path up to the read, with the one face changed.
              std::vector<int> next;
              for (std::size_t i = 0; i < read.until; ++i) next.push_back(draws[i].face);
              next[from] = face;
              queue.push_back(std::move(next));
            }
          }
          low = upTo + 1;
        }
      }
    }
    for (const auto& [id, seen] : tables) {
      int low = 1;
      for (int upTo : seen.upTos) {
        for (int face : {low, upTo}) {
          EXPECT_TRUE(seen.faces.count(face) != 0)
              << "table \"" << seen.name << "\" (d" << seen.die << "): face " << face
              << " of its row " << low << "-" << upTo << " is never reached";
        }
        low = upTo + 1;
      }
    }
  }
}

// Every kind writes more than its heading: a description, a roster, a paragraph.
TEST(Reach, NoKindWritesOnlyItsHeading) {
  for (const KindEntry& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      SeededDice dice(seed);
      Desk desk(dice);
      desk.EncounterRoll = 50;
      kind.write(desk);
      EXPECT_GT(desk.lines.size(), 1u) << kind.name << " writes only its heading line";
      if (desk.lines.size() <= 1) break;
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
