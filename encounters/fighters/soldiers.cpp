// What a squad of soldiers is escorting through the streets.
#include "encounters/fighters/soldiers.h"

namespace quendrel {
namespace {

// Escort: d19, not d20; upper face, what is escorted. The caller ends the sentence.
constexpr auto kEscort = TextTable("what the soldiers escort", 19)({
    {5,  "escorting goods"    },
    {18, "escorting a person" },
    {19, "escorting documents"},
});

}  // namespace

void Soldiers(Desk& desk, std::string& target) { target = desk.Roll(kEscort, desk.Roll1); }

}  // namespace quendrel
