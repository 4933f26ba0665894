// The 28 encounter kinds the location tables call. Each writes one whole encounter
// into the desk's lines.
#pragma once

#include <span>

#include "engine/desk.h"
#include "engine/kind_dice.h"

namespace quendrel {

void Already(Desk& desk);
void Barbarian(Desk& desk);
void Warrior(Desk& desk);
void Town(Desk& desk);
void Slaver(Desk& desk);
void Magician(Desk& desk);
void Government(Desk& desk);
void Pilgrim(Desk& desk);
void Beggar(Desk& desk);
void Soldier(Desk& desk);
void Aristocrat(Desk& desk);
void Slave(Desk& desk);
void Workgang(Desk& desk);
void Priest(Desk& desk);
void Adventurer(Desk& desk);
void Townsperson(Desk& desk);
void Prostitute(Desk& desk);
void Assassin(Desk& desk);
void Major(Desk& desk);
void Local(Desk& desk);
void Animal(Desk& desk);
void Protest(Desk& desk);
void Circus(Desk& desk);
void Non_human(Desk& desk);
void God(Desk& desk);
void No_encounter(Desk& desk);
void Event(Desk& desk);
void Special(Desk& desk);

// The kinds Townsperson chooses among, row by row of its table.
std::span<const InnerKind> TownspersonKinds();

}  // namespace quendrel
