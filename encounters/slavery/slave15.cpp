#include "encounters/slavery/slave15.h"

#include "encounters/slavery/slave16.h"

namespace quendrel {
namespace {

// clang-format off
// Whether the recognition is true: d20; upper face, piece.
constexpr auto kRecognizes = TextTable("recognizes", 20, {
    {19, "recognizes "},
    {20, "mistakenly recognizes "},
});
// clang-format on

}  // namespace

void Slave15(Desk& desk, std::string& target) {
  target.clear();
  const Rolled<std::string_view> piece = desk.RollFace(kRecognizes);
  desk.Roll1 = piece.face;
  // The next link fills the text anew; this link's piece then goes before it.
  Slave16(desk, target);
  target.insert(0, piece.value);
}

}  // namespace quendrel
