// The beasts of the street: mounts, draught and pack animals, dogs, bears, great cats,
// monsters and goos. Each entry carries its statistic block for the game master.
#include "encounters/creatures/animals.h"

namespace quendrel {
namespace {

// A row of the beast table: its entry, or the family it leads on to instead, whose
// face the kind keeps in Roll1.
struct Beast {
  std::string_view entry;
  FollowOn<std::string_view> kinds = {};
};

// The family stands after the beasts, declared here so that its row may name it.
extern const Table<std::string_view, 9> kHymenopterans;

// Beasts: d124; the nag covers 1-10, every later row two faces.
// clang-format off
constexpr auto kBeasts = MakeTable<Beast>("animal", 124)({
    // upper face, entry
    { 10, {"nag (14 11 5, 20)"}},
    { 12, {"riding horse (22 12 5, 24)"}},
    { 14, {"mustang (20 13 5, 26)"}},
    { 16, {"pony (12 11 5, 18)"}},
    { 18, {"clydesdale (30 10 5, 18)"}},
    { 20, {"percheron (28 10 5, 20)"}},
    { 22, {"donkey (10 10 5, 14)"}},
    { 24, {"mule (16 10 6, 16)"}},
    { 26, {"unicorn (30 14 10, 26)"}},
    { 28, {"pegasus (24 14 8, 30)"}},
    { 30, {"warhorse (32 12 6, 22)"}},
    { 32, {"indricotherium (70 10 5, 14)"}},
    { 34, {"elephant (60 12 7, 12)"}},
    { 36, {"mammoth (75 13 7, 16)"}},
    { 38, {"ox (26 9 4, 10)"}},
    { 40, {"yak (24 10 4, 10)"}},
    { 42, {"carabao (28 10 4, 10)"}},
    { 44, {"water buffalo (34 11 4, 12)"}},
    { 46, {"camel (24 10 5, 18)"}},
    { 48, {"riding lizard (20 11 4, 16)"}},
    { 50, {"saurian lizard (40 11 3, 12)"}},
    { 52, {"walker lizard (30 10 3, 14)"}},
    { 54, {"diatryma (flightless bird 22 13 5, 22)"}},
    { 56, {"roc (60 14 6, 28)"}},
    { 58, {"gryphon (36 15 7, 26)"}},
    { 60, {"wolf (10 14 6, 12)"}},
    { 62, {"dire wolf (18 14 6, 14)"}},
    { 64, {"shepherd dog (8 13 7, 12)"}},
    { 66, {"wolfhound (12 14 6, 14)"}},
    { 68, {"hunting dog (9 14 7, 14)"}},
    { 70, {"guard dog (11 13 6, 12)"}},
    { 72, {"cave bear (40 12 6, 10)"}},
    { 74, {"kodiak (36 12 6, 10)"}},
    { 76, {"grizzly bear (32 12 6, 10)"}},
    { 78, {"black bear (24 12 6, 10)"}},
    { 80, {"cinnamon bear (22 12 6, 10)"}},
    { 82, {"lion (28 15 6, 14)"}},
    { 84, {"tiger (32 15 6, 14)"}},
    { 86, {"sabertooth (34 14 6, 12)"}},
    { 88, {"jaguar (20 16 6, 14)"}},
    { 90, {"great ape (26 13 8, 10)"}},
    { 92, {"baboon (8 13 7, 12)"}},
    { 94, {"monkey (2 13 5, 14)"}},
    { 96, {"slinker (6 16 7, 12)"}},
    { 98, {"dragonet (10 14 9, 16)"}},
    {100, {"stone beetle (30 10 2, 4)"}},
    {102, {"giant spider (16 13 3, 8)"}},
    {104, {"giant scorpion (24 12 1, 8)"}},
    {106, {{}, {kHymenopterans, &Desk::Roll1}}},
    {108, {"giant constrictor snake (30 12 3, 6)"}},
    {110, {"monster 10-hex snake (70 12 3, 8)"}},
    {112, {"big 3-hex lizard (40 11 3, 8)"}},
    {114, {"7-hex dinosaur (70 13 5, 10)"}},
    {116, {"1-hex goo"}},
    {118, {"2-hex goo"}},
    {120, {"3-hex goo"}},
    {122, {"4-hex goo"}},
    {124, {"7-hex goo"}},
});
// clang-format on

// The hymenopterans, one row of the beast table among themselves: d20; upper face, entry.
constexpr Table<std::string_view, 9> kHymenopterans = TextTable("hymenopteran kind", 20)({
    {2,  "basic hymenopteran (6 10 12, 8)"      },
    {4,  "spyder hymenopteran (8 10 7, 12)"     },
    {6,  "low render hymenopteran (10 11 6, 10)"},
    {8,  "termagant hymenopteran (10 11 6, 12)" },
    {10, "phlanxe hymenopteran (16 10 6, 12)"   },
    {12, "gantua hymenopteran (24 10 6, 10)"    },
    {14, "myrmidon hymenopteran (12 12 8, 10)"  },
    {16, "plunge hymenopteran (8 16 8, 6)"      },
    {20, "worker hymenopteran (20 8 8, 8)"      },
});

}  // namespace

std::string_view Animals(Desk& desk) {
  const Beast& beast = desk.Roll(kBeasts, desk.EncounterRoll);
  // The hymenopterans' row is no beast of its own: it names their kind on a table of theirs.
  return beast.kinds ? desk.Roll(beast.kinds) : beast.entry;
}

}  // namespace quendrel
