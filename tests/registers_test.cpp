// What each register holds after a call, kind by kind, in one table. A call keeps the
// dice its kind keeps where the kind keeps them, and every other register holds what the
// click before left there; the heading shows the click's d100 even where EncounterRoll
// moves on to a later die. No later click reads them, but what each holds is part of
// the contract (the click dump shows them).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

constexpr std::int32_t kClick = 42;  // EncounterRoll before the call: the click's d100
constexpr std::int32_t kOld = -7;    // each of Roll1 ... Roll6 before the call

constexpr Selections kMain{1, 0, 0};
constexpr Selections kLesser{1, 1, 0};

// The rest of what a call leaves, where a case shows it.
struct Also {
  bool pluralBefore = false;  // PluralFlag before the call
  bool plural = false;        // and after it
  std::string heading = {};   // the first line; empty: not checked
  int lines = -1;             // how many lines the call writes; -1: not checked
  // What EncounterText holds: always the last line written, or for a townsperson kind
  // told into it, a complete description; and, where the case says, how it begins, what
  // it holds and how it ends.
  std::string start = {};
  std::vector<std::string> has = {};
  std::string end = {};
  Selections selections = {};
};

struct Case {
  std::string what;                   // the kind, and what the path shows
  void (*call)(Desk&);                // the kind, or a townsperson kind told through a lambda
  std::vector<int> faces;             // every die the call draws, in order
  std::array<std::int32_t, 7> rolls;  // EncounterRoll, Roll1 ... Roll6 after the call
  Also also = {};
};

// The drunk and the nondescript townsperson told into EncounterText, as the townsperson
// table tells them; the nondescript also into a target of its own, written out as a line
// to be read beside EncounterText.
void DrunkInPlace(Desk& desk) { Drunk(desk, desk.EncounterText); }
void NondescriptInPlace(Desk& desk) { nondescript(desk, desk.EncounterText); }
void NondescriptApart(Desk& desk) {
  std::string target = "a heading";
  nondescript(desk, target);
  desk.Line(target);
}

const std::string kTwoNobles = "Two nobles pick a fight with the character.";

const Case kCases[] = {
    // --- happenings ---
    {"Already: the happening's d100 replaces the click's, the secret group in Roll1, the "
     "minutes in Roll3",
     Already,
     {77, 13, 6},
     {77, 13, kOld, 6, kOld, kOld, kOld},
     {.heading = "42 Already Occurring", .lines = 3}},
    {"Event: a found message leaves the non-human people's d136, the found item in Roll1",
     Event,
     {11, 20, 136},
     {136, 20, kOld, kOld, kOld, kOld, kOld},
     {.heading = "42 Event", .lines = 3, .end = " goblin hobgoblin half-breed in the street."}},
    {"Event: money leaves the click's roll, and its d4 goes into no register",
     Event,
     {10, 7, 2},
     {kClick, 7, kOld, kOld, kOld, kOld, kOld}},
    {"Protest: situation 6 has no follow-on and keeps its own roll, no siege's d2 in Roll5",
     Protest,
     {6},
     {kClick, 6, kOld, kOld, kOld, kOld, kOld}},
    {"Protest: situation 10 likewise", Protest, {10}, {kClick, 10, kOld, kOld, kOld, kOld, kOld}},
    {"Protest: situation 18 likewise", Protest, {18}, {kClick, 18, kOld, kOld, kOld, kOld, kOld}},
    {"Protest: situation 19 likewise", Protest, {19}, {kClick, 19, kOld, kOld, kOld, kOld, kOld}},

    // --- fighters ---
    {"Barbarian: the follow-on's d20 in Roll1, the band die in Roll3, the escort die in Roll5",
     Barbarian,
     {1, 2, 17, 3, 8, 19},
     {kClick, 19, kOld, 17, kOld, 3, kOld}},
    {"Barbarian: a band, the escort's d10 in Roll3; no follow-on, the activity die in Roll1",
     Barbarian,
     {1, 20, 17, 4, 5, 6, 7, 17},
     {kClick, 17, kOld, 7, kOld, 4, kOld},
     {.plural = true}},
    {"Barbarian: a lone barbarian after a group, the singular again",
     Barbarian,
     {1, 1, 1, 1, 5},
     {kClick, 5, kOld, 1, kOld, 1, kOld},
     {.pluralBefore = true,
      .plural = false,
      .lines = 5,
      .start = "The barbarian is seen being mocked"}},
    {"Barbarian: a band after a lone barbarian, the plural",
     Barbarian,
     {1, 19, 1, 4, 1, 1, 5},
     {kClick, 5, kOld, 1, kOld, 4, kOld},
     {.pluralBefore = false,
      .plural = true,
      .lines = 5,
      .start = "The barbarians are seen being mocked"}},

    // --- rank ---
    {"Aristocrat: its d100s in EncounterRoll, the escape check's last",
     Aristocrat,
     {1, 50, 95, 60},
     {60, kOld, kOld, kOld, kOld, kOld, kOld}},
    {"Aristocrat: a local gentleman, the situation's d100 the last one kept",
     Aristocrat,
     {1, 50, 55},
     {55, kOld, kOld, kOld, kOld, kOld, kOld}},
    {"Government worker: activity, escort, guards",
     Government,
     {17, 9, 4, 2},
     {kClick, 17, 9, 4, kOld, kOld, kOld}},
    {"Magician: kind, points, sex, escort",
     Magician,
     {13, 8, 4, 5, 3, 4},
     {kClick, 13, 8, 4, 5, kOld, kOld}},
    {"Priest keeps none", Priest, {18, 2, 12}, {kClick, kOld, kOld, kOld, kOld, kOld, kOld}},
    {"Pilgrim keeps none", Pilgrim, {4, 20, 11}, {kClick, kOld, kOld, kOld, kOld, kOld, kOld}},

    // --- slavery: the last d20 in Roll1, the small party or the hunters' d10 in Roll3,
    // the money die in Roll5, the large party or the urchins' d6 in Roll6 ---
    {"Slaver, main street: row 1",
     Slaver,
     {1, 2, 3},
     {kClick, 1, kOld, 5, kOld, kOld, kOld},
     {.selections = kMain}},
    {"Slaver, main street: row 8 and its urchins",
     Slaver,
     {8, 2, 3, 6},
     {kClick, 8, kOld, 5, kOld, kOld, 6},
     {.selections = kMain}},
    {"Slaver, main street: row 9 and its follow-on",
     Slaver,
     {9, 2, 3, 17},
     {kClick, 17, kOld, 5, kOld, kOld, kOld},
     {.selections = kMain}},
    {"Slaver, lesser street: row 3 and the hunters' d10",
     Slaver,
     {3, 2, 3, 1, 2, 3, 4, 9},
     {kClick, 3, kOld, 9, kOld, kOld, 10},
     {.selections = kLesser}},
    {"Slaver, lesser street: row 12",
     Slaver,
     {12, 2, 3, 1, 2, 3, 4},
     {kClick, 12, kOld, 5, kOld, kOld, 10},
     {.selections = kLesser}},
    {"Slaver, lesser street: row 16, its follow-on and the money",
     Slaver,
     {16, 2, 3, 1, 2, 3, 4, 11, 3},
     {kClick, 11, kOld, 5, kOld, 3, 10},
     {.selections = kLesser}},
    {"Slaver, lesser street: row 20 and its follow-on",
     Slaver,
     {20, 2, 3, 1, 2, 3, 4, 19},
     {kClick, 19, kOld, 5, kOld, kOld, 10},
     {.selections = kLesser}},
    // The overseer die in Roll5, the slave count in Roll3, the last die drawn in Roll1
    // (a d17 after the chain).
    {"Slave coffle: two overseers", Slave, {2, 1, 2, 3, 7, 1}, {kClick, 1, kOld, 6, kOld, 2, kOld}},
    {"Slave coffle: an event's follow-on",
     Slave,
     {1, 4, 5, 6, 20, 12, 9},
     {kClick, 9, kOld, 15, kOld, 1, kOld}},
    {"Slave coffle: the recognition chain's d19 and d17",
     Slave,
     {2, 10, 10, 10, 20, 15, 1, 19, 5},
     {kClick, 5, kOld, 30, kOld, 2, kOld}},
    {"Slave coffle: event 18, its d17",
     Slave,
     {1, 1, 1, 1, 1, 18, 17},
     {kClick, 17, kOld, 3, kOld, 1, kOld}},
    {"Slave coffle: event 19, its d17",
     Slave,
     {1, 1, 1, 1, 1, 19, 3},
     {kClick, 3, kOld, 3, kOld, 1, kOld}},
    // The last d20 in Roll1, the gang's size in Roll6; a die that was not drawn leaves its
    // register alone.
    {"Workgang: the event alone",
     Workgang,
     {2, 3, 4, 5, 14},
     {kClick, 14, kOld, kOld, kOld, kOld, 14}},
    {"Workgang: an event's follow-on and its d4",
     Workgang,
     {1, 2, 1, 2, 10, 17, 3},
     {kClick, 17, 3, kOld, kOld, kOld, 6}},
    {"Workgang: an event's follow-on and its d2",
     Workgang,
     {6, 5, 1, 1, 10, 20, 2},
     {kClick, 20, kOld, kOld, kOld, 2, 13}},
    {"Workgang: event 20's follow-on",
     Workgang,
     {1, 1, 1, 1, 20, 16, 19},
     {kClick, 19, kOld, kOld, kOld, kOld, 4}},

    // --- townsfolk: Roll5 the number of drunks, Roll1 the last d20, Roll3 the d10 when
    // one was drawn ---
    {"Drunk: no follow-on",
     DrunkInPlace,
     {2, 11},
     {kClick, 11, kOld, kOld, kOld, 2, kOld},
     {.lines = 0}},
    {"Drunk: a follow-on without d10",
     DrunkInPlace,
     {1, 3, 16},
     {kClick, 16, kOld, kOld, kOld, 1, kOld},
     {.lines = 0}},
    {"Drunk: the drug table, a fake: no d10",
     DrunkInPlace,
     {2, 14, 11},
     {kClick, 11, kOld, kOld, kOld, 2, kOld},
     {.lines = 0}},
    {"Drunk: the drug table with its d10",
     DrunkInPlace,
     {2, 14, 9, 4},
     {kClick, 9, kOld, 4, kOld, 2, kOld},
     {.lines = 0}},
    {"Drunk: an impostor with his d10",
     DrunkInPlace,
     {1, 19, 6, 1},
     {kClick, 6, kOld, 1, kOld, 1, kOld},
     {.lines = 0}},
    {"Drunk: an impostor without d10",
     DrunkInPlace,
     {1, 19, 10},
     {kClick, 10, kOld, kOld, kOld, 1, kOld},
     {.lines = 0}},
    {"nondescript: told into a target of its own, it leaves the same text in EncounterText",
     NondescriptApart,
     {6, 2, 12},
     {kClick, kOld, kOld, kOld, kOld, kOld, kOld},
     {.lines = 1, .start = kTwoNobles, .end = kTwoNobles}},
    {"nondescript: told into EncounterText itself",
     NondescriptInPlace,
     {6, 2, 12},
     {kClick, kOld, kOld, kOld, kOld, kOld, kOld},
     {.lines = 0, .start = kTwoNobles, .end = kTwoNobles}},

    // --- creatures ---
    {"Animal: the beast's d124 stays in EncounterRoll, the follow-on's d20 in Roll1",
     Animal,
     {1, 124, 10},
     {124, 10, kOld, kOld, kOld, kOld, kOld},
     {.heading = "42 Animal"}},
    {"Animal: a hymenopteran's d20 in Roll1, then the follow-on's own fresh d20",
     Animal,
     {4, 106, 20, 16},
     {106, 16, kOld, kOld, kOld, kOld, kOld},
     {.has = {"Town guards have ringed in an angry worker hymenopteran (20 8 8, 8) and are "
              "trying to capture it.  ",
              "bystanders"}}},
    {"Animal: the bees draw no beast, EncounterRoll keeps the click's d100",
     Animal,
     {18, 3},
     {kClick, 3, kOld, kOld, kOld, kOld, kOld}},
    // The situation in Roll1, a group's size in Roll2, its activity in Roll3, the
    // recognition's face or the count of warriors in Roll4, the attackers in Roll3; a
    // creature's roll in EncounterRoll.
    {"Non_human: a recognition", Non_human, {1, 3, 36, 20, 13}, {36, 1, 3, 20, 13, kOld, kOld}},
    {"Non_human: warriors", Non_human, {11, 2, 25, 17, 9}, {25, 11, 2, 17, 10, kOld, kOld}},
    {"Non_human: an activity alone", Non_human, {4, 1, 41, 3}, {41, 4, 1, 3, kOld, kOld, kOld}},
    {"Non_human: a people only named", Non_human, {13, 1, 54}, {54, 13, 1, kOld, kOld, kOld, kOld}},
    {"Non_human: a people's d136", Non_human, {13, 1, 136}, {136, 13, 1, kOld, kOld, kOld, kOld}},
    {"Non_human: an attack, the click's d100 stays",
     Non_human,
     {20, 6},
     {kClick, 20, kOld, 6, kOld, kOld, kOld}},
    {"Non_human: an attack, the other end of its die",
     Non_human,
     {20, 1},
     {kClick, 20, kOld, 1, kOld, kOld, kOld}},
    {"Non_human: a beast", Non_human, {16, 59}, {59, 16, kOld, kOld, kOld, kOld, kOld}},
    {"Non_human: a beast's d124", Non_human, {16, 124}, {124, 16, kOld, kOld, kOld, kOld, kOld}},
    {"Non_human: the dead leave the click's d100, the undead d20 in Roll1",
     Non_human,
     {17, 10, 28, 20},
     {kClick, 10, kOld, kOld, kOld, kOld, kOld}},
};

TEST(Registers, WhatEachHoldsAfterTheCall) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Before before{.EncounterRoll = kClick,
                        .registers = kOld,
                        .PluralFlag = c.also.pluralBefore,
                        .selections = c.also.selections};
    const Written w = RunGenerator(c.call, c.faces, before);
    const RollState& s = w.state;
    EXPECT_EQ((std::array<std::int32_t, 7>{s.EncounterRoll, s.Roll1, s.Roll2, s.Roll3, s.Roll4,
                                           s.Roll5, s.Roll6}),
              c.rolls)
        << "EncounterRoll, Roll1 ... Roll6";
    EXPECT_EQ(s.PluralFlag, c.also.plural);
    if (c.also.lines >= 0) {
      EXPECT_EQ(w.lines.size(), static_cast<std::size_t>(c.also.lines));
    }
    if (!c.also.heading.empty()) {
      ASSERT_FALSE(w.lines.empty());
      EXPECT_EQ(w.lines.front(), c.also.heading) << "the heading shows the click's d100";
    }
    const std::string& text = s.EncounterText;
    if (w.lines.empty()) {
      ExpectCompleteDescription(text);
    } else {
      EXPECT_EQ(text, w.lines.back()) << "EncounterText is the last paragraph";
    }
    EXPECT_FALSE(strings::Contains(text, "STALE")) << text;
    EXPECT_TRUE(strings::StartsWith(text, c.also.start)) << text;
    for (const std::string& part : c.also.has) {
      EXPECT_TRUE(strings::Contains(text, part)) << "holds \"" << part << '"';
    }
    EXPECT_TRUE(strings::EndsWith(text, c.also.end)) << text;
  }
}

}  // namespace
}  // namespace quendrel::testing
