// Free warriors in the street. A d20 picks the group sentence directly for rows 1 to
// 16; rows 17 to 20 take the group from a separate d16 and add a second paragraph about
// a leader with the group, or about a character being recognised.
#include "encounters/clause.h"
#include "encounters/fighters/warriors.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The strongest leaders are counted from the leader die drawn at the very start, which
// the kind keeps in Roll4.
void ByLeaderDie(Desk& desk, std::string& text) {
  Append(text, " of ", 3 * (desk.Roll4 + 4), " extra points.");
}

// Leader: d20; upper face, fragment appended to the opener, or the count that ends it.
// clang-format off
constexpr auto kLeader = MakeTable<Clause>("leader's strength", 20)({
    { 4, " of three extra points."},
    {10, " of six extra points."},
    {15, " of nine extra points."},
    {18, " of twelve extra points."},
    {19, " of fifteen extra points."},
    {20, {"", {}, ByLeaderDie}},
});

// Whether the warriors are right about the character they think they know.
constexpr auto kRecognition = TextTable("recognition", 20)({
    {10, "One of the warriors takes a character for a rival, a thief, an old friend or the "
         "like, and he is mistaken."},
    {20, "One of the warriors recognizes a character as a rival, a thief, an old friend or "
         "the like, and he is right."},
});
// clang-format on

// The second paragraph of rows 17 to 19: the leader with the group, and his strength.
void Leader(Desk& desk, std::string_view leader) {
  desk.EncounterText.clear();
  Append(desk.EncounterText, leader);
  Tell(desk, desk.EncounterText, desk.Roll(kLeader, desk.Roll1));
}

}  // namespace

void Warrior(Desk& desk) {
  desk.Heading(" Warrior");

  const int warriorRow = desk.d(20, "warriors met");
  const int groupDie = desk.d(16, "band with the leader");
  // Drawn now, read only after the group sentence, for the strongest leaders.
  desk.Roll4 = desk.d(4, "strongest leader's points");
  desk.Line("");

  Warriors(desk, static_cast<unsigned>(warriorRow <= 16 ? warriorRow : groupDie),
           desk.EncounterText);
  desk.Paragraph();
  if (warriorRow <= 16) return;

  switch (warriorRow) {
    case 17: Leader(desk, "They are led by a holy warrior"); break;
    case 18: Leader(desk, "There is also a woodsman leader"); break;
    case 19:
      Leader(desk, "There is also a nobleman");
      Append(desk.EncounterText, "  All of them bear the badge of the nobleman's house.");
      break;
    default: desk.EncounterText = desk.Roll(kRecognition, desk.Roll1); break;
  }
  desk.Paragraph();
}

}  // namespace quendrel
