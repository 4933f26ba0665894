// Ordinary townsfolk of some class, one to four of them.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// clang-format off
// Townsfolk class: d6; upper face, the class word for one and for more.
constexpr auto kClass = FormsTable("townsfolk class", 6)({
    {3, {"commoner ", "commoners "}},
    {5, {"artisan ",  "artisans "}},
    {6, {"noble ",    "nobles "}},
});
// clang-format on

// Townsfolk count: d4; upper face, the count word. The face is the count.
constexpr auto kCount = TextTable("townsfolk count", 4)({
    {1, "One "  },
    {2, "Two "  },
    {3, "Three "},
    {4, "Four " },
});

extern const Table<Clause, 2> kRecognition;

// clang-format off
// Townsfolk activity: d20; upper face, what follows "One noble " or "Three nobles " (one
// wording where it serves one person and a group alike), follow-on.
constexpr auto kActivity = MakeTable<Clause>("townsfolk activity", 20)({
    { 5, {"bumps into or insults the character by accident.",
          "bump into or insult the character by accident."}},
    { 8, {"from a guild that is recruiting for an expedition would like the character to "
          "sign on."}},
    {11, {"asks the character to recover goods stolen from his guild.",
          "ask the character to recover goods stolen from their guild."}},
    {13, {"picks a fight with the character.",
          "pick a fight with the character."}},
    {15, {"out on the town, merely drunk and noisy."}},
    {17, {"has just been mugged and asks the character for help.",
          "have just been mugged and ask the character for help."}},
    {18, {"has to deal with a pack of pestering urchins.",
          "have to deal with a pack of pestering urchins."}},
    {19, {"who lost their way will ask the character for aid."}},
    {20, {"", kRecognition}},
});

// Recognition: d20; upper face, for one, for more.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {16, {"mistakes the character for someone he knows.",
          "mistake the character for someone they know."}},
    {20, {"correctly recognizes the character.",
          "correctly recognize the character."}},
});
// clang-format on

}  // namespace

void nondescript(Desk& desk, std::string& target) {
  const Forms& folk = desk.Roll(kClass);
  const Rolled<std::string_view> count = desk.RollFace(kCount);
  const Clause& activity = desk.Roll(kActivity);
  target.clear();
  Append(target, count.value, folk.For(count.face));
  Tell(desk, target, activity, count.face);
  // Of all the kinds, only this one leaves it there too. Where the target is
  // EncounterText itself, as the townsperson table hands it, this copies nothing.
  desk.EncounterText = target;
}

}  // namespace quendrel
