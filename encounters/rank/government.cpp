// An official of the town, alone or under guard, and what he is caught doing.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// How an activity goes on from the opening: most continue its sentence after a space,
// one closes it and starts the next. `followOn`, if set, completes the entry.
struct Activity {
  std::string_view join;
  std::string_view text;
  const TableView<std::string_view>* followOn = nullptr;
};

// What the proclamation announces: d20. The occasion is a list in brackets and ends
// the paragraph without a full stop.
// clang-format off
constexpr auto kProclamation = TextTable("proclamation", 20, {
    { 5, "a reward for catching a criminal."},
    { 8, "a new law/tax."},
    {12, "a public execution."},
    {17, "that the government is hiring for an expedition."},
    {19, "that the government is recruiting soldiers."},
    {20, "an official occasion (a feast day, a state wedding, a state funeral)"},
});

// Why the urchins pester him: d6.
constexpr auto kUrchins = TextTable("urchins", 6, {
    {4, "who are begging for alms."},
    {6, "who are only a diversion, so that one of them can steal the official's purse."},
});

// What the characters see happen to his papers: d20.
constexpr auto kPapers = TextTable("papers", 20, {
    { 6, "the official's papers blowing about in the wind."},
    {15, "the official's papers being stolen."},
    {20, "a figure running past with official papers.  "
         "The official asks the characters to help get them back."},
});

// Whether he recognises a character rightly: d6.
constexpr auto kRecognition = TextTable("recognition", 6, {
    {3, "mistakenly believes he recognizes one of the characters."},
    {6, "recognizes one of the characters."},
});

constexpr TableView<std::string_view> kProclamationView = kProclamation;
constexpr TableView<std::string_view> kUrchinsView = kUrchins;
constexpr TableView<std::string_view> kPapersView = kPapers;
constexpr TableView<std::string_view> kRecognitionView = kRecognition;

constexpr std::string_view kGoesOn = " ";
constexpr std::string_view kStops = ".  Characters see ";

// Activity: d20; upper face, join to the opening, text, follow-on.
constexpr auto kActivities = MakeTable<Activity>("government worker's activity", 20, {
    { 4, {kGoesOn, "bumps into the character by accident."}},
    {10, {kGoesOn, "is reading out a proclamation that announces ", &kProclamationView}},
    {14, {kGoesOn, "is tailing an enemy agent."}},
    {16, {kGoesOn, "is murdered before the character's eyes."}},
    {17, {kGoesOn, "is being pestered by street urchins ",           &kUrchinsView}},
    {18, {kStops,  "",                                               &kPapersView}},
    {19, {kGoesOn, "asks the characters to help track down a spy or thief."}},
    {20, {kGoesOn, "",                                               &kRecognitionView}},
});
// clang-format on

}  // namespace

void Government(Desk& desk) {
  desk.Heading(" Government Worker");
  desk.Line("");

  // The three dice fall together, before the opening is chosen.
  desk.Roll1 = desk.d(20, "government worker's activity");
  desk.Roll2 = desk.d(10, "escort");
  desk.Roll3 = desk.d(8, "guards");
  const Activity& activity = desk.Pick(kActivities, desk.Roll1);

  // The opening without its closing space: the activity says how its sentence goes on.
  if (desk.Roll2 <= 5) {
    desk.EncounterText = "Lone government worker";
  } else if (desk.Roll3 == 1) {
    desk.EncounterText = "Government worker accompanied by one guard";
  } else {
    desk.EncounterText = "Government worker accompanied by ";
    AppendNumber(desk.EncounterText, desk.Roll3);
    desk.EncounterText += " guards";
  }
  desk.EncounterText += activity.join;
  desk.EncounterText += activity.text;
  if (activity.followOn != nullptr) desk.EncounterText += desk.Roll(*activity.followOn);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
