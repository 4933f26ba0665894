// The non-human peoples of the setting, each in its singular and its plural form.
#include "encounters/creatures/non_humans.h"

namespace quendrel {
namespace {

// Non-human peoples: d136; upper face of each row, singular form, plural form.
// clang-format off
constexpr auto kPeoples = FormsTable("non-human people", 136)({
    {  3, {"city orc",                    "city orcs"}},
    {  5, {"village orc",                 "village orcs"}},
    {  8, {"kingdom orc",                 "kingdom orcs"}},
    { 10, {"mountain hut orc",            "mountain hut orcs"}},
    { 14, {"forest city elf",             "forest city elves"}},
    { 17, {"mountain peak elf",           "mountain peak elves"}},
    { 20, {"deep elf",                    "deep elves"}},
    { 24, {"underground city dwarf",      "underground city dwarves"}},
    { 27, {"mountain dwarf",              "mountain dwarves"}},
    { 30, {"gnome",                       "gnomes"}},
    { 35, {"hidden-city goblin",          "hidden-city goblins"}},
    { 40, {"goblin merchant",             "merchant goblins"}},
    { 45, {"hobgoblin servant",           "servant hobgoblins"}},
    { 50, {"masterless hobgoblin",        "masterless hobgoblins"}},
    { 54, {"peacefull halfling",          "peacefull halflings"}},
    { 57, {"adventuring halfling",        "adventuring halflings"}},
    { 70, {"city halfling",               "city halflings"}},
    { 72, {"hunter gatherer prootwaddle", "hunter gatherer prootwaddles"}},
    { 74, {"forest village prootwaddle",  "forest village prootwaddles"}},
    { 80, {"alley sleeping prootwaddle",  "alley sleeping prootwaddles"}},
    { 82, {"forester centaur",            "forester centaurs"}},
    { 84, {"plains centaur",              "plains centaurs"}},
    { 86, {"peacefull farmer giant",      "peacefull farmer giants"}},
    { 90, {"outcast giant",               "outcast giants"}},
    { 95, {"mountain tribe gargoyle",     "mountain tribe gargoyles"}},
    {100, {"ruin inhabiting gargoyle",    "ruin inhabiting gargoyles"}},
    {105, {"wandering reptileman",        "wandering reptilemen"}},
    {110, {"employed reptileman",         "employed reptilemen"}},
    {120, {"merman",                      "mermen"}},
    {122, {"half-orc",                    "half-orcs"}},
    {124, {"half-elf",                    "half-elves"}},
    {126, {"half-dwarf",                  "half-dwarves"}},
    {127, {"man halfling half-breed",     "man halfling half-breeds"}},
    {128, {"orc elf half-breed",          "orc elf half-breeds"}},
    {129, {"orc dwarf half-breed",        "orc dwarf half-breeds"}},
    {130, {"orc halfling half-breed",     "orc halfling half-breeds"}},
    {131, {"elf dwarf half-breed",        "elf dwarf half-breeds"}},
    {132, {"elf halfling half-breed",     "elf halfling half-breeds"}},
    {133, {"half-merman",                 "half-mermen"}},
    {134, {"half-giant",                  "half-giants"}},
    {135, {"orc giant half-breed",        "orc giant half-breeds"}},
    {136, {"goblin hobgoblin half-breed", "goblin hobgoblin half-breeds"}},
});
// clang-format on

}  // namespace

// Draws the people first and picks the wording second, so the same face names the same people
// whether one or many are meant. The caller settles the number beforehand: Non_human draws its
// group size, then passes size != 1, so a group of one takes the singular. The result carries no
// count or article; the caller puts "One " or the number in front.
std::string_view Non_humans(Desk& desk, bool Plural) {
  // The face belongs to the first row whose upper face is not below it: 29 lies above 27 and
  // within 30, so it gives the gnome. A row's width is its weight: city halfling covers 58 to 70,
  // thirteen faces in 136, while each row from 127 on has one. The roll replaces what
  // EncounterRoll held, so a caller needing the old value must use it before this call.
  const Forms& people = desk.Roll(kPeoples, desk.EncounterRoll);
  // Both forms are spelled out in the row because an added "s" would not do: "merman" becomes
  // "mermen", and "goblin merchant" turns round into "merchant goblins". With face 29, true gives
  // "gnomes" and false "gnome".
  return people.ForMany(Plural);
}

}  // namespace quendrel
