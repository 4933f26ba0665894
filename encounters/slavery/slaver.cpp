// A party of slave-takers in the street. A lesser street has a table of its own with
// larger parties; the street is read from the click's selections here, since the Town's
// location tables do not tell the two apart.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Which of the two parties a row counts.
enum class Party { Small, Large };
using enum Party;

// A row of either street's table: the text before the party's count, then the clause
// after it, which may read on.
struct SlaverRow {
  Party party;
  std::string_view before;
  Clause after;
};

constexpr Dice kSmallParty{2, 10, 0, "slavers in a small party"};
constexpr Dice kLargeParty{4, 6, 0, "slavers in a large party"};

// The street tables are drawn first; their follow-ons stand after them, in the order of
// their rows, each declared here so that the rows may name it.
extern const Table<Clause, 4> kIntent;
extern const Table<Clause, 2> kUrchins;
extern const Table<Clause, 2> kForThatSlave;
extern const Table<Clause, 2> kMainAcquaintance;
extern const Table<Clause, 2> kForARunaway;
extern const Table<Clause, 2> kLesserAcquaintance;
void Offer(Desk& desk, std::string& text);

// clang-format off
// Main street: d20; upper face, party, text before the count, the clause after it with
// its follow-on and the register that keeps its face.
constexpr auto kMainStreet = MakeTable<SlaverRow>("slaver in a main street", 20)({
    { 4, {Small, "",                {" slavers.  One of them bumps into one of the characters by "
                                     "accident."}}},
    { 7, {Small, "",                {" slavers.  One of them jostles one of the characters to "
                                     "gauge whether any of his attributes exceeds 15.  If so, "
                                     "the slaver will ", {kIntent, &Desk::Roll1}}}},
    { 8, {Small, "",                {" slavers are being pestered by a gang of street urchins ",
                                     {kUrchins, &Desk::Roll6}}}},
    {15, {Small, "",                {" slavers are searching the street for a runaway slave.",
                                     {kForThatSlave, &Desk::Roll1}}}},
    {17, {Small, "Characters see ", {" slavers.  One of them is beating a slave."}}},
    {20, {Small, "",                {" slavers.  One of them ",
                                     {kMainAcquaintance, &Desk::Roll1}}}},
});

// Lesser street: d20; upper face, party, text before the count, the clause after it with
// its follow-on and the register that keeps its face, or what the slavers do last.
constexpr auto kLesserStreet = MakeTable<SlaverRow>("slaver in a lesser street", 20)({
    { 6, {Large, "",                {" slavers are hunting runaway slaves.",
                                     {kForARunaway, &Desk::Roll3}}}},
    {10, {Large, "",                {" slavers.  One of them tries to lure one of the characters "
                                     "into a trap in an alley or a tavern."}}},
    {13, {Small, "The characters are caught up by ",
                                    {" slavers sweeping the district, who herd them along with "
                                     "their unresisting captives."}}},
    {15, {Large, "",                {" slavers are rounding up street children."}}},
    {17, {Large, "",                {" slavers whose chosen captives are fighting back.  ", {},
                                     Offer}}},
    {19, {Large, "",                {" slavers come upon the characters.  If they outnumber them "
                                     "three to one or better, they attack to take them captive."}}},
    {20, {Large, "",                {" slavers.  One of them ",
                                     {kLesserAcquaintance, &Desk::Roll1}}}},
});
// clang-format on

// What the slaver means to do with a strong character: fresh d20; upper face, entry.
constexpr Table<Clause, 4> kIntent = MakeTable<Clause>("slaver's intent", 20)({
    {8,  "shadow the character, waiting for a chance to seize him or her."        },
    {18, "trick the character into some deserted spot and seize him or her there."},
    {19, "offer the character work as his assistant."                             },
    {20, "try to hire the character for a mission."                               },
});

// Why the urchins pester the slavers: d6; upper face, entry.
constexpr Table<Clause, 2> kUrchins = MakeTable<Clause>("urchins' reason", 6)({
    {5, "for no reason but principle."                                                     },
    {6, "as a distraction so that one of them can free a captured relative or gang member."},
});

// Whether the slavers take the character for their runaway: fresh d20.
constexpr Table<Clause, 2> kForThatSlave = MakeTable<Clause>("taken for the runaway", 20)({
    {5,  "  They take one of the characters for that very slave."},
    {20, ""                                                      },
});

// clang-format off
// Whether the acquaintance is real: fresh d20; upper face, the second sentence's end.
constexpr Table<Clause, 2> kMainAcquaintance = MakeTable<Clause>("acquaintance", 20)({
    {12, "wrongly takes one of the characters for someone he knows: a friend, a partner, a "
         "former slave or the like."},
    {20, "rightly recognizes one of the characters as someone he knows: a friend, a partner, "
         "a former slave or the like."},
});
// clang-format on

// Whether the hunters take the character for a runaway: fresh d10.
constexpr Table<Clause, 2> kForARunaway = MakeTable<Clause>("taken for a runaway", 10)({
    {3,  "  They take one of the characters for one of the runaways."},
    {10, ""                                                          },
});

// Whether the slaver truly knows the character: fresh d20.
constexpr Table<Clause, 2> kLesserAcquaintance = MakeTable<Clause>("acquaintance", 20)({
    {15, "wrongly believes that he knows one of the characters."},
    {20, "truly knows one of the characters."                   },
});

// The slavers' answer to captives who fight back. Where they offer money, the sum of
// the money die and what it is for follow the text.
struct OfferRow {
  std::string_view text;
  std::string_view forWhat = {};

  constexpr bool Paid() const { return !forWhat.empty(); }
};

// clang-format off
// What the slavers do about the characters, once the captives fight back: fresh d20;
// upper face, entry, and what the money is for, after its sum.
constexpr auto kOffer = MakeTable<OfferRow>("offer", 20)({
    {15, {"They offer the characters $", " for help in overpowering the captives."}},
    {20, {"They turn on the characters instead, as \"easier\" prey."}},
});
// clang-format on

// Both dice fall before the text goes on, the money die even when the slavers offer
// nothing.
void Offer(Desk& desk, std::string& text) {
  const OfferRow& offer = desk.Roll(kOffer, desk.Roll1);
  desk.Roll5 = desk.d(4, "money offered");
  if (offer.Paid()) {
    Append(text, offer.text, 100 * desk.Roll5, offer.forWhat);
  } else {
    Append(text, offer.text);
  }
}

}  // namespace

void Slaver(Desk& desk) {
  desk.Heading(" Slaver");
  desk.Line("");

  // Anything but the first item counts as a lesser street.
  const bool lesser = desk.selections.Street != 0;
  const TableView<SlaverRow> table = lesser ? kLesserStreet.View() : kMainStreet.View();

  const SlaverRow& slavers = desk.Roll(table, desk.Roll1);
  desk.Roll3 = desk.Roll(kSmallParty);
  // Only a lesser street draws the large party.
  if (lesser) desk.Roll6 = desk.Roll(kLargeParty);
  const int count = slavers.party == Small ? desk.Roll3 : desk.Roll6;

  desk.EncounterText.clear();
  Append(desk.EncounterText, slavers.before, count);
  Tell(desk, desk.EncounterText, slavers.after);
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
