// A party of slave-takers in the street. A lesser street has a table of its own with
// larger parties; the street is read from the click's selections here, since the Town's
// location tables do not tell the two apart.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Which of the two parties a row counts.
enum class Party { Small, Large };

// A row of either street's table: `before` + the party's count + `after`, then the
// follow-on. A row whose captives fight back ends with the slavers' offer instead.
struct SlaverRow {
  Party party;
  std::string_view before;
  std::string_view after;
  FollowOn<Clause> then = {};
  bool offer = false;
};

// The slavers' answer to captives who fight back. Where they offer money, the sum of
// the money die and what it is for follow the text.
struct Offer {
  std::string_view text;
  std::string_view forWhat = {};

  constexpr bool Paid() const { return !forWhat.empty(); }
};

constexpr Dice kSmallParty{2, 10, 0, "small party"};
constexpr Dice kLargeParty{4, 6, 0, "large party"};

// Each follow-on table stands above the rows that lead on to it, so the street tables,
// drawn first, come after them.

// clang-format off

// What the slaver means to do with a strong character: fresh d20; upper face, entry.
constexpr auto kIntent = MakeTable<Clause>("intent", 20)({
    { 8, {"shadow the character, waiting for a chance to seize him or her."}},
    {18, {"trick the character into some deserted spot and seize him or her there."}},
    {19, {"offer the character work as his assistant."}},
    {20, {"try to hire the character for a mission."}},
});

// Why the urchins pester the slavers: d6; upper face, entry.
constexpr auto kUrchins = MakeTable<Clause>("urchins' reason", 6)({
    {5, {"for no reason but principle."}},
    {6, {"as a distraction so that one of them can free a captured relative or gang member."}},
});

// Whether the slavers take the character for their runaway: fresh d20.
constexpr auto kForThatSlave = MakeTable<Clause>("taken for the runaway", 20)({
    { 5, {"  They take one of the characters for that very slave."}},
    {20, {""}},
});

// Whether the acquaintance is real: fresh d20; upper face, the second sentence's end.
constexpr auto kMainAcquaintance = MakeTable<Clause>("acquaintance", 20)({
    {12, {"wrongly takes one of the characters for someone he knows: a friend, a partner, "
          "a former slave or the like."}},
    {20, {"rightly recognizes one of the characters as someone he knows: a friend, a "
          "partner, a former slave or the like."}},
});

// Whether the hunters take the character for a runaway: fresh d10.
constexpr auto kForARunaway = MakeTable<Clause>("taken for a runaway", 10)({
    { 3, {"  They take one of the characters for one of the runaways."}},
    {10, {""}},
});

// Whether the slaver truly knows the character: fresh d20.
constexpr auto kLesserAcquaintance = MakeTable<Clause>("acquaintance", 20)({
    {15, {"wrongly believes that he knows one of the characters."}},
    {20, {"truly knows one of the characters."}},
});

// Main street: d20; upper face, party, text before the count, text after it, follow-on
// and the register that keeps its face.
constexpr auto kMainStreet = MakeTable<SlaverRow>("slaver in a main street", 20)({
    { 4, {Party::Small, "",                " slavers.  One of them bumps into one of the "
                                           "characters by accident."}},
    { 7, {Party::Small, "",                " slavers.  One of them jostles one of the characters "
                                           "to gauge whether any of his attributes exceeds 15.  "
                                           "If so, the slaver will ",               {kIntent, &Desk::Roll1}}},
    { 8, {Party::Small, "",                " slavers are being pestered by a gang of street "
                                           "urchins ",                              {kUrchins, &Desk::Roll6}}},
    {15, {Party::Small, "",                " slavers are searching the street for a runaway "
                                           "slave.",                                {kForThatSlave, &Desk::Roll1}}},
    {17, {Party::Small, "Characters see ", " slavers.  One of them is beating a slave."}},
    {20, {Party::Small, "",                " slavers.  One of them ",               {kMainAcquaintance, &Desk::Roll1}}},
});

// Lesser street: d20; upper face, party, text before the count, text after it, follow-on
// and the register that keeps its face.
constexpr auto kLesserStreet = MakeTable<SlaverRow>("slaver in a lesser street", 20)({
    { 6, {Party::Large, "",                " slavers are hunting runaway slaves.",  {kForARunaway, &Desk::Roll3}}},
    {10, {Party::Large, "",                " slavers.  One of them tries to lure one of the "
                                           "characters into a trap in an alley or a tavern."}},
    {13, {Party::Small, "The characters are caught up by ",
                                           " slavers sweeping the district, who herd them along "
                                           "with their unresisting captives."}},
    {15, {Party::Large, "",                " slavers are rounding up street children."}},
    {17, {Party::Large, "",                " slavers whose chosen captives are fighting "
                                           "back.  ",                               {}, true}},
    {19, {Party::Large, "",                " slavers come upon the characters.  If they "
                                           "outnumber them three to one or better, they attack "
                                           "to take them captive."}},
    {20, {Party::Large, "",                " slavers.  One of them ",               {kLesserAcquaintance, &Desk::Roll1}}},
});

// What the slavers do about the characters, once the captives fight back: fresh d20;
// upper face, entry, and what the money is for, after its sum.
constexpr auto kOffer = MakeTable<Offer>("offer", 20)({
    {15, {"They offer the characters $", " for help in overpowering the captives."}},
    {20, {"They turn on the characters instead, as \"easier\" prey."}},
});

// clang-format on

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
  const int count = slavers.party == Party::Small ? desk.Roll3 : desk.Roll6;

  desk.EncounterText.clear();
  Append(desk.EncounterText, slavers.before, count, slavers.after);
  if (slavers.then) Tell(desk, desk.EncounterText, desk.Roll(slavers.then));
  if (slavers.offer) {
    // Both dice fall before the paragraph goes on, the money die even when the slavers
    // offer nothing.
    const Offer& offer = desk.Roll(kOffer, desk.Roll1);
    desk.Roll5 = desk.d(4, "money");
    desk.EncounterText.append(offer.text);
    if (offer.Paid()) Append(desk.EncounterText, 100 * desk.Roll5, offer.forWhat);
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
