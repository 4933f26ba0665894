#include "encounters/slavery/slave16.h"

#include "encounters/slavery/slave17.h"

namespace quendrel {
namespace {

// clang-format off
// Who in the coffle is recognised: d19, not d20; upper face, piece.
constexpr auto kWhom = TextTable("recognized in the coffle", 19, {
    {17, "slave as "},
    {18, "overseer as "},
    {19, "guard as "},
});
// clang-format on

}  // namespace

void Slave16(Desk& desk, std::string& target) {
  target.clear();
  const Rolled<std::string_view> piece = desk.RollFace(kWhom);
  desk.Roll1 = piece.face;
  // The next link fills the text anew; this link's piece then goes before it.
  Slave17(desk, target);
  target.insert(0, piece.value);
}

}  // namespace quendrel
