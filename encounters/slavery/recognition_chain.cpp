#include "encounters/slavery/recognition_chain.h"

#include "encounters/clause.h"

namespace quendrel {
namespace {

// The links stand as the chain runs, from the first down: each leads on to the one
// below it, declared here so that it may. Every link keeps its face in Roll1.
extern const Table<Clause, 3> kWhom;
extern const Table<Clause, 8> kRelation;

// clang-format off
// Whether the recognition is true: d20; upper face, piece, the next link.
constexpr auto kRecognizes = MakeTable<Clause>("recognizes", 20)({
    {19, {"recognizes ",            {kWhom, &Desk::Roll1}}},
    {20, {"mistakenly recognizes ", {kWhom, &Desk::Roll1}}},
});

// Who in the coffle is recognised: d19, not d20; upper face, piece, the next link.
constexpr Table<Clause, 3> kWhom = MakeTable<Clause>("recognized in the coffle", 19)({
    {17, {"slave as ",    {kRelation, &Desk::Roll1}}},
    {18, {"overseer as ", {kRelation, &Desk::Roll1}}},
    {19, {"guard as ",    {kRelation, &Desk::Roll1}}},
});
// clang-format on

// The relation: d17, not d20; upper face, relation with its full stop.
constexpr Table<Clause, 8> kRelation = MakeTable<Clause>("relation", 17)({
    {1,  "a relative."             },
    {4,  "a friend."               },
    {7,  "an enemy."               },
    {9,  "a close friend."         },
    {10, "a noble personage."      },
    {13, "a fellow countryman."    },
    {15, "a government employee."  },
    {17, "a secret society member."},
});

}  // namespace

// Entered at any link, the chain starts its text anew.
void Slave15(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kRecognizes, desk.Roll1));
}

void Slave17(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kRelation, desk.Roll1));
}

}  // namespace quendrel
