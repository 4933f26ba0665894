/*
 * Checks the texts of five townsfolk generators by forcing the dice they draw. A generator draws
 * in a fixed order, so a case lists faces in that order, then what the text opens with, contains,
 * leaves out and ends with. Rows() hands the same generators to the shared KindSweep through
 * Figure(), which fixes one deciding d20, leaves the other dice to the seeds and checks the
 * written numbers against Range entries. A die added to a generator shifts the faces after it,
 * both in the cases and in the sweep's count of free draws.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "encounters/townsfolk/subgenerators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

using Generator = void (*)(Desk&, std::string&);

using strings::Faces;

// Every number written directly before `literal`, for the range checks of the sweeps.
std::vector<int> NumbersBefore(const std::string& text, const std::string& literal) {
  std::vector<int> numbers;
  // The search resumes one character after the last hit, so a literal written twice in a text
  // gives two entries. A text without it gives an empty list, and the caller's range check then
  // runs on nothing.
  for (std::size_t at = text.find(literal); at != std::string::npos;
       at = text.find(literal, at + 1)) {
    // Walks back over the digits that touch the literal. In "(38 points)" the literal " points)"
    // is found at its leading space, two steps back reach the 3, and "38" is read. The cast keeps
    // isdigit defined for characters with a negative value.
    std::size_t from = at;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(text[from - 1]))) --from;
    // A literal with no digit before it is recorded as -1, not dropped. The low bounds in Rows()
    // are all 1 or more, so the -1 fails the range check.
    numbers.push_back(from == at ? -1 : std::stoi(text.substr(from, at - from)));
  }
  return numbers;
}

// One promise about a kind's text: the inclusive bounds are checked on each text, the faces on a
// whole group of seeds. The literal must begin with the character right after the last digit, so
// the leading space of " minutes." belongs to it.
struct Range {
  std::string literal;
  int low;
  int high;
  std::vector<int> faces;  // the faces of the deciding d20 whose texts write the literal
};

// A townsperson kind's sweep row: every face of the deciding d20, after `before` free
// draws, each with a few hundred seeds for the rest; every number written before one of
// the ranges' literals stays inside its range. Each literal is written on the deciding
// faces its range names, by some seed, and on no other: a literal that a change of the
// text no longer writes fails, where its range check would just stop running.
sweep::Row Figure(std::string name, Generator describe, std::size_t before,
                  std::vector<Range> ranges) {
  // Each deciding face needs enough seeds for its rarest literal to turn up. The holy man writes "
  // minutes." on face 1 only when the prophet's d20 then shows 16, one time in 20; with fair dice,
  // 300 seeds all miss it about twice in ten million.
  return {.name = std::move(name),
          .describe = describe,
          .axes = {{"deciding", sweep::Each(1, 20)}},
          .seeds = 300,
          .forced =
              [before](const sweep::Path& p) {
                // Position in this list is draw order. For the hag, `before` is 2 and the list is
                // {kFree, kFree, face}: number and witch stay with the seed and the third draw is
                // the d20. A wrong count would force a neighbouring die and leave the deciding one
                // to chance.
                std::vector<int> forced(before, kFree);
                forced.push_back(p["deciding"]);
                return forced;
              },
          .selections = sweep::EverySetting,
          .also =
              [ranges](const sweep::Swept& s) {
                // The callbacks hold their own copies of the ranges, because they run after
                // Figure() has returned and its parameter is gone.
                for (const Range& range : ranges) {
                  for (int number : NumbersBefore(s.text, range.literal)) {
                    EXPECT_GE(number, range.low) << range.literal;
                    EXPECT_LE(number, range.high) << range.literal;
                  }
                }
              },
          .together =
              [ranges](const std::vector<sweep::Swept>& seeds) {
                // front() on an empty vector is undefined. The face read from the first text
                // stands for the whole group, so a group must hold the seeds of a single deciding
                // face.
                if (seeds.empty()) return;
                const int deciding = seeds.front()["deciding"];
                for (const Range& range : ranges) {
                  bool written = false;
                  // One seed that writes the literal is enough, since the free dice decide whether
                  // it comes up: on any activity face the hag's " points)" needs a witch die of 1
                  // or 2.
                  for (const sweep::Swept& s : seeds) {
                    written = written || s.text.find(range.literal) != std::string::npos;
                  }
                  const bool wanted = std::find(range.faces.begin(), range.faces.end(), deciding) !=
                                      range.faces.end();
                  // Equality checks both directions. A missing " copper pieces." on the hag's face
                  // 10 fails, and so does a written one on face 13.
                  EXPECT_EQ(written, wanted) << "'" << range.literal << "' on face " << deciding;
                }
              }};
}

// ---- hag: d3 number, d10 witch, d20 activity, 2d12 for a witch, then the row's dice ----

TEST(Hag, VariantsLeadInsAndRows) {
  // When the witch die is 1 or 2, two more dice are drawn right after the activity, before its own
  // follow-ons. The points are their sum plus 36: 4 and 7 give 47. The wording follows the number
  // die too: "The hag" for one, "2 Hags" for an ordinary group, and lower-case "2 hags" for a
  // group with a witch.
  ExpectDescriptions(
      hag,
      {
          // Number 1, ordinary: a whole sentence about the hag, no lead-in.
          {"", {1, 3, 6}, "The hag ", {"advice."}, {"Hags", "witch", "points"}},
          {"", {1, 10, 9}, "The hag ", {"advice."}, {"witch"}},
          // Numbers 2 and 3, ordinary: the digits, " Hags ", the group form.
          {"", {2, 3, 9}, "2 Hags offer ", {"advice."}, {"witch"}},
          {"", {3, 4, 13}, "3 Hags offer ", {"warning."}, {"witch"}},
          // Witch die 1 and 2 bring the witch; 2d12 + 36 follow the activity die.
          {"",
           {1, 1, 6, 1, 1},
           "The hag is a high-level witch in disguise (38 points).  She ",
           {"advice."}},
          {"",
           {1, 2, 6, 12, 12},
           "The hag is a high-level witch in disguise (60 points).  She ",
           {"advice."}},
          {"",
           {3, 2, 9, 4, 7},
           "3 hags ",
           {"witch in disguise (47 points), and together they offer ", "advice."}},
          // The witch group: rows up to 12 speak of the group, from 13 of the witch.
          {"",
           {2, 1, 12, 1, 1, 1, 1},
           "2 hags ",
           {"(38 points), and together they offer to tell the fortune"}},
          {"", {2, 1, 13, 1, 1}, "2 hags ", {"(38 points), and the witch offers ", "warning."}},
          {"", {2, 1, 16, 1, 1}, "2 hags ", {"and the witch spits on "}},
          {"", {2, 1, 17, 1, 1}, "2 hags ", {"and the witch bumps into "}},
          {"", {2, 1, 19, 1, 1}, "2 hags ", {"and the witch makes a prophecy", "60% chance"}},
          // Activity boundaries.
          {"", {1, 3, 14}, "The hag ", {"warning."}},
          {"", {1, 3, 15}, "The hag spits on "},
          {"", {1, 3, 18}, "The hag bumps into ", {"by accident."}},
          {"", {2, 3, 19}, "2 Hags make a prophecy", {"60% chance"}},
          // Row 20: ordinary hags are always mistaken, the witch never.
          {"", {1, 3, 20}, "The hag mistakes "},
          {"", {3, 3, 20}, "3 Hags mistake "},
          {"",
           {1, 1, 20, 2, 2},
           "The hag is a high-level witch in disguise (40 points).  She recognizes ",
           {},
           {"mistake"}},
          {"", {3, 2, 20, 2, 2}, "3 hags ", {"and the witch recognizes "}, {"mistake"}},
      });
}

// On activity faces 1 to 5 a last die decides the curse, pretended up to 2 and real from 3. In {1,
// 1, 1, 5, 4, 2} the points are 5 + 4 + 36 = 45 and the final 2 is the curse; drawn before the
// points, the 5 would make it real.
TEST(Hag, CurseDieComesAfterTheWitchPoints) {
  ExpectDescriptions(
      hag,
      {
          {"",
           {1, 3, 1, 2},
           "The hag begs ",
           {"if refused, she pretends to lay a curse "},
           {"real"}},
          {"", {1, 3, 5, 3}, "The hag begs ", {"if refused, she lays a real curse "}, {"pretends"}},
          {"", {2, 3, 5, 10}, "2 Hags beg ", {"one of the hags lays a real curse "}},
          {"",
           {1, 1, 1, 5, 4, 2},
           "The hag is a high-level witch in disguise (45 points).  She begs ",
           {"she pretends to lay a curse "}},
          {"",
           {3, 1, 4, 1, 1, 3},
           "3 hags ",
           {"and together they beg ", "the witch lays a real curse "}},
      });
}

// The price is its die plus 1, the chance its die plus 10. The witch's case uses unequal dice, 4
// and 7, for 5 copper pieces and 17%; swapping the two draws would show as 8 and 14%.
TEST(Hag, FortunePriceThenChance) {
  ExpectDescriptions(hag,
                     {
                         {"",
                          {1, 3, 10, 1, 1},
                          "The hag offers to tell the fortune ",
                          {" for 2 copper pieces.  11% chance it's true."},
                          {},
                          "11% chance it's true."},
                         {"",
                          {2, 5, 11, 10, 10},
                          "2 Hags offer ",
                          {" for 11 copper pieces.  20% chance it's true."},
                          {},
                          "20% chance it's true."},
                         // A witch's 2d12 come before the price and the chance.
                         {"",
                          {1, 2, 12, 6, 6, 4, 7},
                          "The hag is a high-level witch in disguise (48 points).  She offers ",
                          {" for 5 copper pieces.  17% chance it's true."}},
                     });
}

// ---- rumormonger: d20, and for row 20 a second d20 ----

TEST(Rumormonger, RowsAndTheScheme) {
  // Joined to an outcome, this makes a single fragment, so the outcome has to follow "in truth"
  // directly and not merely occur somewhere in the text.
  const std::string scheme = "\"get rich quick\" scheme; in truth ";
  // Cases stand on both sides of the band edges: gossip to 10, treasure to 13, crime to 16, buying
  // news to 19, the scheme on 20. The scheme's own die turns from reliable to bad at 11 and to
  // common knowledge at 18.
  ExpectDescriptions(
      rumormonger,
      {
          {"", {1}, "The rumormonger ", {"common gossip."}},
          {"", {10}, "The rumormonger ", {"common gossip."}},
          {"", {11}, "The rumormonger ", {"treasure lies."}},
          {"", {13}, "The rumormonger ", {"treasure lies."}},
          {"", {14}, "The rumormonger ", {"assassination or a theft."}},
          {"", {16}, "The rumormonger ", {"assassination or a theft."}},
          {"", {17}, "The rumormonger offers to pay ", {"news from abroad, political gossip"}},
          {"", {19}, "The rumormonger offers to pay ", {"news from abroad, political gossip"}},
          {"",
           {20, 1},
           "The rumormonger ",
           {"business deal.  ", scheme + "the information is reliable."}},
          {"", {20, 10}, "The rumormonger ", {scheme + "the information is reliable."}},
          {"", {20, 11}, "The rumormonger ", {scheme + "the information is bad."}},
          {"", {20, 17}, "The rumormonger ", {scheme + "the information is bad."}},
          {"",
           {20, 18},
           "The rumormonger ",
           {scheme + "it is common knowledge.  The characters may try to resell it to another "
                     "rumormonger.  ",
            "1 to 6 times what they paid.  ", "town guard as conmen."}},
          {"", {20, 20}, "The rumormonger ", {scheme + "it is common knowledge.  "}},
      });
}

// ---- merchant: d6 retainers, d20 activity, then the activity's own dice ----

TEST(Merchant, RetainersKeepTheVerbSingular) {
  // From 3 up, the number of retainers is the d6 less 2, so a 6 brings four; 1 and 2 bring none.
  // The clause stands between commas, so the subject stays "A merchant" and the verb singular.
  ExpectDescriptions(
      merchant,
      {
          {"", {1, 1}, "A merchant collides with ", {"by accident."}},
          {"", {2, 1}, "A merchant collides with "},
          {"", {3, 1}, "A merchant, accompanied by a retainer, collides with "},
          {"", {4, 2}, "A merchant, accompanied by two retainers, wants to buy "},
          {"", {5, 4}, "A merchant, accompanied by three retainers, wants to buy "},
          {"", {6, 5}, "A merchant, accompanied by four retainers, wants to hire guards "},
      });
}

// The branch decides how many dice are read. The sack's d20 splits after 8 and after 15, and just
// its last band draws once more, for the number before ",00.". Shoplifting splits after 10, 12 and
// 16, and its last band draws the hours as a die plus 1, so 9 gives 10. Wares split after 6 and
// after 14.
TEST(Merchant, ActivitiesAndFollowOns) {
  ExpectDescriptions(
      merchant,
      {
          {"",
           {1, 7},
           "A merchant wants to hire guards for a caravan, a ship, a warehouse, a display "},
          // The guard hauls him: two sentences, then the crowd.
          {"",
           {1, 8, 1},
           "A merchant is hauled ",
           {"town guard.  The merchant protests loudly.  Urchins "}},
          {"",
           {1, 8, 6},
           "A merchant is hauled ",
           {"loudly.  Urchins and other onlookers laugh and point."}},
          {"",
           {1, 8, 7},
           "A merchant is hauled ",
           {"loudly.  A crowd gathers, muttering and growing angry."}},
          {"", {1, 8, 10}, "A merchant is hauled ", {"growing angry."}},
          {"", {1, 8, 11}, "A merchant is hauled ", {"loudly.  The crowd pays no attention."}},
          {"", {1, 8, 20}, "A merchant is hauled ", {"pays no attention."}},
          // The urchin's sack.
          {"",
           {1, 9, 1},
           "A merchant is chasing an urchin",
           {"sack to the characters.  ", "of conspiracy."}},
          {"", {1, 10, 8}, "A merchant is chasing an urchin", {"of conspiracy."}},
          {"", {1, 9, 9}, "A merchant is chasing an urchin", {"mean to help him."}},
          {"", {1, 10, 15}, "A merchant is chasing an urchin", {"mean to help him."}},
          {"",
           {1, 9, 16, 1},
           "A merchant is chasing an urchin",
           {"does not notice.  The sack holds "},
           {},
           " worth $1,00."},
          {"",
           {1, 10, 20, 20},
           "A merchant is chasing an urchin",
           {"does not notice.  "},
           {},
           " worth $20,00."},
          {"",
           {1, 11},
           "A merchant chases an urchin who runs ",
           {"at the characters.  He calls the urchin a thief"}},
          {"", {1, 12}, "A merchant chases an urchin who runs ", {"pleads his innocence."}},
          // Wares at a price.
          {"", {1, 13, 1}, "A merchant offers the party his wares at a bargain price."},
          {"", {1, 13, 6}, "A merchant offers the party his wares at a bargain price."},
          {"", {1, 17, 7}, "A merchant offers the party his wares at the market price."},
          {"", {1, 13, 14}, "A merchant offers the party his wares at the market price."},
          {"", {1, 17, 15}, "A merchant offers the party his wares at an inflated price."},
          {"", {1, 13, 20}, "A merchant offers the party his wares at an inflated price."},
          {"", {1, 18}, "A merchant needs cash fast.  He offers ", {"magic item at half price."}},
          {"", {1, 19}, "A merchant needs cash fast.  "},
          // Shoplifting.
          {"",
           {1, 20, 1},
           "A merchant accuses one of the characters of shoplifting.  He only wants "},
          {"", {1, 20, 10}, "A merchant accuses ", {"shoplifting.  He only wants to be soothed."}},
          {"", {1, 20, 11}, "A merchant accuses ", {"shoplifting.  He angrily takes a swing "}},
          {"", {1, 20, 12}, "A merchant accuses ", {"takes a swing "}},
          {"",
           {1, 20, 13},
           "A merchant accuses ",
           {"shoplifting.  The guards come ", "noise.  They dismiss the charge."}},
          {"", {1, 20, 16}, "A merchant accuses ", {"They dismiss the charge."}},
          {"",
           {1, 20, 17, 1},
           "A merchant accuses ",
           {"noise.  They will hold "},
           {"dismiss"},
           " for 2 hours."},
          {"",
           {2, 20, 20, 9},
           "A merchant accuses ",
           {"noise.  They will hold "},
           {},
           " for 10 hours."},
      });
}

// ---- prophet: d20, then the row's own die ----

TEST(Prophet, RowsAndFollowOns) {
  const std::string bump = "The prophet bumps into one of the characters and ";
  // Recognition is reached in two ways with different odds. After a bump, reaction 20 draws a
  // third die that is a mistake on 4 and right on 5; on row 20 the second die is a mistake up to
  // 10 and right from 11. The trance lasts its die plus 1, so 10 gives 11 minutes.
  ExpectDescriptions(
      prophet,
      {
          // The bump and its reaction.
          {"", {1, 1}, bump + "foretells that evil will befall "},
          {"", {3, 2}, bump + "foretells that evil will befall "},
          {"", {2, 3}, bump + "takes offence."},
          {"", {1, 5}, bump + "takes offence."},
          {"", {1, 6}, bump + "asks for a donation."},
          {"", {1, 8}, bump + "asks for a donation."},
          {"", {1, 9}, bump + "offers a prophecy in return for a donation."},
          {"", {1, 11}, bump + "offers a prophecy in return for a donation."},
          {"", {1, 12}, bump + "gives that character a prophecy free of charge."},
          {"", {1, 13}, bump + "gives that character a prophecy free of charge."},
          {"", {1, 14}, bump + "apologises."},
          {"", {1, 16}, bump + "apologises."},
          {"", {1, 17}, bump + "blesses that character."},
          {"", {1, 18}, bump + "blesses that character."},
          {"", {1, 19}, bump + "slips that character a secret note."},
          {"", {1, 20, 4}, bump + "mistakenly believes he recognizes "},
          {"", {3, 20, 5}, bump + "recognizes him or her."},
          {"", {1, 20, 20}, bump + "recognizes him or her."},
          // Preaching to a crowd.
          {"", {4, 1}, "The characters see the prophet telling a crowd about impending doom."},
          {"", {10, 10}, "The characters see the prophet telling a crowd about impending doom."},
          {"",
           {4, 11},
           "The characters see the prophet telling a crowd about the road to salvation."},
          {"",
           {7, 15},
           "The characters see the prophet telling a crowd about the road to salvation."},
          {"",
           {4, 16},
           "The characters see the prophet telling a crowd about some obscure future."},
          {"",
           {4, 20},
           "The characters see the prophet telling a crowd about some obscure future."},
          {"", {11}, "Street urchins harass the prophet "},
          {"", {12}, "Street urchins harass the prophet "},
          {"", {13}, "The prophet offers to lead the party ", {"in a dream."}},
          {"", {15}, "The prophet offers to lead the party ", {"in a dream."}},
          // The trance, then its length.
          {"",
           {16, 1},
           "The prophet drops into a trance ",
           {"characters.  The trance lasts "},
           {},
           " 2 minutes."},
          {"", {16, 10}, "The prophet drops into a trance ", {}, {}, " 11 minutes."},
          // Carried off for what he foretold.
          {"", {17, 1}, "Guards carry the prophet off for foretelling treason."},
          {"", {18, 5}, "Guards carry the prophet off for foretelling treason."},
          {"", {17, 6}, "Guards carry the prophet off for foretelling heresy."},
          {"", {17, 10}, "Guards carry the prophet off for foretelling heresy."},
          {"", {17, 11}, "Guards carry the prophet off for foretelling the death of a major NPC."},
          {"", {18, 15}, "Guards carry the prophet off for foretelling the death of a major NPC."},
          {"", {17, 16}, "Guards carry the prophet off for foretelling civil insurrection."},
          {"", {17, 19}, "Guards carry the prophet off for foretelling civil insurrection."},
          {"", {18, 20}, "Guards carry the prophet off for foretelling a natural disaster."},
          {"", {19}, "The prophet knows one of the characters from a vision of the future."},
          // Recognition on its own row.
          {"", {20, 1}, "The prophet mistakenly believes he recognizes "},
          {"", {20, 10}, "The prophet mistakenly believes he recognizes "},
          {"", {20, 11}, "The prophet correctly recognizes "},
          {"", {20, 20}, "The prophet correctly recognizes "},
      });
}

// ---- holy man: opening, d2 acolyte, d20 predicate, then the predicate's own dice ----

const std::string kHolyMan = "A holy man wearing a loincloth and carrying a staff";
// Carries its own commas and no trailing space, so it fits between kHolyMan and a predicate that
// begins with a space, and can be left out without harm to the sentence.
const std::string kAcolyte = ", assisted by an acolyte with a begging bowl,";

// The first die is the acolyte, 1 with and 2 without; the second picks the predicate. Predicate 1,
// prophesying, has a test of its own below.
TEST(Holyman, OpeningAcolyteAndPredicates) {
  // Predicates run in bands: preaching 2 to 5, the end of the world 6 to 11, the geas 12 to 14, a
  // holy war 15 and 16, the odd religion 17 to 19, and 20 alone. The days are a die plus 1. War
  // and odd religion split their follow-on alike, after 10 and after 19, so the guards' reason,
  // riot or heresy, is checked at the end of the text.
  ExpectDescriptions(
      holyman,
      {
          {"", {1, 2}, kHolyMan + kAcolyte + " preaches to a crowd", {"local deity."}},
          {"", {2, 2}, kHolyMan + " preaches to a crowd", {"local deity."}, {"acolyte"}},
          {"", {2, 5}, kHolyMan + " preaches to a crowd"},
          // The end of the world, in 2 to 20 days.
          {"", {2, 6, 1}, kHolyMan + " is predicting that the world will end in 2 days."},
          {"", {1, 11, 19}, kHolyMan + kAcolyte + " is predicting ", {}, {}, " in 20 days."},
          // The geas: 1-15 the non-human characters, 16-20 all of them; the save either way.
          {"",
           {2, 12, 1},
           kHolyMan + " lays a geas on the non-human characters",
           {".  Each of them gets a save of 5D vs. IQ."}},
          {"",
           {2, 14, 15},
           kHolyMan + " lays a geas on the non-human characters",
           {},
           {},
           " 5D vs. IQ."},
          {"", {2, 13, 16}, kHolyMan + " lays a geas on the characters.  ", {}, {}, " 5D vs. IQ."},
          {"", {2, 12, 20}, kHolyMan + " lays a geas on the characters.  ", {"5D vs. IQ"}},
          // A holy war.
          {"", {2, 15, 1}, kHolyMan + " is preaching a holy war.  The crowd ignores him."},
          {"", {2, 16, 10}, kHolyMan + " is preaching a holy war.  The crowd ignores him."},
          {"",
           {2, 15, 11},
           kHolyMan + " is preaching a holy war.  The town guard arrives ",
           {},
           {},
           "riot."},
          {"",
           {2, 15, 19},
           kHolyMan + " is preaching a holy war.  The town guard arrives ",
           {},
           {},
           "riot."},
          {"", {2, 16, 20}, kHolyMan + " is preaching a holy war.  The crowd roars for blood"},
          // An "odd" religion.
          {"", {2, 17, 1}, kHolyMan + " is preaching an \"odd\" religion.  The crowd ignores him."},
          {"",
           {2, 19, 10},
           kHolyMan + " is preaching an \"odd\" religion.  The crowd ignores him."},
          {"",
           {2, 18, 11},
           kHolyMan + " is preaching an \"odd\" religion.  The town guard arrives ",
           {},
           {},
           "heresy."},
          {"",
           {2, 17, 19},
           kHolyMan + " is preaching an \"odd\" religion.  The town guard arrives ",
           {},
           {},
           "heresy."},
          {"",
           {1, 19, 20},
           kHolyMan + kAcolyte + " is preaching an \"odd\" religion.  A small band of converts "},
          {"", {2, 20}, kHolyMan + " will bless or curse the characters"},
      });
}

// Prophesying, he speaks in the prophet's own words: the rest of the text is exactly what
// the prophet gives for the same faces.
TEST(Holyman, ProphesiesInTheProphetsWords) {
  // The lists differ in length: {11} needs no die beyond the first, {16, 10} one more and {1, 20,
  // 4} two more. This shows that the prophet's follow-on draws still line up behind the holy man's
  // two dice.
  const std::vector<std::vector<int>> prophecies = {{1, 20, 4}, {4, 11},  {11},
                                                    {16, 10},   {17, 20}, {20, 11}};
  for (int acolyte : {1, 2}) {
    for (const std::vector<int>& faces : prophecies) {
      SCOPED_TRACE(Faces(faces));
      std::vector<int> all = {acolyte, 1};
      all.insert(all.end(), faces.begin(), faces.end());
      // The expected words come from running the prophet himself, so a change of his wording needs
      // no edit here. What is pinned is that both generators agree on the whole text, not on
      // fragments.
      const std::string prophecy = Describe(prophet, faces);
      EXPECT_EQ(Describe(holyman, all),
                kHolyMan + (acolyte == 1 ? kAcolyte : "") + " is prophesying.  " + prophecy);
    }
  }
}

// ---- the sweep's rows ----

std::vector<sweep::Row> Rows() {
  // The third argument counts the dice before the deciding d20: number and witch for the hag,
  // retainers for the merchant, the acolyte for the holy man. Bounds are the dice at their ends,
  // such as 1 + 1 + 36 = 38 and 12 + 12 + 36 = 60. Points can appear on all 20 faces because the
  // witch die is drawn apart from the activity; the holy man's minutes belong to face 1, where he
  // may fall into the prophet's trance.
  return {
      Figure("hag", hag, 2,
             {{" points)", 38, 60, sweep::Each(1, 20)},
              {" copper pieces.", 2, 11, {10, 11, 12}},
              {"% chance it's true.", 11, 20, {10, 11, 12}}}),
      Figure("rumormonger", rumormonger, 0, {}),
      Figure("merchant", merchant, 1, {{",00.", 1, 20, {9, 10}}, {" hours.", 2, 10, {20}}}),
      Figure("prophet", prophet, 0, {{" minutes.", 2, 11, {16}}}),
      Figure("holyman", holyman, 1,
             {{" days.", 2, 20, {6, 7, 8, 9, 10, 11}}, {" minutes.", 2, 11, {1}}}),
  };
}

// The prefix has to differ from that of other instantiations of KindSweep in the same program, or
// their test names collide.
INSTANTIATE_TEST_SUITE_P(Figures, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
