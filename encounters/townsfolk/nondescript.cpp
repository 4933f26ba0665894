// Ordinary townsfolk of some class, and the madman (or someone taken for one).
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// --- nondescript ---------------------------------------------------------------

constexpr auto kClass =
    TextTable("townsfolk class", 6, {{3, "commoner"}, {5, "artisan"}, {6, "noble"}});

// The class word goes between the count word and the ending; the ending makes it plural.
struct Count {
  std::string_view word;
  std::string_view ending;
};

constexpr auto kCount = MakeTable<Count>(
    "townsfolk count", 4,
    {{1, {"One ", " "}}, {2, {"Two ", "s "}}, {3, {"Three ", "s "}}, {4, {"Four ", "s "}}});

// Rolled only for the townsfolk who think they know the character.
constexpr auto kTownsfolkRecognition = FormsTable(
    "recognition", 20,
    {{16,
      {"mistakes the character for someone he knows.",
       "mistake the character for someone they know."}},
     {20, {"correctly recognizes the character.", "correctly recognize the character."}}});

struct Activity {
  Forms text;
  bool recognition = false;  // the text comes from a second d20
};

// Where one wording serves one person and a group alike, it is written so that it
// reads right after either ("One noble ..." and "Three nobles ...").
constexpr auto kActivity = MakeTable<Activity>(
    "townsfolk activity", 20,
    {{5,
      {{"bumps into or insults the character by accident.",
        "bump into or insult the character by accident."}}},
     {8,
      {{"from a guild that is recruiting for an expedition would like the character to sign on.",
        "from a guild that is recruiting for an expedition would like the character to sign on."}}},
     {11,
      {{"asks the character to recover goods stolen from his guild.",
        "ask the character to recover goods stolen from their guild."}}},
     {13, {{"picks a fight with the character.", "pick a fight with the character."}}},
     {15,
      {{"out on the town, merely drunk and noisy.", "out on the town, merely drunk and noisy."}}},
     {17,
      {{"has just been mugged and asks the character for help.",
        "have just been mugged and ask the character for help."}}},
     {18,
      {{"has to deal with a pack of pestering urchins.",
        "have to deal with a pack of pestering urchins."}}},
     {19,
      {{"who lost their way will ask the character for aid.",
        "who lost their way will ask the character for aid."}}},
     {20, {{"", ""}, true}}});

// --- madman --------------------------------------------------------------------

constexpr auto kMadmanPursuer =
    TextTable("madman's pursuer", 20,
              {{6, "The town guard is hot on his heels."},
               {10, "A pack of dogs is chasing him."},
               {20, "He is fleeing from a figment of his own imagination."}});

// Completes "...a magician experimented on him, and ".
constexpr auto kMadmanMagician = TextTable("magician's subject", 20,
                                           {{6, "now the magician is chasing him."},
                                            {12, "now a large bat is chasing him."},
                                            {20, "he turns to the characters for help."}});

struct Madness {
  std::string_view text;
  const Table<std::string_view, 3>* then = nullptr;  // a d20 on this completes the text
  bool premonition = false;                          // a d20 + 15 gives the chance
};

constexpr auto kMadman = MakeTable<Madness>(
    "madman", 20,
    {{3, {"A madman races screaming along the street.  ", &kMadmanPursuer}},
     {7,
      {"A madman races screaming along the street.  A magician experimented on him, and ",
       &kMadmanMagician}},
     {12, {"A madman seems to know the character and warns him of doom.  ", nullptr, true}},
     {16, {"A madman passes on a piece of obscure information of the game master's choosing."}},
     {18, {"A madman collapses before the characters, foaming at the mouth."}},
     {19,
      {"What looks like a madman is really an aristocrat, drugged and abducted, who needs help."}},
     {20,
      {"A madman who seems nearly normal, apart from a twitch and a little drool, correctly "
       "recognizes the character."}}});

}  // namespace

void nondescript(Desk& desk, std::string& target) {
  target.clear();
  // Assembled in EncounterText, where the townsperson table would put it anyway.
  desk.EncounterText = desk.Roll(kClass);
  const int count = desk.d(kCount.die, kCount.name);
  const Count& countRow = kCount.Pick(count);
  desk.EncounterText =
      std::string(countRow.word).append(desk.EncounterText).append(countRow.ending);
  const Activity& activity = desk.Roll(kActivity);
  desk.EncounterText += activity.text.For(count);
  if (activity.recognition) desk.EncounterText += desk.Roll(kTownsfolkRecognition).For(count);
  target = desk.EncounterText;
}

void madman(Desk& desk, std::string& target) {
  target.clear();
  const Madness& madness = desk.Roll(kMadman);
  target = madness.text;
  if (madness.then != nullptr) target += desk.Roll(*madness.then);
  if (madness.premonition) {
    target += std::to_string(desk.d(20, "premonition") + 15);
    target += "% chance that it is a real premonition.";
  }
}

}  // namespace quendrel
