// Beings that are not human: a lone member or a group of one of the peoples and their
// business in town, a shape-changer, a Magi in beast form, the dead on the loose, or
// an attack on the city.
#include "encounters/clause.h"
#include "encounters/creatures/animals.h"
#include "encounters/creatures/non_humans.h"
#include "encounters/creatures/undead.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// What a group is doing, continuing "One gnome is " or "3 gnomes are ", for one and for
// many. A row may go on with a recognition, whose face stays in Roll4, or with a count
// of warriors after its text, kept in Roll4 too.
struct Activity {
  Forms text;
  FollowOn<Forms> further = {};
  Clause::More more = nullptr;
};

constexpr Number kWarriors{{1, 9, 1, "warriors"}, " warriors.", &Desk::Roll4};  // 2 to 10

// clang-format off
constexpr auto kRecognition = FormsTable("recognition", 20)({
    // upper face, for one, for many
    {12, {"certain he knows the character from somewhere, but he is mistaken.",
          "certain they know the character from somewhere, but they are mistaken."}},
    {20, {"certain he knows the character, and he is right.",
          "certain they know the character, and they are right."}},
});

constexpr Forms kMissingCompanion{"searching for a missing companion."};
constexpr Forms kRecruiting{"recruiting for an expedition."};

// Activity of a small party: d20.
constexpr auto kErrands = MakeTable<Activity>("non-humans' errand", 20)({
    // upper face, activity
    { 5, {kMissingCompanion}},
    {10, {{"bearing a message."}}},
    {15, {kRecruiting}},
    {18, {{"in search of wisdom."}}},
    {19, {{"questing."}}},
    {20, {{}, {kRecognition, &Desk::Roll4}}},
});

// Activity of a party of two to four: d20.
constexpr auto kTroubles = MakeTable<Activity>("non-humans' business", 20)({
    // upper face, activity
    { 3, {kMissingCompanion}},
    { 8, {{"hunting the thieves who took his treasure.",
           "hunting the thieves who took their treasure."}}},
    {10, {{"tracking the killer of a companion."}}},
    {13, {kRecruiting}},
    {14, {{"buying provisions."}}},
    {15, {{"letting off steam."}}},
    {17, {{"helpless, having just been robbed."}}},
    {18, {{"seeking work as an armourer.", "seeking work as armourers."}}},
    {19, {{"drunk."}}},
    {20, {{}, {kRecognition, &Desk::Roll4}}},
});

// Activity of a larger band: d20.
constexpr auto kCaptives = MakeTable<Activity>("non-humans' plight", 20)({
    // upper face, activity
    {12, {{"a shackled captive, shown off to the crowd in a triumph.",
           "shackled captives, shown off to the crowd in a triumph."}}},
    {15, {{"being escorted under guard to headquarters for interrogation."}}},
    {17, {{"in the service of a Magi, travelling with him, his apprentice and a band of "}, {},
          Tell<kWarriors>}},
    {18, {{"part of the road-building workgang."}}},
    {19, {{"fleeing captivity, making for the city gates."}}},
    {20, {{"looting a shop nearby."}}},
});

// Who attacks the city: d20.
constexpr auto kAttack = TextTable("attackers", 20)({
    // upper face, sentence
    { 5, "The city is under attack by a dragon."},
    {10, "The city is under attack by two dragons."},
    {14, "The city is under attack by a demon."},
    {17, "The city is under attack by two demons."},
    {19, "The city is under attack by three demons."},
    {20, "The city is under attack by four demons."},
});
// clang-format on

enum class Shape { Group, Beast, Undead, Attack };

// A situation: its shape; for a group, the die of its size and the activities that
// follow, whose face stays in Roll3 (none for a group that is only named); for the
// others, what stands before and after the creature.
struct Situation {
  Shape shape;
  int groupDie = 0;
  FollowOn<Activity> activities = {};
  std::string_view before = {};
  std::string_view after = {};
};

// clang-format off
constexpr auto kSituations = MakeTable<Situation>("non-human situation", 20)({
    // upper face, shape, group die, activities, before, after
    { 3, {Shape::Group,   6, {kErrands,  &Desk::Roll3}}},
    { 9, {Shape::Group,   4, {kTroubles, &Desk::Roll3}}},
    {12, {Shape::Group,  10, {kCaptives, &Desk::Roll3}}},
    {14, {Shape::Group,  10}},
    {15, {Shape::Beast,   0, {}, "Wear-"}},
    {16, {Shape::Beast,   0, {}, "Magi in ", " form."}},
    {19, {Shape::Undead,  0, {}, {},
          " on the loose, rampaging through the city and cutting down all who stand in the way.  "
          "The wizard who commands them is far away."}},
    {20, {Shape::Attack}},
});
// clang-format on

// The verb after a group's name, in the form of its size.
constexpr Forms kIs{" is ", " are "};

// Starts EncounterText with "One gnome is " or "3 gnomes are " for a group that goes on
// with its activity, "One gnome." or "3 gnomes." for one that is only named. The die of
// its size, drawn by the caller, comes before the name.
void GroupText(Desk& desk, const Situation& situation, int size) {
  const std::string_view people = Non_humans(desk, size != 1);
  desk.EncounterText.clear();
  Append(desk.EncounterText, Group{size, "One ", {}, " "}, people,
         situation.activities ? kIs.For(size) : ".");
}

void Activities(Desk& desk, const FollowOn<Activity>& activities, int size) {
  const Activity& activity = desk.Roll(activities);
  desk.EncounterText += activity.text.For(size);
  if (activity.further) desk.EncounterText += desk.Roll(activity.further).For(size);
  if (activity.more != nullptr) activity.more(desk, desk.EncounterText);
}

}  // namespace

void Non_human(Desk& desk) {
  desk.Heading(" Non-human");
  const Situation& situation = desk.Roll(kSituations, desk.Roll1);
  switch (situation.shape) {
    case Shape::Group: {
      const int size = desk.d(situation.groupDie, "group size");
      desk.Roll2 = size;
      GroupText(desk, situation, size);
      if (situation.activities) Activities(desk, situation.activities, size);
      break;
    }
    case Shape::Beast:
      desk.EncounterText.clear();
      Append(desk.EncounterText, situation.before, Animals(desk), situation.after);
      break;
    case Shape::Undead:
      desk.EncounterText.clear();
      Undead(desk, desk.EncounterText);
      desk.EncounterText += situation.after;
      break;
    case Shape::Attack: desk.EncounterText = desk.Roll(kAttack, desk.Roll3); break;
  }
  desk.Paragraph();
}

}  // namespace quendrel
