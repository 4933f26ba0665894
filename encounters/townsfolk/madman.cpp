// The madman, or someone the street takes for one.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

extern const Table<Clause, 3> kPursuer;
extern const Table<Clause, 3> kMagician;

constexpr Number kPremonition({1, 20, 15, "premonition"},
                              "% chance that it is a real premonition.");

// clang-format off
// Madman: d20; upper face, what the characters meet, follow-on, what comes last.
constexpr auto kMadman = MakeTable<Clause>("madman", 20)({
    { 3, {"A madman races screaming along the street.  ", kPursuer}},
    { 7, {"A madman races screaming along the street.  A magician experimented on him, and ",
          kMagician}},
    {12, {"A madman seems to know the character and warns him of doom.  ", {},
          Tell<kPremonition>}},
    {16, {"A madman passes on a piece of obscure information of the game master's choosing."}},
    {18, {"A madman collapses before the characters, foaming at the mouth."}},
    {19, {"What looks like a madman is really an aristocrat, drugged and abducted, who needs "
          "help."}},
    {20, {"A madman who seems nearly normal, apart from a twitch and a little drool, correctly "
          "recognizes the character."}},
});
// clang-format on

// Madman's pursuer: d20; upper face, who or what chases him.
constexpr Table<Clause, 3> kPursuer = MakeTable<Clause>("madman's pursuer", 20)({
    {6,  "The town guard is hot on his heels."                 },
    {10, "A pack of dogs is chasing him."                      },
    {20, "He is fleeing from a figment of his own imagination."},
});

// Magician's subject: d20; upper face, what completes "...experimented on him, and ".
constexpr Table<Clause, 3> kMagician = MakeTable<Clause>("magician's subject", 20)({
    {6,  "now the magician is chasing him."    },
    {12, "now a large bat is chasing him."     },
    {20, "he turns to the characters for help."},
});

}  // namespace

void madman(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kMadman));
}

}  // namespace quendrel
