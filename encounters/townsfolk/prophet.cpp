// Religious figures of the street: the wandering prophet, and the ascetic holy man who
// sometimes prophesies in the prophet's words.
#include <string>

#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// ---- prophet ----

// The follow-on die a prophet's row is completed with, if any.
enum class ProphetFollowOn { None, Reaction, Sermon, Trance, Charge, Recognition };

struct ProphetRow {
  ProphetFollowOn followOn;
  std::string_view text;
};

constexpr auto kProphetRows = MakeTable<ProphetRow>(
    "prophet", 20,
    {{3, {ProphetFollowOn::Reaction, "The prophet bumps into one of the characters and "}},
     {10, {ProphetFollowOn::Sermon, "The characters see the prophet telling a crowd about "}},
     {12,
      {ProphetFollowOn::None, "Street urchins harass the prophet before the characters' eyes."}},
     {15,
      {ProphetFollowOn::None,
       "The prophet offers to lead the party in search of a treasure "
       "that was shown to him in a dream."}},
     {16,
      {ProphetFollowOn::Trance,
       "The prophet drops into a trance before the characters.  The trance lasts "}},
     {18, {ProphetFollowOn::Charge, "Guards carry the prophet off for foretelling "}},
     {19,
      {ProphetFollowOn::None,
       "The prophet knows one of the characters from a vision of the future."}},
     {20, {ProphetFollowOn::Recognition, ""}}});

// Completes the bump into a character; row 20 is told by a recognition die of its own.
struct Reaction {
  bool recognition;
  std::string_view text;
};

constexpr auto kReactions =
    MakeTable<Reaction>("reaction", 20,
                        {{2, {false, "foretells that evil will befall the characters."}},
                         {5, {false, "takes offence."}},
                         {8, {false, "asks for a donation."}},
                         {11, {false, "offers a prophecy in return for a donation."}},
                         {13, {false, "gives that character a prophecy free of charge."}},
                         {16, {false, "apologises."}},
                         {18, {false, "blesses that character."}},
                         {19, {false, "slips that character a secret note."}},
                         {20, {true, ""}}});

constexpr auto kBumpRecognition = TextTable(
    "recognition", 20,
    {{4, "mistakenly believes he recognizes him or her."}, {20, "recognizes him or her."}});

constexpr auto kSermon = TextTable(
    "sermon", 20,
    {{10, "impending doom."}, {15, "the road to salvation."}, {20, "some obscure future."}});

constexpr auto kCharge = TextTable("charge", 20,
                                   {{5, "treason."},
                                    {10, "heresy."},
                                    {15, "the death of a major NPC."},
                                    {19, "civil insurrection."},
                                    {20, "a natural disaster."}});

constexpr auto kRecognition =
    TextTable("recognition", 20,
              {{10, "The prophet mistakenly believes he recognizes one of the characters."},
               {20, "The prophet correctly recognizes one of the characters."}});

// ---- holy man ----

constexpr std::string_view kHolyMan = "A holy man wearing a loincloth and carrying a staff";

constexpr auto kAcolyte =
    TextTable("acolyte", 2, {{1, ", assisted by an acolyte with a begging bowl,"}, {2, ""}});

// The follow-on a predicate is completed with, if any.
enum class HolyManFollowOn { None, Prophecy, Days, Geas, HolyWar, OddReligion };

struct Predicate {
  HolyManFollowOn followOn;
  std::string_view text;
};

constexpr auto kPredicates = MakeTable<Predicate>(
    "holy man", 20,
    {{1, {HolyManFollowOn::Prophecy, " is prophesying.  "}},
     {5, {HolyManFollowOn::None, " preaches to a crowd for the cult of a local deity."}},
     {11, {HolyManFollowOn::Days, " is predicting that the world will end in "}},
     {14, {HolyManFollowOn::Geas, " lays a geas on "}},
     {16, {HolyManFollowOn::HolyWar, " is preaching a holy war.  "}},
     {19, {HolyManFollowOn::OddReligion, " is preaching an \"odd\" religion.  "}},
     {20,
      {HolyManFollowOn::None,
       " will bless or curse the characters, whichever suits the game master's mood."}}});

constexpr auto kGeasTarget = TextTable(
    "geas", 20, {{15, "the non-human characters in the party."}, {20, "the characters."}});

constexpr auto kHolyWar =
    TextTable("holy war", 20,
              {{10, "The crowd ignores him."},
               {19, "The town guard arrives to arrest him for stirring up a riot."},
               {20, "The crowd roars for blood and will follow him anywhere."}});

constexpr auto kOddReligion =
    TextTable("odd religion", 20,
              {{10, "The crowd ignores him."},
               {19, "The town guard arrives to arrest him for heresy."},
               {20, "A small band of converts attacks the characters as unbelievers."}});

}  // namespace

void prophet(Desk& desk, std::string& target) {
  target.clear();
  const ProphetRow& row = desk.Roll(kProphetRows);
  target = row.text;
  switch (row.followOn) {
    case ProphetFollowOn::None: break;
    case ProphetFollowOn::Reaction: {
      const Reaction& reaction = desk.Roll(kReactions);
      target += reaction.recognition ? desk.Roll(kBumpRecognition) : reaction.text;
      break;
    }
    case ProphetFollowOn::Sermon: target += desk.Roll(kSermon); break;
    case ProphetFollowOn::Trance:
      target += std::to_string(desk.d(10, "trance minutes") + 1);
      target += " minutes.";
      break;
    case ProphetFollowOn::Charge: target += desk.Roll(kCharge); break;
    case ProphetFollowOn::Recognition: target += desk.Roll(kRecognition); break;
  }
}

void holyman(Desk& desk, std::string& target) {
  target = kHolyMan;
  target += desk.Roll(kAcolyte);
  const Predicate& predicate = desk.Roll(kPredicates);
  target += predicate.text;
  switch (predicate.followOn) {
    case HolyManFollowOn::None: break;
    case HolyManFollowOn::Prophecy: {
      // A string of our own: the prophet empties whatever it is given.
      std::string prophecy;
      prophet(desk, prophecy);
      target += prophecy;
      break;
    }
    case HolyManFollowOn::Days:
      target += std::to_string(desk.d(19, "days left") + 1);
      target += " days.";
      break;
    case HolyManFollowOn::Geas:
      target += desk.Roll(kGeasTarget);
      target += "  Each of them gets a save of 5D vs. IQ.";
      break;
    case HolyManFollowOn::HolyWar: target += desk.Roll(kHolyWar); break;
    case HolyManFollowOn::OddReligion: target += desk.Roll(kOddReligion); break;
  }
}

}  // namespace quendrel
