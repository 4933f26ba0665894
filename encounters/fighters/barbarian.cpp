// Tribesmen from the wilderness loose in the streets: where they come from, how many
// (one alone up to a whole band with its shaman and an escort of guards), and what they
// are up to. PluralFlag carries the size of the group from the first paragraph into
// the wording of the second.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Terrain: d20; upper face, fragment (spaced both sides, it stands between words).
constexpr auto kTerrain = TextTable("terrain", 20)({
    {5,  " mountain "},
    {9,  " forest "  },
    {13, " steppes " },
    {18, " swamp "   },
    {20, " desert "  },
});

// A group row: its number word and noun, or a band whose size comes from further dice.
enum class Size { Few, BandOfBandDie, BandOfFreshDie };

struct GroupRow {
  Size size;
  std::string_view word = {};  // "One", "Two", ...; a band is counted in digits
  std::string_view noun = {};
  bool plural = true;
};

// Group size: d20; upper face, how it is counted, number word, noun, more than one.
// clang-format off
constexpr auto kGroup = MakeTable<GroupRow>("barbarian group", 20)({
    {10, {Size::Few,            "One",   "barbarian", false}},
    {14, {Size::Few,            "Two",   "barbarians"}},
    {16, {Size::Few,            "Three", "barbarians"}},
    {18, {Size::Few,            "Six",   "barbarians"}},
    {19, {Size::BandOfBandDie}},
    {20, {Size::BandOfFreshDie}},
});
// clang-format on

// The activity's follow-ons stand after it, in the order of its rows, declared here so
// that its rows may name them. Each follow-on's face takes the activity's place in Roll1.
extern const Table<Clause, 5> kReaction;
extern const Table<Clause, 5> kInsulted;
extern const Table<Clause, 4> kBrawl;
extern const Table<Clause, 3> kNeed;
extern const Table<Clause, 7> kPurpose;

// clang-format off
// Activity: d20; upper face, wording for one barbarian and for a group, follow-on table.
constexpr auto kActivity = MakeTable<Clause>("barbarian activity", 20)({
    { 4, {{"The barbarian bumps into a character",
           "One barbarian of the group bumps into a character"}, {kReaction, &Desk::Roll1}}},
    { 5, {"The barbarian is seen being mocked by urchins and townsfolk.",
          "The barbarians are seen being mocked by urchins and townsfolk."}},
    { 7, {"The barbarian is seen pestering women in the streets and taverns.",
          "The barbarians are seen pestering women in the streets and taverns."}},
    {10, {{"The barbarian is insulting ",
           "The barbarians are insulting "}, {kInsulted, &Desk::Roll1}}},
    {12, {{"The barbarian is brawling with ",
           "The barbarians are brawling with "}, {kBrawl, &Desk::Roll1}}},
    {14, {"The barbarian is lost and lonely.  He seeks the characters' friendship.",
          "The barbarians are lost and worried.  They seek the characters' friendship."}},
    {16, {{"The barbarian is hunting an enemy for revenge, and ",
           "The barbarians are hunting an enemy for revenge, and "}, {kNeed, &Desk::Roll1}}},
    {17, {"The barbarian is hiring hands for a journey to a place the characters know.",
          "The barbarians are hiring hands for a journey to a place the characters know."}},
    {18, {"The barbarian is peddling tribal wares of little worth.",
          "The barbarians are peddling tribal wares of little worth."}},
    {20, {{"The barbarian is a scout sent ahead ",
           "The barbarians are a scouting party sent ahead "}, {kPurpose, &Desk::Roll1}}},
});
// clang-format on

// Completes the bump: begins with " and" or a comma, ends with a full stop.
constexpr Table<Clause, 5> kReaction = MakeTable<Clause>("barbarian's reaction", 20)({
    {4,  " and ignores the character."                     },
    {10, ", grows angry and demands an apology."           },
    {15, " and accuses the character of theft."            },
    {19, ", feels lonely and offers the character a drink."},
    {20, " and attacks the character."                     },
});

// Whom the barbarian insults.
constexpr Table<Clause, 5> kInsulted = MakeTable<Clause>("insulted", 20)({
    {5,  "nobleman/town official."},
    {10, "magician."              },
    {12, "another tribesman."     },
    {18, "townguard."             },
    {20, "characters."            },
});

// Whom the barbarian brawls with.
constexpr Table<Clause, 4> kBrawl = MakeTable<Clause>("brawling with", 20)({
    {6,  "another tribe."    },
    {10, "slavers."          },
    {15, "townguard."        },
    {20, "anyone convenient."},
});

// clang-format off
// What the avenger needs: singular, plural.
constexpr Table<Clause, 3> kNeed = MakeTable<Clause>("avenger's need", 20)({
    { 6, {"needs help.",                                  "need help."}},
    {15, {"needs information.",                           "need information."}},
    {20, {"is attacking his quarry at this very moment.", "are attacking their quarry at this "
                                                          "very moment."}},
});

// Why the scouts came ahead. A lone scout seeks jobs, a party a job: so it was given.
constexpr Table<Clause, 7> kPurpose = MakeTable<Clause>("scouts' purpose", 20)({
    { 8, "seeking new land to settle."},
    {12, {"seeking jobs.", "seeking a job."}},
    {14, "on sacred quest."},
    {16, "of a tribe out for revenge on a known non-player character."},
    {18, "of a tribe planning a raid on this town."},
    {19, "seeking food for the tribe."},
    {20, "seeking a saviour for the tribe."},
});
// clang-format on

}  // namespace

void Barbarian(Desk& desk) {
  desk.Heading(" Uncivilized barbarian");

  const std::string_view terrain = desk.Roll(kTerrain);
  // All three are drawn whatever the group turns out to be.
  const GroupRow& group = desk.Roll(kGroup);
  const int bandDie = desk.d(20, "band size");
  const int escortDie = desk.d(4, "escort");
  desk.Roll3 = bandDie;
  desk.Roll5 = escortDie;
  desk.PluralFlag = group.plural;

  desk.EncounterText.clear();
  if (group.size == Size::Few) {
    Append(desk.EncounterText, group.word, terrain, group.noun);
  } else {
    const int members =
        group.size == Size::BandOfBandDie ? bandDie + 10 : desk.d(20, "band size") + 20;
    const int points = desk.d(20, "shaman's extra points");
    // The terrain fragment brings its own leading space: two stand after the count.
    Append(desk.EncounterText, members, ' ', terrain,
           "barbarians with their women and children, and one shaman or magician of ", 3 * points,
           " extra points.");
    // The escort's size is drawn even when no escort comes.
    desk.Roll3 = desk.d(10, "escort size");
    if (escortDie <= 2) {
      Append(desk.EncounterText, "  With an escort of ", desk.Roll3 + 10,
             " townguard watching over them.");
    }
  }
  desk.Paragraph();

  // The second paragraph knows the group only by PluralFlag: any number above one reads
  // alike.
  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kActivity, desk.Roll1), desk.PluralFlag ? 2 : 1);
  desk.Paragraph();
}

}  // namespace quendrel
