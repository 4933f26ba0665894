#include "encounters/slavery/slave17.h"

namespace quendrel {
namespace {

// clang-format off
// The relation: d17, not d20; upper face, relation with its full stop.
constexpr auto kRelation = TextTable("relation", 17, {
    { 1, "a relative."},
    { 4, "a friend."},
    { 7, "an enemy."},
    { 9, "a close friend."},
    {10, "a noble personage."},
    {13, "a fellow countryman."},
    {15, "a government employee."},
    {17, "a secret society member."},
});
// clang-format on

}  // namespace

void Slave17(Desk& desk, std::string& target) {
  target.clear();
  const Rolled<std::string_view> relation = desk.RollFace(kRelation);
  desk.Roll1 = relation.face;
  target.append(relation.value);
}

}  // namespace quendrel
