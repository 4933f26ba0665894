#include "encounters/slavery/recognition_chain.h"

#include "encounters/clause.h"

namespace quendrel {
namespace {

// The links stand from the last back to the first, each above the one that leads on to it,
// and each keeps its face in Roll1.

// clang-format off

// The relation: d17, not d20; upper face, relation with its full stop.
constexpr auto kRelation = MakeTable<Clause>("relation", 17)({
    { 1, {"a relative."}},
    { 4, {"a friend."}},
    { 7, {"an enemy."}},
    { 9, {"a close friend."}},
    {10, {"a noble personage."}},
    {13, {"a fellow countryman."}},
    {15, {"a government employee."}},
    {17, {"a secret society member."}},
});

// Who in the coffle is recognised: d19, not d20; upper face, follow-on, piece.
constexpr auto kWhom = MakeTable<Clause>("recognized in the coffle", 19)({
    {17, {{kRelation, &Desk::Roll1}, "slave as "}},
    {18, {{kRelation, &Desk::Roll1}, "overseer as "}},
    {19, {{kRelation, &Desk::Roll1}, "guard as "}},
});

// Whether the recognition is true: d20; upper face, follow-on, piece.
constexpr auto kRecognizes = MakeTable<Clause>("recognizes", 20)({
    {19, {{kWhom, &Desk::Roll1}, "recognizes "}},
    {20, {{kWhom, &Desk::Roll1}, "mistakenly recognizes "}},
});

// clang-format on

}  // namespace

// Entered at any link, the chain starts its text anew.
void Slave15(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kRecognizes, desk.Roll1));
}

void Slave16(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kWhom, desk.Roll1));
}

void Slave17(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kRelation, desk.Roll1));
}

}  // namespace quendrel
