// The two secret trades of the street: two times in three an assassin at work,
// otherwise a spy. Each opens with a d100 for an assistant, then reads its own d20.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Trade: d6; upper face, a spy.
constexpr auto kTrade = MakeTable<bool>("assassin or spy", 6)({
    {4, false},
    {6, true },
});

// Each trade's follow-ons stand after its table, in the order of its rows, declared here
// so that the rows may name them. Every follow-on's face, the last d20 drawn, lands in
// Roll1.
extern const Table<Clause, 2> kSpyRecognition;
extern const Table<Clause, 2> kUndercover;
extern const Table<Clause, 2> kDocument;
extern const Table<Clause, 2> kEntrapment;
extern const Table<Clause, 5> kWhyJoin;
extern const Table<Clause, 4> kPreparing;
extern const Table<Clause, 4> kVictim;
extern const Table<Clause, 2> kAssassinRecognition;
extern const Table<Clause, 4> kRecognizedAs;
void Overheard(Desk& desk, std::string& text);

// clang-format off
// Spy: d20; upper face, text, follow-on.
constexpr auto kSpy = MakeTable<Clause>("spy", 20)({
    { 1, {"is startled by a character and hurries away.  He will have the character "
          "followed."}},
    { 4, {"", {kSpyRecognition, &Desk::Roll1}}},
    { 7, {"tries to recruit a character as an undercover agent ", {kUndercover, &Desk::Roll1}}},
    {11, {"tries to recruit a character for an open operation (a trade mission, a "
          "delegation, an information office or the like) in another city."}},
    {17, {"tries to recruit a character for an open operation (a trade mission, a "
          "delegation, an information office or the like), with the operation set in this "
          "city."}},
    {19, {"tries to hand a character a stolen document.  ", {kDocument, &Desk::Roll1}}},
    {20, {"is a counter-spy of this city.  He tries to entrap a character because ",
          {kEntrapment, &Desk::Roll1}}},
});

// Assassin: d20; upper face, text, follow-on, what comes last.
constexpr auto kAssassin = MakeTable<Clause>("assassin", 20)({
    { 6, {"tries to join the characters' party ", {kWhyJoin, &Desk::Roll1}}},
    {10, {"is seen by a character preparing a killing.  ", {kPreparing, &Desk::Roll1}}},
    {12, {"is fleeing the town guard.  He knocks a character down at a corner."}},
    {17, {"makes an attempt on a ", {kVictim, &Desk::Roll1}}},
    {19, {"is overheard by a character speaking with his employer.", {}, Overheard}},
    {20, {"", {kAssassinRecognition, &Desk::Roll1}}},
});
// clang-format on

// The spy's follow-ons: d20; upper face, fragment.
constexpr Table<Clause, 2> kSpyRecognition = MakeTable<Clause>("spy's recognition", 20)({
    {15, "correctly recognizes character." },
    {20, "mistakenly recognizes character."},
});
constexpr Table<Clause, 2> kUndercover = MakeTable<Clause>("undercover for", 20)({
    {10, "working for this city against another."    },
    {20, "working for another city against this one."},
});
constexpr Table<Clause, 2> kDocument = MakeTable<Clause>("stolen document", 20)({
    {10, "He takes the character for a fellow agent."        },
    {20, "Pursued by enemy agents, he wants to be rid of it."},
});
constexpr Table<Clause, 2> kEntrapment = MakeTable<Clause>("entrapment", 20)({
    {10, "he suspects the character of being an enemy agent."},
    {20, "he will frame anyone to impress his superior."     },
});

// The assassin's follow-ons: d20; upper face, fragment.
constexpr Table<Clause, 5> kWhyJoin = MakeTable<Clause>("assassin joins the party", 20)({
    {4,  "to learn about a potential victim."                                        },
    {8,  "to enlist the characters' help with a \"little job.\""                     },
    {12, "as cover for getting near his victim."                                     },
    {16, "to hide from the searching watch."                                         },
    {20, "to pin a past killing on the characters and divert suspicion from himself."},
});
constexpr Table<Clause, 4> kPreparing = MakeTable<Clause>("killing prepared", 20)({
    {5,  "He waits on a rooftop with a heavy crossbow."},
    {10, "He is measuring distances by pacing."        },
    {15, "He is setting a trap."                       },
    {20, "He is rehearsing the deed on the character." },
});
constexpr Table<Clause, 4> kVictim = MakeTable<Clause>("assassin's victim", 20)({
    {3,  "town guardsman."                 },
    {5,  "noble's personal retainer/guard."},
    {11, "noble."                          },
    {20, "townsperson."                    },
});

// clang-format off
// Whether the assassin knows the character rightly, then as what: d20 each.
constexpr Table<Clause, 2> kAssassinRecognition = MakeTable<Clause>("assassin's recognition", 20)({
    { 4, {"correctly recognizes character",  {kRecognizedAs, &Desk::Roll1}}},
    {20, {"mistakenly recognizes character", {kRecognizedAs, &Desk::Roll1}}},
});
// clang-format on

constexpr Table<Clause, 4> kRecognizedAs = MakeTable<Clause>("recognized as", 20)({
    {5,  " as a fellow assassin."},
    {10, " as his employer."     },
    {15, " as his victim."       },
    {20, "."                     },
});

// The overheard talk takes a d100 of its own, kept in EncounterRoll.
void Overheard(Desk& desk, std::string& text) {
  desk.EncounterRoll = desk.d(100, "assassin notices");
  if (desk.EncounterRoll <= 85) {
    Append(text, "  He notices the listeners.  He will try to silence them.");
  }
}

}  // namespace

void Assassin(Desk& desk) {
  const bool spy = desk.Roll(kTrade, desk.Roll6);
  desk.Heading(spy ? " Spy" : " Assassin");
  desk.Line("");

  // The heading line is written: from here EncounterRoll holds this kind's own rolls.
  desk.EncounterRoll = desk.d(100, "with an assistant");
  const bool assisted = desk.EncounterRoll <= 15;
  const Clause& row = desk.Roll(spy ? kSpy.View() : kAssassin.View(), desk.Roll1);
  desk.EncounterText.clear();
  Append(desk.EncounterText, spy ? "Spy" : "Assassin", assisted ? ", with assistant, " : " ");
  Tell(desk, desk.EncounterText, row);
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
