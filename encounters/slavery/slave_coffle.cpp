// A slave coffle driven through the street: its make-up (overseers, guards, slaves and
// their kind), then what happens as the characters meet it.
#include <cstdint>
#include <string>

#include "encounters/generators.h"
#include "encounters/slavery/slave15.h"
#include "encounters/slavery/slave17.h"

namespace quendrel {
namespace {

constexpr Dice kSlaves{3, 10, 0, "slaves"};

// What the slaves are, and how many of them one guard watches over.
struct SlaveKind {
  std::string_view text;
  int slavesPerGuard;
};

// A row of the event table: its text, then a follow-on table or a link of the
// recognition chain, then a closing clause.
struct CoffleEvent {
  std::string_view text;
  const TableView<std::string_view>* next = nullptr;
  void (*chain)(Desk&, std::string&) = nullptr;
  std::string_view close = {};
};

// clang-format off

// The overseer die: d2; face, opening of the make-up.
constexpr auto kOverseers = TextTable("overseers", 2, {
    {1, "One overseer, "},
    {2, "Two overseers, "},
});

// Slave kind: d20; upper face, the make-up's last words, slaves per guard.
constexpr auto kSlaveKind = MakeTable<SlaveKind>("slave kind", 20, {
    { 5, {"slaves of every station: commoners, artisans and nobles.", 10}},
    {10, {"common laborer slaves.",                                     10}},
    {15, {"galley rowing slaves.",                                      10}},
    {19, {"pleasure slaves.",                                            5}},
    {20, {"masons, doomed because they built a secret passage.",         5}},
});

// The hidden message: fresh d20; upper face, entry.
constexpr auto kMessage = TextTable("message", 20, {
    { 5, "offering wealth."},
    {10, "offering power."},
    {13, "offering rank and prestige."},
    {16, "with a warning."},
    {18, "meant to be passed on to a friend."},
    {20, "...which turns out to be illegible nonsense."},
});

// Who jostles the character: fresh d20; upper face, entry.
constexpr auto kJostler = TextTable("jostled by", 20, {
    { 2, "an overseer."},
    {14, "a guard."},
    {20, "a slave."},
});

// Who the coffle really is: fresh d20; upper face, entry.
constexpr auto kTrueIdentity = TextTable("true identity", 20, {
    { 3, "assassins"},
    { 9, "thieves"},
    {13, "merchants transporting expensive goods"},
    {17, "members of a faction on their way to a meeting or a brawl"},
    {19, "officials on secret business of the state"},
    {20, "retainers, their noble lord"},
});

constexpr TableView<std::string_view> kMessages = kMessage;
constexpr TableView<std::string_view> kJostlers = kJostler;
constexpr TableView<std::string_view> kTrueIdentities = kTrueIdentity;

// What happens: d20; upper face, text (an opener ends with a space), follow-on, chain
// link, closing clause.
constexpr auto kEvent = MakeTable<CoffleEvent>("coffle event", 20, {
    { 3, {"The coffle is being marched through the street and passes the characters by."}},
    { 5, {"One of the slavers beats a slave in plain view of the characters."}},
    { 8, {"The slaves are put on display to attract buyers."}},
    {10, {"One of the slaves tries to break away from the coffle."}},
    {12, {"A slave jostles one of the characters to slip him a hidden message ", &kMessages}},
    {13, {"One of the characters is jostled by accident by ",                   &kJostlers}},
    {14, {"Street urchins jeer at the slaves."}},
    {16, {"Characters ",                                    nullptr, Slave15}},
    {18, {"Slave mistakes character as ",                   nullptr, Slave17}},
    {19, {"Overseer mistakenly recognizes character as ",   nullptr, Slave17}},
    {20, {"The coffle turns out to be a disguised party of ", &kTrueIdentities, nullptr,
          ", so this is not a slave coffle at all."}},
});

// clang-format on

}  // namespace

void Slave(Desk& desk) {
  desk.Heading(" Slave Coffle");
  desk.Line("");

  const Rolled<std::string_view> overseers = desk.RollFace(kOverseers);
  desk.Roll5 = overseers.face;
  desk.Roll3 = desk.Roll(kSlaves);
  const Rolled<SlaveKind> kind = desk.RollFace(kSlaveKind);
  desk.Roll1 = kind.face;
  // Whole guards only: a small coffle may have none, and says so as "0 guards".
  const int guards = desk.Roll3 / kind.value.slavesPerGuard;

  desk.EncounterText = overseers.value;
  if (guards == 1) {
    desk.EncounterText.append("one guard, and ");
  } else {
    AppendNumber(desk.EncounterText, guards);
    desk.EncounterText.append(" guards, and ");
  }
  AppendNumber(desk.EncounterText, desk.Roll3);
  desk.EncounterText.append(" ").append(kind.value.text);
  desk.Line(desk.EncounterText);
  desk.Line("");

  const Rolled<CoffleEvent> event = desk.RollFace(kEvent);
  desk.Roll1 = event.face;
  desk.EncounterText = event.value.text;
  if (event.value.next != nullptr) {
    const Rolled<std::string_view> entry = desk.RollFace(*event.value.next);
    desk.Roll1 = entry.face;
    desk.EncounterText.append(entry.value);
  }
  if (event.value.chain != nullptr) {
    // The link starts its text anew, so it is built apart and then joins the paragraph.
    Scratch recognition(desk);
    event.value.chain(desk, recognition);
    desk.EncounterText.append(recognition.text());
  }
  desk.EncounterText.append(event.value.close);
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
