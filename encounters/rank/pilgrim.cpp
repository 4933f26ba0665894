// One pilgrim or a band of them, and what befalls them in town. Every activity is
// worded for one pilgrim and for a band.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Who mugs them: d10; one alone is named, more are counted.
void Muggers(Desk& desk) {
  const int muggers = desk.d(10, "muggers");
  Append(desk.EncounterText, Group{muggers, "a lone mugger or thug.", "", " muggers/thugs."});
}

// Whether they know the character rightly: d20. Its clause reads the same for one
// pilgrim and for a band.
// clang-format off
constexpr auto kRecognition = TextTable("recognition", 20)({
    {10, "mistakenly recognized the character as a friend, an enemy or the like."},
    {20, "correctly recognized the character as a friend, an enemy or the like."},
});
// clang-format on

// An activity in its one-pilgrim and its band wording, and the table or rule that
// completes it.
struct Activity {
  Forms text;
  FollowOn<std::string_view> then = {};
  void (*rule)(Desk&) = nullptr;
};

// Activity: d20; upper face, wording for one pilgrim and for a band, follow-on table,
// rule.
// clang-format off
constexpr auto kActivities = MakeTable<Activity>("pilgrim's activity", 20)({
    { 4, {{"bumps into the character by accident.",
           "pass by, and one of them bumps into the character by accident."}}},
    {11, {{"is hiring guards for a holy quest.",
           "are hiring guards for a holy quest."}}},
    {14, {{"is being harassed and jeered at by street urchins.",
           "are being harassed and jeered at by street urchins."}}},
    {16, {{"is being mugged by ",
           "are being mugged by "},                                  {}, Muggers}},
    {17, {{"is looking for fellow pilgrims to travel with him.",
           "are looking for fellow pilgrims to travel with them."}}},
    {19, {{"is lost.  He asks the characters the way.",
           "are lost.  They ask the characters the way."}}},
    {20, {{""},                                                      kRecognition}},
});
// clang-format on

}  // namespace

void Pilgrim(Desk& desk) {
  desk.Heading(" Pilgrim");
  desk.Line("");

  const int pilgrims = desk.d(20, "pilgrims");
  desk.EncounterText.clear();
  Append(desk.EncounterText, Group{pilgrims, "One pilgrim ", "", " pilgrims "});

  const Activity& activity = desk.Roll(kActivities);
  desk.EncounterText += activity.text.For(pilgrims);
  if (activity.then) desk.EncounterText += desk.Roll(activity.then);
  if (activity.rule != nullptr) activity.rule(desk);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
