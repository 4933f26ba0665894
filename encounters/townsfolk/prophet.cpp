// The wandering prophet of the street, whose words the holy man borrows too.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// The prophet table is drawn first; its follow-ons stand after it, in the order of its
// rows, declared here so that the rows may name them.
extern const Table<Clause, 9> kReactions;
extern const Table<Clause, 2> kBumpRecognition;
extern const Table<Clause, 3> kSermon;
extern const Table<Clause, 5> kCharge;
extern const Table<Clause, 2> kRecognition;

constexpr Number kTrance({1, 10, 1, "trance minutes"}, " minutes.");

// clang-format off
// Prophet: d20; upper face, what the characters meet, follow-on, what comes last.
constexpr auto kProphet = MakeTable<Clause>("prophet", 20)({
    { 3, {"The prophet bumps into one of the characters and ", kReactions}},
    {10, {"The characters see the prophet telling a crowd about ", kSermon}},
    {12, {"Street urchins harass the prophet before the characters' eyes."}},
    {15, {"The prophet offers to lead the party in search of a treasure that was shown to "
          "him in a dream."}},
    {16, {"The prophet drops into a trance before the characters.  The trance lasts ", {},
          Tell<kTrance>}},
    {18, {"Guards carry the prophet off for foretelling ", kCharge}},
    {19, {"The prophet knows one of the characters from a vision of the future."}},
    {20, {"", kRecognition}},
});
// clang-format on

// clang-format off
// Reaction: d20; upper face, what completes the bump, follow-on.
constexpr Table<Clause, 9> kReactions = MakeTable<Clause>("reaction", 20)({
    { 2, "foretells that evil will befall the characters."},
    { 5, "takes offence."},
    { 8, "asks for a donation."},
    {11, "offers a prophecy in return for a donation."},
    {13, "gives that character a prophecy free of charge."},
    {16, "apologises."},
    {18, "blesses that character."},
    {19, "slips that character a secret note."},
    {20, {"", kBumpRecognition}},
});
// clang-format on

// Bump recognition: d20; upper face, how he takes the character he bumped into.
constexpr Table<Clause, 2> kBumpRecognition = MakeTable<Clause>("recognition", 20)({
    {4,  "mistakenly believes he recognizes him or her."},
    {20, "recognizes him or her."                       },
});

// Sermon: d20; upper face, what he tells the crowd about.
constexpr Table<Clause, 3> kSermon = MakeTable<Clause>("sermon", 20)({
    {10, "impending doom."       },
    {15, "the road to salvation."},
    {20, "some obscure future."  },
});

// Charge: d20; upper face, what he is carried off for foretelling.
constexpr Table<Clause, 5> kCharge = MakeTable<Clause>("charge", 20)({
    {5,  "treason."                 },
    {10, "heresy."                  },
    {15, "the death of a major NPC."},
    {19, "civil insurrection."      },
    {20, "a natural disaster."      },
});

// Recognition: d20; upper face, whether he knows the character rightly.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {10, "The prophet mistakenly believes he recognizes one of the characters."},
    {20, "The prophet correctly recognizes one of the characters."             },
});

}  // namespace

void prophet(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kProphet));
}

}  // namespace quendrel
