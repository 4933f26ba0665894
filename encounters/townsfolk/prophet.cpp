// The wandering prophet of the street, whose words the holy man borrows too.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

constexpr Number kTrance{{1, 10, 1, "trance minutes"}, " minutes."};

// clang-format off
// Bump recognition: d20; upper face, how he takes the character he bumped into.
constexpr auto kBumpRecognition = MakeTable<Clause>("recognition", 20)({
    { 4, {"mistakenly believes he recognizes him or her."}},
    {20, {"recognizes him or her."}},
});

// Reaction: d20; upper face, follow-on, what completes the bump.
constexpr auto kReactions = MakeTable<Clause>("reaction", 20)({
    { 2, {                  "foretells that evil will befall the characters."}},
    { 5, {                  "takes offence."}},
    { 8, {                  "asks for a donation."}},
    {11, {                  "offers a prophecy in return for a donation."}},
    {13, {                  "gives that character a prophecy free of charge."}},
    {16, {                  "apologises."}},
    {18, {                  "blesses that character."}},
    {19, {                  "slips that character a secret note."}},
    {20, {kBumpRecognition, ""}},
});

// Sermon: d20; upper face, what he tells the crowd about.
constexpr auto kSermon = MakeTable<Clause>("sermon", 20)({
    {10, {"impending doom."}},
    {15, {"the road to salvation."}},
    {20, {"some obscure future."}},
});

// Charge: d20; upper face, what he is carried off for foretelling.
constexpr auto kCharge = MakeTable<Clause>("charge", 20)({
    { 5, {"treason."}},
    {10, {"heresy."}},
    {15, {"the death of a major NPC."}},
    {19, {"civil insurrection."}},
    {20, {"a natural disaster."}},
});

// Recognition: d20; upper face, whether he knows the character rightly.
constexpr auto kRecognition = MakeTable<Clause>("recognition", 20)({
    {10, {"The prophet mistakenly believes he recognizes one of the characters."}},
    {20, {"The prophet correctly recognizes one of the characters."}},
});

// Prophet: d20; upper face, follow-on, what the characters meet.
constexpr auto kProphet = MakeTable<Clause>("prophet", 20)({
    { 3, {kReactions,    "The prophet bumps into one of the characters and "}},
    {10, {kSermon,       "The characters see the prophet telling a crowd about "}},
    {12, {               "Street urchins harass the prophet before the characters' eyes."}},
    {15, {               "The prophet offers to lead the party in search of a treasure that was "
                         "shown to him in a dream."}},
    {16, {Tell<kTrance>, "The prophet drops into a trance before the characters.  The trance "
                         "lasts "}},
    {18, {kCharge,       "Guards carry the prophet off for foretelling "}},
    {19, {               "The prophet knows one of the characters from a vision of the future."}},
    {20, {kRecognition,  ""}},
});
// clang-format on

}  // namespace

void prophet(Desk& desk, std::string& target) {
  target.clear();
  Tell(desk, target, desk.Roll(kProphet));
}

}  // namespace quendrel
