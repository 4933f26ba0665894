// One pilgrim or a band of them, and what befalls them in town. Every activity is
// worded for one pilgrim and for a band.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The activity's follow-ons stand after it, declared here so that its rows may name
// them.
void Muggers(Desk& desk, std::string& text);
extern const Table<Clause, 2> kRecognition;

// clang-format off
// Activity: d20; upper face, wording for one pilgrim and for a band, follow-on table,
// what comes last.
constexpr auto kActivities = MakeTable<Clause>("pilgrim's activity", 20)({
    { 4, {"bumps into the character by accident.",
          "pass by, and one of them bumps into the character by accident."}},
    {11, {"is hiring guards for a holy quest.",
          "are hiring guards for a holy quest."}},
    {14, {"is being harassed and jeered at by street urchins.",
          "are being harassed and jeered at by street urchins."}},
    {16, {{"is being mugged by ",
           "are being mugged by "}, {}, Muggers}},
    {17, {"is looking for fellow pilgrims to travel with him.",
          "are looking for fellow pilgrims to travel with them."}},
    {19, {"is lost.  He asks the characters the way.",
          "are lost.  They ask the characters the way."}},
    {20, {"", kRecognition}},
});
// clang-format on

// Who mugs them: d10; one alone is named, more are counted.
void Muggers(Desk& desk, std::string& text) {
  const int muggers = desk.d(10, "muggers");
  Append(text, Group{muggers, "a lone mugger or thug.", "", " muggers/thugs."});
}

// Whether they know the character rightly: d20. Its clause reads the same for one
// pilgrim and for a band.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {10, "mistakenly recognized the character as a friend, an enemy or the like."},
    {20, "correctly recognized the character as a friend, an enemy or the like." },
});

}  // namespace

void Pilgrim(Desk& desk) {
  desk.Heading(" Pilgrim");
  desk.Line("");

  const int pilgrims = desk.d(20, "pilgrims");
  const Clause& activity = desk.Roll(kActivities);
  desk.EncounterText.clear();
  Append(desk.EncounterText, Group{pilgrims, "One pilgrim ", "", " pilgrims "});
  Tell(desk, desk.EncounterText, activity, pilgrims);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
