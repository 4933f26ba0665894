// Slavers, slave coffles with their recognition chain, and work gangs: exact paths over
// the row boundaries and joins, and the kinds' rows in the sweep over every kind
// (tests/sweep.h).
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "encounters/generators.h"
#include "encounters/slavery/recognition_chain.h"
#include "engine/location_tables.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

// Feeds fixed dice faces to the generators Slaver, Slave and Workgang and compares the lines they
// write, and the state they leave, with literal expectations. Faces are consumed in draw order, so
// a case lists the dice common to every path first and then those of the branch it takes; an
// added, dropped or reordered draw shifts everything after it. Where the text alone cannot tell
// which die was asked for, the sides of each draw are recorded as well. Rows() then describes the
// same generators to the parameterised KindSweep, whose extra checks work from the roll registers
// left in the state instead of from literal paragraphs.
constexpr Selections kMain{1, 0, 0};
// The members stand in the order setting, street, light, as the triple loop further down fills
// them. The 1 in the middle is the lesser street; kMain differs from this in nothing else.
constexpr Selections kLesser{1, 1, 0};

using strings::Contains;
using strings::StartsWith;

// The layout of the two-paragraph kinds: heading, empty line, the first paragraph, an
// empty line, the event paragraph, which is what EncounterText holds at the end.
void ExpectFiveLines(const Written& written, const std::string& heading) {
  // A reference is enough here, because the caller's Written outlives the call.
  const std::vector<std::string>& lines = written.lines;
  EXPECT_EQ(written.state.EncounterRoll, 42) << "the heading roll stays as it was";
  // A fatal assertion returns only from this helper and the calling test runs on. It protects the
  // indexing below, not indexing done by the caller afterwards.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], heading);
  EXPECT_EQ(lines[1], "");
  ExpectCompleteDescription(lines[2]);
  EXPECT_EQ(lines[3], "");
  // The event paragraph is compared with the state and not with a literal, so the helper serves
  // every event; the callers check the wording themselves.
  EXPECT_EQ(lines[4], written.state.EncounterText);
  // None of the expected texts contains this word, so finding it means that earlier buffer content
  // was carried into the event paragraph instead of being replaced.
  EXPECT_FALSE(Contains(lines[4], "STALE")) << lines[4];
}

// The whole number a paragraph opens with, after `prefix`; -1 if there is none.
int CountAfter(const std::string& text, const std::string& prefix) {
  // An empty prefix fits any text, and the number must then stand at the very start. The -1 lets
  // callers try one opener after another, since the counts they look for are positive.
  if (!StartsWith(text, prefix)) return -1;
  // The scan runs from the end of the prefix to the first character that is not a digit. For "20
  // slavers" and an empty prefix it stops at 2, so the substring is "20". The cast in the loop
  // matters because std::isdigit is undefined for a negative char.
  std::size_t end = prefix.size();
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  // Without this check a text with no digit after the prefix would hand std::stoi an empty string,
  // which makes it throw.
  if (end == prefix.size()) return -1;
  // Only the digits are passed on. A number too large for int would make std::stoi throw, which is
  // no concern for party sizes and sums of money.
  return std::stoi(text.substr(prefix.size(), end - prefix.size()));
}

// ---------------------------------------------------------------------------------------
// Slaver. Faces: the row d20, the small party's two d10, on a lesser street the large
// party's four d6, then the row's own dice.

const std::string kSlaver = "42 Slaver";

// One complete path: the street, all the faces it consumes and the exact paragraph. A row without
// follow-on dice simply has a shorter face list.
struct SlaverCase {
  Selections selections;
  std::vector<int> faces;
  std::string text;  // the whole paragraph
};

// Runs one path and checks the paragraph twice, as the third written line and as the EncounterText
// left in the state, so the two cannot drift apart unnoticed.
void ExpectSlaver(const SlaverCase& c) {
  // Many cases share this code and its line numbers, so the trace names the street and the faces
  // of the case that failed.
  SCOPED_TRACE(::testing::Message() << "street " << c.selections.Street << ", faces "
                                    << ::testing::PrintToString(c.faces));
  const Written written = RunGenerator(Slaver, c.faces, {.selections = c.selections});
  EXPECT_EQ(written.state.EncounterRoll, 42) << "the heading roll stays as it was";
  ExpectThreeLines(written.lines, kSlaver);
  // Repeated after ExpectThreeLines because a fatal failure in a helper does not stop this
  // function, and lines[2] must exist before it is read.
  ASSERT_EQ(written.lines.size(), 3u);
  EXPECT_EQ(written.lines[2], c.text);
  EXPECT_EQ(written.state.EncounterText, c.text);
}

// Cases sit on both sides of the places where the wording changes. After a jostle on rows 5 to 7 a
// follow-on of 8 gives the shadowing and 9 the deserted spot, 18 still gives the latter, and 19
// and 20 each have their own ending. The party is the sum of the two faces after the row, so {5,
// 3, 4, 8} opens with 7.
TEST(Slaver, MainStreetRowsAndFollowOns) {
  const std::string jostles =
      " slavers.  One of them jostles one of the characters to gauge whether any of his "
      "attributes exceeds 15.  If so, the slaver will ";
  const std::string pestered = " slavers are being pestered by a gang of street urchins ";
  // Ends at the full stop with no trailing spaces, because the plain form is the whole paragraph;
  // the two spaces belong to the follow-on sentence that is sometimes joined on.
  const std::string searching = " slavers are searching the street for a runaway slave.";
  const std::string knows = " slavers.  One of them ";
  const std::string acquaintance =
      "someone he knows: a friend, a partner, a former slave or the like.";
  const SlaverCase cases[] = {
      {kMain, {1, 1, 1}, "2 slavers.  One of them bumps into one of the characters by accident."},
      {kMain,
       {4, 10, 10},
       "20 slavers.  One of them bumps into one of the characters by accident."},
      {kMain,
       {5, 3, 4, 8},
       "7" + jostles + "shadow the character, waiting for a chance to seize him or her."},
      {kMain,
       {7, 1, 1, 9},
       "2" + jostles + "trick the character into some deserted spot and seize him or her there."},
      {kMain,
       {6, 1, 1, 18},
       "2" + jostles + "trick the character into some deserted spot and seize him or her there."},
      {kMain, {5, 1, 1, 19}, "2" + jostles + "offer the character work as his assistant."},
      {kMain, {5, 1, 1, 20}, "2" + jostles + "try to hire the character for a mission."},
      {kMain, {8, 2, 3, 5}, "5" + pestered + "for no reason but principle."},
      {kMain,
       {8, 2, 3, 6},
       "5" + pestered +
           "as a distraction so that one of them can free a captured relative or gang member."},
      {kMain,
       {9, 1, 1, 5},
       "2" + searching + "  They take one of the characters for that very slave."},
      {kMain,
       {15, 1, 1, 1},
       "2" + searching + "  They take one of the characters for that very slave."},
      {kMain, {15, 1, 1, 6}, "2" + searching},
      {kMain, {9, 1, 1, 20}, "2" + searching},
      {kMain, {16, 4, 5}, "Characters see 9 slavers.  One of them is beating a slave."},
      {kMain, {17, 10, 10}, "Characters see 20 slavers.  One of them is beating a slave."},
      {kMain,
       {18, 1, 1, 12},
       "2" + knows + "wrongly takes one of the characters for " + acquaintance},
      {kMain,
       {20, 1, 1, 13},
       "2" + knows + "rightly recognizes one of the characters as " + acquaintance},
  };
  // A failing case does not end the loop, since ExpectSlaver's fatal assertions leave only
  // ExpectSlaver, so one run reports every broken row.
  for (const SlaverCase& c : cases) ExpectSlaver(c);
}

// Both parties are drawn on every path here, even though a paragraph counts just one of them. In
// {7, 1, 1, 2, 3, 4, 5} the two ones are drawn and not shown, and 2 + 3 + 4 + 5 gives the 14. A
// case must therefore list six party faces before any follow-on.
TEST(Slaver, LesserStreetRowsAndFollowOns) {
  const std::string hunting = " slavers are hunting runaway slaves.";
  const std::string lure =
      " slavers.  One of them tries to lure one of the characters into a trap in an alley or a "
      "tavern.";
  // On rows 11 to 13 the count stands after this opener, not at the start of the paragraph, which
  // is why the sweep's count check has to look for it separately.
  const std::string caught = "The characters are caught up by ";
  const std::string sweeping =
      " slavers sweeping the district, who herd them along with their unresisting captives.";
  const std::string fight = " slavers whose chosen captives are fighting back.  ";
  // The amount is the last face times one hundred: 1 gives $100 and 4 gives $400. The follow-on
  // before it decides whether it is shown at all, with 15 still an offer and 16 the attack.
  const std::string offer = "They offer the characters $";
  const std::string help = " for help in overpowering the captives.";
  const std::string easier = "They turn on the characters instead, as \"easier\" prey.";
  const std::string upon =
      " slavers come upon the characters.  If they outnumber them three to one or better, they "
      "attack to take them captive.";
  const SlaverCase cases[] = {
      {kLesser,
       {1, 1, 1, 1, 1, 1, 1, 3},
       "4" + hunting + "  They take one of the characters for one of the runaways."},
      {kLesser,
       {6, 1, 1, 1, 1, 1, 1, 1},
       "4" + hunting + "  They take one of the characters for one of the runaways."},
      {kLesser, {6, 1, 1, 1, 1, 1, 1, 4}, "4" + hunting},
      {kLesser, {1, 1, 1, 6, 6, 6, 6, 10}, "24" + hunting},
      {kLesser, {7, 1, 1, 2, 3, 4, 5}, "14" + lure},
      {kLesser, {10, 10, 10, 1, 1, 1, 1}, "4" + lure},
      // The sweep counts the small party, whatever the large one.
      {kLesser, {11, 10, 10, 1, 1, 1, 1}, caught + "20" + sweeping},
      {kLesser, {13, 1, 1, 6, 6, 6, 6}, caught + "2" + sweeping},
      {kLesser, {14, 1, 1, 1, 1, 1, 2}, "5 slavers are rounding up street children."},
      {kLesser, {15, 1, 1, 1, 1, 1, 2}, "5 slavers are rounding up street children."},
      {kLesser, {16, 1, 1, 1, 1, 1, 1, 1, 1}, "4" + fight + offer + "100" + help},
      {kLesser, {17, 1, 1, 1, 1, 1, 1, 15, 4}, "4" + fight + offer + "400" + help},
      // The money die falls even when no money is offered.
      {kLesser, {16, 1, 1, 1, 1, 1, 1, 16, 3}, "4" + fight + easier},
      {kLesser, {17, 1, 1, 1, 1, 1, 1, 20, 1}, "4" + fight + easier},
      {kLesser, {18, 1, 1, 1, 1, 1, 1}, "4" + upon},
      {kLesser, {19, 1, 1, 1, 1, 1, 1}, "4" + upon},
      {kLesser,
       {20, 1, 1, 1, 1, 1, 1, 15},
       "4 slavers.  One of them wrongly believes that he knows one of the characters."},
      {kLesser,
       {20, 1, 1, 1, 1, 1, 1, 16},
       "4 slavers.  One of them truly knows one of the characters."},
      // Any item but the first is a lesser street.
      {{1, 2, 0}, {14, 1, 1, 1, 1, 1, 2}, "5 slavers are rounding up street children."},
  };
  // The last case has Street 2, a value the loops of the next test do not use, and expects the
  // same text as Street 1 with the same faces.
  for (const SlaverCase& c : cases) ExpectSlaver(c);
}

// Roll1 ... Roll6 as a call left them.
// Whole clicks under every selection that reaches the Slaver, the Town's included, whose
// location tables ignore the street: the same row die reads the main street's table or
// the lesser street's, as the Street radio group stands.
TEST(Slaver, ReadsTheStreetOfTheClickUnderEverySetting) {
  const std::string bumps = "2 slavers.  One of them bumps into one of the characters by accident.";
  const std::string hunts = "4 slavers are hunting runaway slaves.";
  // Counts the selections whose table holds the Slaver. The others are skipped without any check,
  // so without this number the loops could pass having tested nothing.
  int reached = 0;
  for (int setting = 0; setting <= 3; ++setting) {
    for (int light = 0; light <= 2; ++light) {
      for (int street = 0; street <= 1; ++street) {
        // Four settings, two streets and three lights make 24 selections.
        const Selections selections{setting, street, light};
        SCOPED_TRACE(::testing::Message()
                     << "setting " << setting << ", street " << street << ", light " << light);
        // The location table is read to find a roll that leads to the Slaver, so the test does not
        // depend on where the tables place it.
        const LocationTable* table = ChooseTable(selections);
        // A null table would be dereferenced in the range loop, so the test has to stop here.
        ASSERT_NE(table, nullptr);
        // Zero stands for "no Slaver in this table" and works as such because a face starts at 1.
        int roll = 0;
        for (const KindRange& range : table->ranges) {
          // Takes the upper end of the range. The loop does not break, so with several Slaver
          // ranges in one table the last would be used.
          if (range.kind == Kind::Slaver) roll = range.to;
        }
        if (roll == 0) continue;
        ++reached;
        // The first face is the location roll, and what follows goes to the Slaver. The main
        // street needs a row and two party dice; the lesser street needs four more party dice and
        // a follow-on. That follow-on is 4 because a 3 or less would add the sentence about
        // mistaking a character for a runaway.
        const std::vector<std::string> lines =
            street == 0 ? Click(selections, {roll, 1, 1, 1})
                        : Click(selections, {roll, 1, 1, 1, 1, 1, 1, 1, 4});
        // The heading carries the location roll of the click, not the 42 that the direct calls
        // start from.
        ExpectThreeLines(lines, std::to_string(roll) + " Slaver");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], street == 0 ? bumps : hunts);
      }
    }
  }
  // Of the 24 selections at most four may lack the Slaver. A lower count would mean that the
  // tables or the search for the range had changed.
  EXPECT_GE(reached, 20) << "the Slaver is reached from most selections";

  // On one desk, between two calls, only the radio group moves.
  ScriptedDesk scripted({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1}, {0, 0, 0});
  Desk& desk = scripted.desk;
  // The 14 scripted faces split into 3, 8 and 3: row and small party for the main street; row,
  // both parties and the follow-on 4 for the lesser one; then the main street again. If the street
  // were not read afresh on each call, the split would no longer fit.
  Slaver(desk);
  desk.selections.Street = 1;
  Slaver(desk);
  // Going back to the first street shows that the choice follows the current selection and is not
  // fixed by the previous call.
  desk.selections.Street = 0;
  Slaver(desk);
  // All faces must be used up, which proves that each call drew exactly the dice of its own
  // street.
  EXPECT_TRUE(scripted.Done());
  // Each call appends three lines to the same desk, so the paragraphs stand at 2, 5 and 8.
  ASSERT_EQ(desk.lines.size(), 9u);
  EXPECT_EQ(desk.lines[2], bumps);
  EXPECT_EQ(desk.lines[5], hunts);
  EXPECT_EQ(desk.lines[8], bumps);
}

// ---------------------------------------------------------------------------------------
// Slave coffle. Faces: the overseer d2, the slaves' three d10, the kind d20, the event
// d20, then the event's own dice.

const std::string kCoffle = "42 Slave Coffle";

// The relations of the chain's last link, face by face of its d17.
const std::vector<std::string> kRelations = {"a relative.",
                                             "a friend.",
                                             "a friend.",
                                             "a friend.",
                                             "an enemy.",
                                             "an enemy.",
                                             "an enemy.",
                                             "a close friend.",
                                             "a close friend.",
                                             "a noble personage.",
                                             "a fellow countryman.",
                                             "a fellow countryman.",
                                             "a fellow countryman.",
                                             "a government employee.",
                                             "a government employee.",
                                             "a secret society member.",
                                             "a secret society member."};

// Guards are slaves divided by 10 up to kind 15 and by 5 from kind 16, rounded down. So 19 common
// laborers have one guard, 4 pleasure slaves have none and 27 have 5. The cases also pin the
// wording: exactly one guard is spelled out, while zero and larger numbers are digits.
TEST(Slave, MakeUpCountsWholeGuards) {
  struct MakeUpCase {
    std::vector<int> faces;  // overseer, three d10, kind
    std::string makeUp;
  };
  const std::string mixed = "slaves of every station: commoners, artisans and nobles.";
  const std::string masons = "masons, doomed because they built a secret passage.";
  const MakeUpCase cases[] = {
      {{1, 1, 1, 1, 1}, "One overseer, 0 guards, and 3 " + mixed},
      {{2, 3, 3, 3, 5}, "Two overseers, 0 guards, and 9 " + mixed},
      {{1, 4, 3, 3, 6}, "One overseer, one guard, and 10 common laborer slaves."},
      {{1, 9, 9, 1, 10}, "One overseer, one guard, and 19 common laborer slaves."},
      {{2, 10, 5, 5, 11}, "Two overseers, 2 guards, and 20 galley rowing slaves."},
      {{1, 10, 10, 10, 15}, "One overseer, 3 guards, and 30 galley rowing slaves."},
      {{1, 1, 2, 1, 16}, "One overseer, 0 guards, and 4 pleasure slaves."},
      {{2, 1, 2, 2, 19}, "Two overseers, one guard, and 5 pleasure slaves."},
      {{1, 9, 9, 9, 19}, "One overseer, 5 guards, and 27 pleasure slaves."},
      {{1, 2, 1, 1, 20}, "One overseer, 0 guards, and 4 " + masons},
      {{1, 3, 3, 3, 20}, "One overseer, one guard, and 9 " + masons},
      // The largest coffle there is.
      {{2, 10, 10, 10, 20}, "Two overseers, 6 guards, and 30 " + masons},
  };
  for (const MakeUpCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faces));
    // Copied because the cases are const and the event face has to be added.
    std::vector<int> faces = c.faces;
    faces.push_back(14);  // urchins jeer: an event without dice of its own
    const Written written = RunGenerator(Slave, faces);
    ExpectFiveLines(written, kCoffle);
    // Needed again because the fatal check inside ExpectFiveLines does not stop this loop body.
    ASSERT_EQ(written.lines.size(), 5u);
    EXPECT_EQ(written.lines[2], c.makeUp);
    EXPECT_EQ(written.lines[4], "Street urchins jeer at the slaves.");
  }
}

// The event die comes first in each case, followed by as many dice as that event draws. {15, 19,
// 17, 1} runs the full recognition chain: 19 leaves out "mistakenly", 17 picks the slave and 1 the
// relative. {17, 8} skips to the last link, because that row already fixes who mistakes whom.
TEST(Slave, EventRowsAndFollowOns) {
  struct EventCase {
    std::vector<int> faces;  // the event d20 and its own dice
    std::string event;
  };
  const std::string transit =
      "The coffle is being marched through the street and passes the characters by.";
  const std::string beats = "One of the slavers beats a slave in plain view of the characters.";
  const std::string display = "The slaves are put on display to attract buyers.";
  const std::string breaks = "One of the slaves tries to break away from the coffle.";
  const std::string message = "A slave jostles one of the characters to slip him a hidden message ";
  const std::string jostled = "One of the characters is jostled by accident by ";
  const std::string disguised = "The coffle turns out to be a disguised party of ";
  const std::string notACoffle = ", so this is not a slave coffle at all.";
  const EventCase cases[] = {
      {{1}, transit},
      {{3}, transit},
      {{4}, beats},
      {{5}, beats},
      {{6}, display},
      {{8}, display},
      {{9}, breaks},
      {{10}, breaks},
      {{11, 5}, message + "offering wealth."},
      {{12, 6}, message + "offering power."},
      {{11, 10}, message + "offering power."},
      {{11, 11}, message + "offering rank and prestige."},
      {{11, 13}, message + "offering rank and prestige."},
      {{11, 14}, message + "with a warning."},
      {{11, 16}, message + "with a warning."},
      {{11, 17}, message + "meant to be passed on to a friend."},
      {{11, 18}, message + "meant to be passed on to a friend."},
      {{12, 19}, message + "...which turns out to be illegible nonsense."},
      {{11, 20}, message + "...which turns out to be illegible nonsense."},
      {{13, 2}, jostled + "an overseer."},
      {{13, 3}, jostled + "a guard."},
      {{13, 14}, jostled + "a guard."},
      {{13, 15}, jostled + "a slave."},
      {{14}, "Street urchins jeer at the slaves."},
      {{15, 19, 17, 1}, "Characters recognizes slave as a relative."},
      {{16, 20, 18, 4}, "Characters mistakenly recognizes overseer as a friend."},
      {{15, 1, 19, 7}, "Characters recognizes guard as an enemy."},
      {{17, 8}, "Slave mistakes character as a close friend."},
      {{18, 10}, "Slave mistakes character as a noble personage."},
      {{19, 17}, "Overseer mistakenly recognizes character as a secret society member."},
      {{20, 3}, disguised + "assassins" + notACoffle},
      {{20, 4}, disguised + "thieves" + notACoffle},
      {{20, 9}, disguised + "thieves" + notACoffle},
      {{20, 10}, disguised + "merchants transporting expensive goods" + notACoffle},
      {{20, 13}, disguised + "merchants transporting expensive goods" + notACoffle},
      {{20, 14},
       disguised + "members of a faction on their way to a meeting or a brawl" + notACoffle},
      {{20, 17},
       disguised + "members of a faction on their way to a meeting or a brawl" + notACoffle},
      {{20, 18}, disguised + "officials on secret business of the state" + notACoffle},
      {{20, 19}, disguised + "officials on secret business of the state" + notACoffle},
      {{20, 20}, disguised + "retainers, their noble lord" + notACoffle},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faces));
    // Five ones give one overseer, three slaves and the first kind, so the first paragraph stays
    // the same and only the event varies.
    std::vector<int> faces = {1, 1, 1, 1, 1};
    faces.insert(faces.end(), c.faces.begin(), c.faces.end());
    const Written written = RunGenerator(Slave, faces);
    ExpectFiveLines(written, kCoffle);
    ASSERT_EQ(written.lines.size(), 5u);
    EXPECT_EQ(written.lines[4], c.event);
  }
}

// The chain's links on their own: each empties the caller's string, draws its own die
// (d20, then d19, then d17) and keeps it in Roll1. Whom the coffle's member recognises
// is read through the chain's start.
TEST(Slave, RecognitionChainLinks) {
  // Runs one link on a fresh desk and returns its text, the sides of the dice it drew and the
  // final Roll1, so that one comparison covers all three. RecordingDice sits between the desk and
  // the script to note the sides.
  const auto link = [](void (*fill)(Desk&, std::string&), std::vector<int> faces) {
    ScriptedDice script(std::move(faces));
    RecordingDice dice(script);
    Desk desk(dice);
    // Filled beforehand so that a link which appended to the caller's string, instead of replacing
    // its content, would give a wrong text.
    std::string target = "whatever the caller held";
    fill(desk, target);
    EXPECT_EQ(script.Left(), 0u);
    std::vector<int> sides;
    for (const DrawRecord& draw : dice.Draws()) sides.push_back(draw.sides);
    // The cast gives the tuple a plain int to match the expected value, whatever integer type the
    // register has.
    return std::make_tuple(target, sides, static_cast<int>(desk.Roll1));
  };
  // All 17 faces are tried, and face - 1 turns the die face into the zero-based index of
  // kRelations.
  for (int face = 1; face <= 17; ++face) {
    // The braces make a vector holding the single element 17, not one of 17 elements.
    EXPECT_EQ(link(Slave17, {face}), std::make_tuple(kRelations[face - 1], std::vector{17}, face));
  }
  // Slave15 starts the chain, and the later links write over Roll1 in turn, so the last face, 2,
  // is what remains. The d19 picks the member: 17 is the slave, 18 the overseer and 19 the guard.
  EXPECT_EQ(link(Slave15, {1, 17, 2}), std::make_tuple(std::string("recognizes slave as a friend."),
                                                       std::vector{20, 19, 17}, 2));
  EXPECT_EQ(link(Slave15, {1, 18, 9}),
            std::make_tuple(std::string("recognizes overseer as a close friend."),
                            std::vector{20, 19, 17}, 9));
  EXPECT_EQ(link(Slave15, {1, 19, 16}),
            std::make_tuple(std::string("recognizes guard as a secret society member."),
                            std::vector{20, 19, 17}, 16));
  EXPECT_EQ(link(Slave15, {19, 1, 11}),
            std::make_tuple(std::string("recognizes slave as a fellow countryman."),
                            std::vector{20, 19, 17}, 11));
  // Of the d20 faces tried here only 20 adds "mistakenly"; 19, in the case before, is still a
  // right recognition.
  EXPECT_EQ(link(Slave15, {20, 19, 15}),
            std::make_tuple(std::string("mistakenly recognizes guard as a government employee."),
                            std::vector{20, 19, 17}, 15));
}

// The dice a whole coffle draws, in order: the overseer die, the slaves' three d10, the
// kind and the event, then the event's own dice, a d17 last after the chain. (What each
// register holds after these paths is in registers_test.cpp.)
TEST(Slave, DrawOrder) {
  struct DrawCase {
    std::vector<int> faces;
    std::vector<int> sides;
  };
  // The paths are an event without dice of its own, one with a single d20, the full chain with
  // d20, d19 and d17, and two events that draw the d17 alone.
  const DrawCase cases[] = {
      {{2, 1, 2, 3, 7, 1}, {2, 10, 10, 10, 20, 20}},
      {{1, 4, 5, 6, 20, 12, 9}, {2, 10, 10, 10, 20, 20, 20}},
      {{2, 10, 10, 10, 20, 15, 1, 19, 5}, {2, 10, 10, 10, 20, 20, 20, 19, 17}},
      {{1, 1, 1, 1, 1, 18, 17}, {2, 10, 10, 10, 20, 20, 17}},
      {{1, 1, 1, 1, 1, 19, 3}, {2, 10, 10, 10, 20, 20, 17}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faces));
    ScriptedDice script(c.faces);
    RecordingDice dice(script);
    Desk desk(dice);
    Slave(desk);
    // Complements the comparison of sides: a face left over would mean that the path ended early.
    EXPECT_EQ(script.Left(), 0u);
    std::vector<int> sides;
    for (const DrawRecord& draw : dice.Draws()) sides.push_back(draw.sides);
    EXPECT_EQ(sides, c.sides);
  }
}

// ---------------------------------------------------------------------------------------
// Workgang. Faces: four d6 for the workers, the event d20, then the row's own dice.

const std::string kWorkgang = "42 Workgang";
const std::string kPayOpener = "The characters watch the workers' pay being handed out and ";
const std::string kSlipping = "catch the foreman slipping some of the pay to an outsider.";

// All the faces of a path with the event paragraph alone; the size paragraph is the same for every
// case and is checked in the loop.
struct WorkgangCase {
  std::vector<int> faces;
  std::string event;  // the whole event paragraph
};

// The first four faces are ones throughout, so the gang stays at four workers. The pay rows 9 to
// 12 nest deepest: a die of 4 or 5 decides between cheating and extortion directly, while 13 and
// 19 need another die to say which of the two is wrongly believed. A 20 shows the foreman slipping
// pay away, and its extra die adds a sentence on 1 but not on 2.
TEST(Workgang, EventRowsAndFollowOnsAtTheirBoundaries) {
  const std::string jostled = "One of the characters is accidentally jostled by ";
  const std::string cleaning =
      "The gang is cleaning the streets and sewers.  The stench is foul, there is a real risk "
      "of disease, and street urchins keep pestering the workers.";
  const std::string damaged = "The gang is mending a building that was damaged by a ";
  const std::string insults = "The workmen hurl insults at the characters as they pass.";
  const std::string detour =
      "Road works block the street ahead, and the characters must take a detour.";
  const std::string cheated = "see the slower-witted workers being cheated of their wages.";
  const std::string extorting =
      "see thieves extorting money from the workers who have just been paid.";
  const std::string thinkCheated =
      "wrongly believe that the slower-witted workers are being cheated.";
  const std::string thinkExtorting =
      "wrongly believe that thieves are extorting the workers who have just been paid.";
  const std::string wrongly = " mistakes one of the characters for someone he once knew.";
  const std::string rightly = " recognizes one of the characters, and rightly so.";
  // The event row 20 draws two dice: the first names the person, with 15 still a worker and 16 the
  // foreman, and the second decides whether the recognition is wrong at 17 or right at 18.
  const WorkgangCase cases[] = {
      {{1, 1, 1, 1, 1, 18}, jostled + "a worker."},
      {{1, 1, 1, 1, 3, 19}, jostled + "the foreman."},
      {{1, 1, 1, 1, 3, 20}, jostled + "the foreman."},
      {{1, 1, 1, 1, 4}, cleaning},
      {{1, 1, 1, 1, 6}, cleaning},
      {{1, 1, 1, 1, 7, 4}, damaged + "magi's duel."},
      {{1, 1, 1, 1, 8, 5}, damaged + "tunnel dug by thieves."},
      {{1, 1, 1, 1, 7, 10}, damaged + "tunnel dug by thieves."},
      {{1, 1, 1, 1, 7, 11}, damaged + "street fight between rival political factions."},
      {{1, 1, 1, 1, 7, 15}, damaged + "street fight between rival political factions."},
      {{1, 1, 1, 1, 7, 16}, damaged + "fire."},
      {{1, 1, 1, 1, 7, 19}, damaged + "fire."},
      {{1, 1, 1, 1, 8, 20}, damaged + "police raid."},
      {{1, 1, 1, 1, 9, 4}, kPayOpener + cheated},
      {{1, 1, 1, 1, 9, 5}, kPayOpener + extorting},
      {{1, 1, 1, 1, 12, 12}, kPayOpener + extorting},
      {{1, 1, 1, 1, 12, 13, 4}, kPayOpener + thinkCheated},
      {{1, 1, 1, 1, 12, 19, 5}, kPayOpener + thinkExtorting},
      {{1, 1, 1, 1, 12, 19, 12}, kPayOpener + thinkExtorting},
      {{1, 1, 1, 1, 9, 20, 1}, kPayOpener + kSlipping + "  The foreman knows that he was seen."},
      {{1, 1, 1, 1, 9, 20, 2}, kPayOpener + kSlipping},
      {{1, 1, 1, 1, 13}, insults},
      {{1, 1, 1, 1, 16}, insults},
      {{1, 1, 1, 1, 17}, detour},
      {{1, 1, 1, 1, 19}, detour},
      {{1, 1, 1, 1, 20, 15, 17}, "A worker" + wrongly},
      {{1, 1, 1, 1, 20, 16, 17}, "The foreman" + wrongly},
      {{1, 1, 1, 1, 20, 1, 18}, "A worker" + rightly},
      {{1, 1, 1, 1, 20, 20, 20}, "The foreman" + rightly},
  };
  for (const WorkgangCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faces));
    const Written written = RunGenerator(Workgang, c.faces);
    ExpectFiveLines(written, kWorkgang);
    ASSERT_EQ(written.lines.size(), 5u);
    // This line must survive the event, although EncounterText by then holds only the event
    // paragraph.
    EXPECT_EQ(written.lines[2], "1 foreman and 4 workers.");
    EXPECT_EQ(written.lines[4], c.event);
  }
}

// The size paragraph sums the four d6 in draw order. (What each register holds after a
// call is in registers_test.cpp.)
TEST(Workgang, SizeParagraphSumsTheFourD6) {
  // Event 13 has no dice of its own, so the list ends there. Four ones and four sixes give the
  // limits 4 and 24, the same bounds the sweep checks against Roll6.
  const Written fewest = RunGenerator(Workgang, {1, 1, 1, 1, 13});
  ExpectFiveLines(fewest, kWorkgang);
  EXPECT_EQ(fewest.lines[2], "1 foreman and 4 workers.");
  const Written most = RunGenerator(Workgang, {6, 6, 6, 6, 13});
  ExpectFiveLines(most, kWorkgang);
  EXPECT_EQ(most.lines[2], "1 foreman and 24 workers.");
}

// ---------------------------------------------------------------------------------------
// The sweep's rows: the first follow-on dice forced to every face (wrapped onto a smaller
// die where one stands), the rest at random.

std::vector<sweep::Row> Rows() {
  // The count opens the paragraph or follows one of the two openers, and is the party
  // the row names; the money is a whole hundred from 100 to 400, straight after the sign.
  const auto slaver = [](const sweep::Swept& s) {
    // Since the party dice are random in the sweep, the paragraph is parsed and compared with the
    // registers.
    const std::string& text = s.text;
    // The openers are tried in turn, each only if the one before gave -1. An unknown opening
    // leaves -1 and fails at the assertion.
    int count = CountAfter(text, "");
    if (count < 0) count = CountAfter(text, "Characters see ");
    // Has to be settled before the third attempt, since a successful match makes count positive.
    // It also selects the register to compare with, as the sweeping slavers count the small party
    // even on a lesser street.
    const bool swept = count < 0;
    if (swept) count = CountAfter(text, "The characters are caught up by ");
    ASSERT_GT(count, 0) << text;
    // Neither the main street's rows nor the sweep draw a d10 after the party.
    if (s["street"] == 0 || swept) {
      EXPECT_GE(count, 2);
      EXPECT_LE(count, 20);
      EXPECT_EQ(count, s.state.Roll3);
    } else {
      // Four d6 give 4 to 24, while the two d10 above give 2 to 20.
      EXPECT_GE(count, 4);
      EXPECT_LE(count, 24);
      EXPECT_EQ(count, s.state.Roll6);
    }
    const std::size_t dollar = text.find('$');
    if (dollar != std::string::npos) {
      // The text is cut so that the sign comes first and serves as the prefix. With Roll5 at 3 the
      // number read must be 300.
      const int sum = CountAfter(text.substr(dollar), "$");
      EXPECT_EQ(sum, 100 * s.state.Roll5) << text;
      EXPECT_TRUE(sum >= 100 && sum <= 400 && sum % 100 == 0) << text;
    }
  };
  // The make-up: overseers, whole guards, the slave count and their kind; then the
  // event, complete, the illegible message alone opening with an ellipsis, and the
  // recognition chain ending on a relation.
  const auto slave = [](const sweep::Swept& s) {
    // The axis values are the forced faces, while the number of slaves is random and has to be
    // taken from Roll3.
    const int kind = s["kind"];
    const int event = s["event"];
    const int slaves = s.state.Roll3;
    ASSERT_GE(slaves, 3);
    ASSERT_LE(slaves, 30);
    // Integer division rounds down, so 14 slaves of kind 15 get one guard and 14 of kind 16 get
    // two.
    const int guards = slaves / (kind <= 15 ? 10 : 5);
    std::string makeUp = s["overseer"] == 1 ? "One overseer, " : "Two overseers, ";
    makeUp +=
        guards == 1 ? std::string("one guard, and ") : std::to_string(guards) + " guards, and ";
    makeUp += std::to_string(slaves) + " ";
    // Only the beginning is compared; the wording for each kind is covered by the exact cases of
    // MakeUpCountsWholeGuards.
    EXPECT_TRUE(StartsWith(s.lines[2], makeUp)) << s.lines[2];

    const std::string illegible = "message ...";
    std::string text = s.text;
    const std::size_t ellipsis = text.find(illegible);
    // The match is 11 characters long and its last three are the dots, so the erasure starts 8
    // after the match. It works on a copy, and the completeness check then sees an ordinary
    // sentence.
    if (ellipsis != std::string::npos) text.erase(ellipsis + illegible.size() - 3, 3);
    ExpectCompleteDescription(text);
    if (event == 15 || event == 16) {
      EXPECT_TRUE(StartsWith(text, "Characters recognizes ") ||
                  StartsWith(text, "Characters mistakenly recognizes "))
          << text;
    }
    // These five events end in the d17 link, whether they reach it through the whole chain or
    // directly.
    if (event >= 15 && event <= 19) {
      bool endsWithRelation = false;
      for (const std::string& relation : kRelations) {
        // The size test comes first because the subtraction is unsigned: a text shorter than the
        // relation would wrap around, and compare would throw for the position.
        endsWithRelation |=
            text.size() > relation.size() &&
            text.compare(text.size() - relation.size(), relation.size(), relation) == 0;
      }
      EXPECT_TRUE(endsWithRelation) << text;
      // The d17 is the last die on these paths, so Roll1 must still hold one of its faces.
      EXPECT_GE(s.state.Roll1, 1);
      EXPECT_LE(s.state.Roll1, 17);
    }
    if (event == 20) {
      const std::string close = ", so this is not a slave coffle at all.";
      // The minimum keeps the start of the substring in range. A text shorter than the closing
      // words is compared whole and fails, instead of making substr throw.
      EXPECT_EQ(text.substr(text.size() - std::min(text.size(), close.size())), close);
    }
  };
  // The size paragraph counts the workers in Roll6; the event replaces it.
  const auto workgang = [](const sweep::Swept& s) {
    EXPECT_EQ(s.lines[2], "1 foreman and " + std::to_string(s.state.Roll6) + " workers.");
    EXPECT_GE(s.state.Roll6, 4);
    EXPECT_LE(s.state.Roll6, 24);
    EXPECT_FALSE(Contains(s.lines[4], "foreman and")) << "the event replaces the size";
  };
  constexpr auto kWrap = PrefixDice::Misfit::Wrap;
  return {
      // Every row with its follow-on and the money's die, the parties at random, on
      // both streets.
      {.name = "Slaver",
       .write = Slaver,
       .headings = {"Slaver"},
       .shapes = {"HEP"},
       .axes = {{"street", sweep::Each(0, 1)},
                {"row", sweep::Each(1, 20)},
                {"follow-on", sweep::Each(1, 20)},
                {"money", sweep::Each(1, 4)}},
       .forced =
           [](const sweep::Path& p) {
             // The forced list is matched by draw position: the row, then two free d10 for the
             // small party.
             std::vector<int> forced{p["row"], kFree, kFree};
             // The lesser street draws four more dice before the follow-on. Without these places
             // the follow-on and money faces would land on the large party's d6. Row 16 with
             // follow-on 5 and money 4 thus becomes 16, six free dice, 5, 4.
             if (p["street"] == 1) forced.insert(forced.end(), {kFree, kFree, kFree, kFree});
             // Many rows draw fewer dice than are listed; main street row 1, for instance, stops
             // after the small party and uses neither of these.
             forced.insert(forced.end(), {p["follow-on"], p["money"]});
             return forced;
           },
       .misfit = kWrap,
       .selections =
           [](const sweep::Path& p) {
             // The generator is called directly and not through a location table, so the street is
             // the only selection this row varies.
             return Selections{0, p["street"], 0};
           },
       .keepsRoll = true,
       .also = slaver},
      // Every overseer face, kind and event with the event's first die; the slave count
      // at random.
      {.name = "Slave",
       .write = Slave,
       .headings = {"Slave Coffle"},
       .shapes = {"HEPET"},
       .axes = {{"overseer", sweep::Each(1, 2)},
                {"kind", sweep::Each(1, 20)},
                {"event", sweep::Each(1, 20)},
                {"follow-on", sweep::Each(1, 20)}},
       .forced =
           [](const sweep::Path& p) {
             // Three free places let the slave count vary between the forced overseer and kind.
             // For events 15 and 16 the follow-on fixes just the chain's d20, leaving d19 and d17
             // random; for 17 to 19 it falls on the d17, where 18 to 20 do not fit and are
             // wrapped.
             return std::vector<int>{p["overseer"], kFree,      kFree,         kFree,
                                     p["kind"],     p["event"], p["follow-on"]};
           },
       .misfit = kWrap,
       .keepsRoll = true,
       .also = slave},
      // Every event with the next two dice; the gang's size at random.
      {.name = "Workgang",
       .write = Workgang,
       .headings = {"Workgang"},
       .shapes = {"HETEP"},
       .axes = {{"event", sweep::Each(1, 20)},
                {"first", sweep::Each(1, 20)},
                {"second", sweep::Each(1, 20)}},
       .forced =
           [](const sweep::Path& p) {
             // Four free places keep the workers' d6 random, so the event face lands on the fifth
             // draw. Two more faces reach the deepest paths, such as event 20 with its person and
             // recognition dice.
             return std::vector<int>{kFree,      kFree,      kFree,      kFree,
                                     p["event"], p["first"], p["second"]};
           },
       .misfit = kWrap,
       .keepsRoll = true,
       .also = workgang},
  };
}

// Runs KindSweep once for each row and lets RowName build the name shown in the test output. The
// Slavery prefix keeps these instances apart from others of the same suite, so it must be unique
// among them.
INSTANTIATE_TEST_SUITE_P(Slavery, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
