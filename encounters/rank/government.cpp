// An official of the town, alone or under guard, and what he is caught doing.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// How an activity goes on from the opening: most continue its sentence after a space,
// one closes it and starts the next. A follow-on table, if there is one, completes it.
struct Activity {
  std::string_view join;
  std::string_view text;
  FollowOn<std::string_view> then = {};
};

// What the proclamation announces: d20. The occasion is a list in brackets and ends
// the paragraph without a full stop.
// clang-format off
constexpr auto kProclamation = TextTable("proclamation", 20)({
    { 5, "a reward for catching a criminal."},
    { 8, "a new law/tax."},
    {12, "a public execution."},
    {17, "that the government is hiring for an expedition."},
    {19, "that the government is recruiting soldiers."},
    {20, "an official occasion (a feast day, a state wedding, a state funeral)"},
});

// Why the urchins pester him: d6.
constexpr auto kUrchins = TextTable("urchins", 6)({
    {4, "who are begging for alms."},
    {6, "who are only a diversion, so that one of them can steal the official's purse."},
});

// What the characters see happen to his papers: d20.
constexpr auto kPapers = TextTable("papers", 20)({
    { 6, "the official's papers blowing about in the wind."},
    {15, "the official's papers being stolen."},
    {20, "a figure running past with official papers.  "
         "The official asks the characters to help get them back."},
});

// Whether he recognises a character rightly: d6.
constexpr auto kRecognition = TextTable("recognition", 6)({
    {3, "mistakenly believes he recognizes one of the characters."},
    {6, "recognizes one of the characters."},
});

constexpr std::string_view kGoesOn = " ";
constexpr std::string_view kStops = ".  Characters see ";

// Activity: d20; upper face, join to the opening, text, follow-on.
constexpr auto kActivities = MakeTable<Activity>("government worker's activity", 20)({
    { 4, {kGoesOn, "bumps into the character by accident."}},
    {10, {kGoesOn, "is reading out a proclamation that announces ", kProclamation}},
    {14, {kGoesOn, "is tailing an enemy agent."}},
    {16, {kGoesOn, "is murdered before the character's eyes."}},
    {17, {kGoesOn, "is being pestered by street urchins ",           kUrchins}},
    {18, {kStops,  "",                                               kPapers}},
    {19, {kGoesOn, "asks the characters to help track down a spy or thief."}},
    {20, {kGoesOn, "",                                               kRecognition}},
});
// clang-format on

}  // namespace

void Government(Desk& desk) {
  desk.Heading(" Government Worker");
  desk.Line("");

  // The three dice fall together, before the opening is chosen.
  const Activity& activity = desk.Roll(kActivities, desk.Roll1);
  desk.Roll2 = desk.d(10, "escort");
  desk.Roll3 = desk.d(8, "guards");

  // The opening without its closing space: the activity says how its sentence goes on.
  if (desk.Roll2 <= 5) {
    desk.EncounterText = "Lone government worker";
  } else {
    desk.EncounterText.clear();
    Append(desk.EncounterText, "Government worker accompanied by ",
           Group{desk.Roll3, "one guard", "", " guards"});
  }
  Append(desk.EncounterText, activity.join, activity.text);
  if (activity.then) desk.EncounterText += desk.Roll(activity.then);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
