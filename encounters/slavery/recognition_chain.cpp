#include "encounters/slavery/recognition_chain.h"

namespace quendrel {
namespace {

// clang-format off

// Whether the recognition is true: d20; upper face, piece.
constexpr auto kRecognizes = TextTable("recognizes", 20, {
    {19, "recognizes "},
    {20, "mistakenly recognizes "},
});

// Who in the coffle is recognised: d19, not d20; upper face, piece.
constexpr auto kWhom = TextTable("recognized in the coffle", 19, {
    {17, "slave as "},
    {18, "overseer as "},
    {19, "guard as "},
});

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

// Each link appends its piece, then the next link appends after it. They stand from the
// last link back to the first, each above the one that calls it.
void AppendRelation(Desk& desk, std::string& text) {
  text.append(desk.Roll(kRelation, desk.Roll1));
}

void AppendWhom(Desk& desk, std::string& text) {
  text.append(desk.Roll(kWhom, desk.Roll1));
  AppendRelation(desk, text);
}

void AppendRecognition(Desk& desk, std::string& text) {
  text.append(desk.Roll(kRecognizes, desk.Roll1));
  AppendWhom(desk, text);
}

}  // namespace

// Entered at any link, the chain starts its text anew.
void Slave15(Desk& desk, std::string& target) {
  target.clear();
  AppendRecognition(desk, target);
}

void Slave16(Desk& desk, std::string& target) {
  target.clear();
  AppendWhom(desk, target);
}

void Slave17(Desk& desk, std::string& target) {
  target.clear();
  AppendRelation(desk, target);
}

}  // namespace quendrel
