// The tongues of the setting, for a message that has to be written in one.
#include "encounters/happenings/languages.h"

namespace quendrel {
namespace {

// Tongues: d58; upper face of each row (two faces each), name.
constexpr auto kLanguages = TextTable("language", 58)({
    {2,  "human"        },
    {4,  "orcish"       },
    {6,  "dwarvish"     },
    {8,  "elvish"       },
    {10, "goblinese"    },
    {12, "halfling"     },
    {14, "centaur"      },
    {16, "giant"        },
    {18, "gargoyle"     },
    {20, "reptileman"   },
    {22, "mermish"      },
    {24, "prootwaddle"  },
    {26, "troglodyte"   },
    {28, "thieves' cant"},
    {30, "fog runes"    },
    {32, "sorcerous"    },
    {34, "high elvish"  },
    {36, "sea elvish"   },
    {38, "dragon"       },
    {40, "demon"        },
    {42, "sasquatch"    },
    {44, "trollish"     },
    {46, "octopi"       },
    {48, "ogre"         },
    {50, "ghoul"        },
    {52, "shadow-wight" },
    {54, "hydra"        },
    {56, "basilisk"     },
    {58, "wight"        },
});

}  // namespace

std::string_view Languages(Desk& desk) { return desk.Roll(kLanguages, desk.EncounterRoll); }

}  // namespace quendrel
