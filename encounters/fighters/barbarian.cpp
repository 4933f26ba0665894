// Tribesmen from the wilderness loose in the streets: where they come from, how many
// (one alone up to a whole band with its shaman and an escort of guards), and what they
// are up to. PluralFlag carries the size of the group from the first paragraph into
// the wording of the second.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Terrain: d20; upper face, fragment (spaced both sides, it stands between words).
// clang-format off
constexpr auto kTerrain = TextTable("terrain", 20, {
    { 5, " mountain "},
    { 9, " forest "},
    {13, " steppes "},
    {18, " swamp "},
    {20, " desert "},
});
// clang-format on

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
constexpr auto kGroup = MakeTable<GroupRow>("barbarian group", 20, {
    {10, {Size::Few,            "One",   "barbarian", false}},
    {14, {Size::Few,            "Two",   "barbarians"}},
    {16, {Size::Few,            "Three", "barbarians"}},
    {18, {Size::Few,            "Six",   "barbarians"}},
    {19, {Size::BandOfBandDie}},
    {20, {Size::BandOfFreshDie}},
});
// clang-format on

constexpr std::string_view kBandClause =
    "barbarians with their women and children, and one shaman or magician ";

// An activity: its wording for one barbarian and for a group, and the table, if any,
// that completes it.
struct Activity {
  Forms text;
  const TableView<Forms>* followOn = nullptr;
};

// Completes the bump: begins with " and" or a comma, ends with a full stop.
// clang-format off
constexpr auto kReaction = FormsTable("barbarian's reaction", 20, {
    { 4, {" and ignores the character."}},
    {10, {", grows angry and demands an apology."}},
    {15, {" and accuses the character of theft."}},
    {19, {", feels lonely and offers the character a drink."}},
    {20, {" and attacks the character."}},
});

// Whom the barbarian insults.
constexpr auto kInsulted = FormsTable("insulted", 20, {
    { 5, {"nobleman/town official."}},
    {10, {"magician."}},
    {12, {"another tribesman."}},
    {18, {"townguard."}},
    {20, {"characters."}},
});

// Whom the barbarian brawls with.
constexpr auto kBrawl = FormsTable("brawling with", 20, {
    { 6, {"another tribe."}},
    {10, {"slavers."}},
    {15, {"townguard."}},
    {20, {"anyone convenient."}},
});

// What the avenger needs: singular, plural.
constexpr auto kNeed = FormsTable("avenger's need", 20, {
    { 6, {"needs help.",                                 "need help."}},
    {15, {"needs information.",                          "need information."}},
    {20, {"is attacking his quarry at this very moment.", "are attacking their quarry at this very moment."}},
});

// Why the scouts came ahead. A lone scout seeks jobs, a party a job: so it was given.
constexpr auto kPurpose = FormsTable("scouts' purpose", 20, {
    { 8, {"seeking new land to settle."}},
    {12, {"seeking jobs.", "seeking a job."}},
    {14, {"on sacred quest."}},
    {16, {"of a tribe out for revenge on a known non-player character."}},
    {18, {"of a tribe planning a raid on this town."}},
    {19, {"seeking food for the tribe."}},
    {20, {"seeking a saviour for the tribe."}},
});
// clang-format on

constexpr TableView<Forms> kReactionView = kReaction;
constexpr TableView<Forms> kInsultedView = kInsulted;
constexpr TableView<Forms> kBrawlView = kBrawl;
constexpr TableView<Forms> kNeedView = kNeed;
constexpr TableView<Forms> kPurposeView = kPurpose;

// Activity: d20; upper face, {singular, plural} wording, follow-on table.
// clang-format off
constexpr auto kActivity = MakeTable<Activity>("barbarian activity", 20, {
    { 4, {{"The barbarian bumps into a character",
           "One barbarian of the group bumps into a character"},                       &kReactionView}},
    { 5, {{"The barbarian is seen being mocked by urchins and townsfolk.",
           "The barbarians are seen being mocked by urchins and townsfolk."}}},
    { 7, {{"The barbarian is seen pestering women in the streets and taverns.",
           "The barbarians are seen pestering women in the streets and taverns."}}},
    {10, {{"The barbarian is insulting ",
           "The barbarians are insulting "},                                            &kInsultedView}},
    {12, {{"The barbarian is brawling with ",
           "The barbarians are brawling with "},                                        &kBrawlView}},
    {14, {{"The barbarian is lost and lonely.  He seeks the characters' friendship.",
           "The barbarians are lost and worried.  They seek the characters' friendship."}}},
    {16, {{"The barbarian is hunting an enemy for revenge, and ",
           "The barbarians are hunting an enemy for revenge, and "},                    &kNeedView}},
    {17, {{"The barbarian is hiring hands for a journey to a place the characters know.",
           "The barbarians are hiring hands for a journey to a place the characters know."}}},
    {18, {{"The barbarian is peddling tribal wares of little worth.",
           "The barbarians are peddling tribal wares of little worth."}}},
    {20, {{"The barbarian is a scout sent ahead ",
           "The barbarians are a scouting party sent ahead "},                          &kPurposeView}},
});
// clang-format on

std::string_view Wording(const Forms& forms, bool plural) {
  return plural ? forms.many : forms.one;
}

}  // namespace

void Barbarian(Desk& desk) {
  desk.Heading(" Uncivilized barbarian");

  const std::string_view terrain = desk.Roll(kTerrain);
  desk.EncounterText = terrain;

  // All three are drawn whatever the group turns out to be.
  const Rolled<GroupRow> group = desk.RollFace(kGroup);
  const int bandDie = desk.d(20, "band size");
  const int escortDie = desk.d(4, "escort");
  desk.Roll3 = bandDie;
  desk.Roll5 = escortDie;
  desk.PluralFlag = true;

  if (group.value.size == Size::Few) {
    desk.EncounterText = group.value.word;
    desk.EncounterText.append(terrain).append(group.value.noun);
    desk.PluralFlag = group.value.plural;
  } else {
    const int members =
        group.value.size == Size::BandOfBandDie ? bandDie + 10 : desk.d(20, "band size") + 20;
    // The terrain fragment brings its own leading space: two stand after the count.
    desk.EncounterText.clear();
    AppendNumber(desk.EncounterText, members);
    desk.EncounterText.append(" ").append(terrain).append(kBandClause);
    const int points = desk.d(20, "shaman's extra points");
    desk.EncounterText.append("of ");
    AppendNumber(desk.EncounterText, 3 * points);
    desk.EncounterText.append(" extra points.");
    // The escort's size is drawn even when no escort comes.
    const int escortSize = desk.d(10, "escort size");
    desk.Roll3 = escortSize;
    if (escortDie <= 2) {
      desk.EncounterText.append("  With an escort of ");
      AppendNumber(desk.EncounterText, escortSize + 10);
      desk.EncounterText.append(" townguard watching over them.");
    }
  }
  desk.Paragraph();

  const Rolled<Activity> activity = desk.RollFace(kActivity);
  desk.Roll1 = activity.face;
  desk.EncounterText = Wording(activity.value.text, desk.PluralFlag);
  if (activity.value.followOn != nullptr) {
    const Rolled<Forms> followOn = desk.RollFace(*activity.value.followOn);
    desk.Roll1 = followOn.face;
    desk.EncounterText.append(Wording(followOn.value, desk.PluralFlag));
  }
  desk.Paragraph();
}

}  // namespace quendrel
