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

enum class Shape { Group, Beast, Undead, Attack };

// A situation: its shape; for a group, the die of its size; what stands before the
// creature, where it is a beast; and the clause after it, told in the form of the
// group's size, which may read on to what the group is doing (its face in Roll3).
struct Situation {
  Shape shape;
  int groupDie = 0;
  std::string_view before = {};
  Clause after = {};
};

// The verb after a group's name, in the form of its size: "One gnome is ", "3 gnomes
// are ".
constexpr Forms kIs{" is ", " are "};

// What the groups are doing, and the attack on the city, stand after the situations,
// declared here so that the situations may name them.
extern const Table<Clause, 6> kErrands;
extern const Table<Clause, 10> kTroubles;
extern const Table<Clause, 6> kCaptives;
extern const Table<Clause, 6> kAttack;

// clang-format off
// Situation: d20; upper face, shape, group die, before the creature, the clause after it.
constexpr auto kSituations = MakeTable<Situation>("non-human situation", 20)({
    { 3, {Shape::Group,   6, {}, {kIs, {kErrands,  &Desk::Roll3}}}},
    { 9, {Shape::Group,   4, {}, {kIs, {kTroubles, &Desk::Roll3}}}},
    {12, {Shape::Group,  10, {}, {kIs, {kCaptives, &Desk::Roll3}}}},
    {14, {Shape::Group,  10, {}, "."}},
    {15, {Shape::Beast,   0, "Wear-"}},
    {16, {Shape::Beast,   0, "Magi in ", " form."}},
    {19, {Shape::Undead,  0, {}, " on the loose, rampaging through the city and cutting down "
                                 "all who stand in the way.  The wizard who commands them is "
                                 "far away."}},
    {20, {Shape::Attack,  0, {}, {"", {kAttack, &Desk::Roll3}}}},
});
// clang-format on

// What a group is doing, continuing "One gnome is " or "3 gnomes are ", for one and for
// many. A row may go on with a recognition, whose face stays in Roll4, or with a count
// of warriors after its text, kept in Roll4 too.
extern const Table<Clause, 2> kRecognition;

constexpr Forms kMissingCompanion{"searching for a missing companion."};
constexpr Forms kRecruiting{"recruiting for an expedition."};
constexpr Number kWarriors({1, 9, 1, "warriors"}, " warriors.", &Desk::Roll4);  // 2 to 10

// clang-format off
// Activity of a small party: d20; upper face, activity.
constexpr Table<Clause, 6> kErrands = MakeTable<Clause>("non-humans' errand", 20)({
    { 5, kMissingCompanion},
    {10, "bearing a message."},
    {15, kRecruiting},
    {18, "in search of wisdom."},
    {19, "questing."},
    {20, {"", {kRecognition, &Desk::Roll4}}},
});

// Activity of a party of two to four: d20; upper face, activity.
constexpr Table<Clause, 10> kTroubles = MakeTable<Clause>("non-humans' business", 20)({
    { 3, kMissingCompanion},
    { 8, {"hunting the thieves who took his treasure.",
          "hunting the thieves who took their treasure."}},
    {10, "tracking the killer of a companion."},
    {13, kRecruiting},
    {14, "buying provisions."},
    {15, "letting off steam."},
    {17, "helpless, having just been robbed."},
    {18, {"seeking work as an armourer.", "seeking work as armourers."}},
    {19, "drunk."},
    {20, {"", {kRecognition, &Desk::Roll4}}},
});

// Activity of a larger band: d20; upper face, activity, what comes last.
constexpr Table<Clause, 6> kCaptives = MakeTable<Clause>("non-humans' plight", 20)({
    {12, {"a shackled captive, shown off to the crowd in a triumph.",
          "shackled captives, shown off to the crowd in a triumph."}},
    {15, "being escorted under guard to headquarters for interrogation."},
    {17, {"in the service of a Magi, travelling with him, his apprentice and a band of ", {},
          Tell<kWarriors>}},
    {18, "part of the road-building workgang."},
    {19, "fleeing captivity, making for the city gates."},
    {20, "looting a shop nearby."},
});

// Recognition: d20; upper face, for one, for many.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {12, {"certain he knows the character from somewhere, but he is mistaken.",
          "certain they know the character from somewhere, but they are mistaken."}},
    {20, {"certain he knows the character, and he is right.",
          "certain they know the character, and they are right."}},
});
// clang-format on

// Who attacks the city: d20; upper face, sentence.
constexpr Table<Clause, 6> kAttack = MakeTable<Clause>("attackers", 20)({
    {5,  "The city is under attack by a dragon."    },
    {10, "The city is under attack by two dragons." },
    {14, "The city is under attack by a demon."     },
    {17, "The city is under attack by two demons."  },
    {19, "The city is under attack by three demons."},
    {20, "The city is under attack by four demons." },
});

}  // namespace

void Non_human(Desk& desk) {
  desk.Heading(" Non-human");
  const Situation& situation = desk.Roll(kSituations, desk.Roll1);
  std::string& text = desk.EncounterText;
  text.clear();
  // What stands before the clause: the group's name ("One gnome", "3 gnomes"), whose
  // size is drawn before the people, the beast or the dead; the attack is its clause.
  int size = 1;
  switch (situation.shape) {
    case Shape::Group:
      size = desk.d(situation.groupDie, "group size");
      desk.Roll2 = size;
      Append(text, Group{size, "One ", {}, " "}, Non_humans(desk, size != 1));
      break;
    case Shape::Beast: Append(text, situation.before, Animals(desk)); break;
    case Shape::Undead: Undead(desk, text); break;
    case Shape::Attack: break;
  }
  Tell(desk, text, situation.after, size);
  desk.Paragraph();
}

}  // namespace quendrel
