#include "engine/location_tables.h"

namespace quendrel {
namespace {

using enum Kind;

// The roll 81 of WealthyLesserDay belongs to no row of the printed table; it joins the
// empty streets (81-97) beside it, as the quiet end of a wealthy lane by day.
constexpr KindRange kTownDay[] = {
    {Already, 1, 2},      {Barbarian, 3, 8},      {Warrior, 9, 13},     {Town, 14, 17},
    {Slaver, 18, 18},     {Magician, 19, 19},     {Government, 20, 20}, {Pilgrim, 21, 22},
    {Beggar, 23, 27},     {Soldier, 28, 29},      {Aristocrat, 30, 30}, {Slave, 31, 31},
    {Workgang, 32, 32},   {Priest, 33, 34},       {Adventurer, 35, 35}, {Townsperson, 36, 56},
    {Prostitute, 57, 58}, {Assassin, 59, 59},     {Major, 60, 60},      {Local, 61, 71},
    {Animal, 72, 73},     {Protest, 74, 74},      {Circus, 75, 75},     {Non_human, 76, 76},
    {God, 77, 77},        {No_encounter, 78, 96}, {Event, 97, 99},      {Special, 100, 100},
};
constexpr KindRange kTownEvening[] = {
    {Already, 1, 1},      {Barbarian, 2, 4},     {Warrior, 5, 6},        {Town, 7, 11},
    {Slaver, 12, 12},     {Magician, 13, 13},    {Pilgrim, 14, 14},      {Beggar, 15, 17},
    {Soldier, 18, 18},    {Slave, 19, 19},       {Workgang, 20, 20},     {Priest, 21, 21},
    {Adventurer, 22, 22}, {Townsperson, 23, 42}, {Prostitute, 43, 45},   {Assassin, 46, 46},
    {Local, 47, 55},      {Animal, 56, 57},      {Protest, 58, 58},      {Circus, 59, 59},
    {Non_human, 60, 60},  {God, 61, 61},         {No_encounter, 62, 92}, {Event, 93, 99},
    {Special, 100, 100},
};
constexpr KindRange kTownNight[] = {
    {Already, 1, 1},        {Barbarian, 2, 2},    {Warrior, 3, 3},       {Town, 4, 10},
    {Slaver, 11, 11},       {Magician, 12, 12},   {Beggar, 13, 14},      {Soldier, 15, 15},
    {Priest, 16, 16},       {Adventurer, 17, 17}, {Townsperson, 18, 31}, {Prostitute, 32, 32},
    {Assassin, 33, 33},     {Local, 34, 41},      {Animal, 42, 46},      {God, 47, 47},
    {No_encounter, 48, 90}, {Event, 91, 99},      {Special, 100, 100},
};
constexpr KindRange kPoorMainDay[] = {
    {Already, 1, 4},      {Barbarian, 5, 8},      {Warrior, 9, 12},     {Town, 13, 13},
    {Slaver, 14, 15},     {Magician, 16, 17},     {Government, 18, 18}, {Pilgrim, 19, 20},
    {Beggar, 21, 27},     {Soldier, 28, 28},      {Aristocrat, 29, 29}, {Slave, 30, 31},
    {Workgang, 32, 35},   {Priest, 36, 36},       {Adventurer, 37, 41}, {Townsperson, 42, 60},
    {Prostitute, 61, 62}, {Assassin, 63, 65},     {Major, 66, 66},      {Local, 67, 71},
    {Animal, 72, 75},     {Protest, 76, 78},      {Circus, 79, 79},     {Non_human, 80, 85},
    {God, 86, 86},        {No_encounter, 87, 93}, {Event, 94, 98},      {Special, 99, 100},
};
constexpr KindRange kPoorMainEvening[] = {
    {Already, 1, 6},    {Barbarian, 7, 8},    {Warrior, 9, 11},      {Town, 12, 14},
    {Slaver, 15, 16},   {Magician, 17, 17},   {Government, 18, 18},  {Pilgrim, 19, 19},
    {Beggar, 20, 28},   {Soldier, 29, 29},    {Slave, 30, 30},       {Workgang, 31, 32},
    {Priest, 33, 33},   {Adventurer, 34, 38}, {Townsperson, 39, 51}, {Prostitute, 52, 56},
    {Assassin, 57, 59}, {Local, 60, 66},      {Animal, 67, 69},      {Protest, 70, 72},
    {Circus, 73, 73},   {Non_human, 74, 76},  {God, 77, 77},         {No_encounter, 78, 94},
    {Event, 95, 98},    {Special, 99, 100},
};
constexpr KindRange kPoorMainNight[] = {
    {Already, 1, 6},        {Barbarian, 7, 7},  {Warrior, 8, 10},     {Town, 11, 16},
    {Slaver, 17, 24},       {Magician, 25, 25}, {Beggar, 26, 33},     {Slave, 34, 34},
    {Workgang, 35, 35},     {Priest, 36, 36},   {Adventurer, 37, 39}, {Townsperson, 40, 46},
    {Prostitute, 47, 50},   {Assassin, 51, 55}, {Local, 56, 61},      {Animal, 62, 66},
    {Protest, 67, 67},      {Circus, 68, 68},   {Non_human, 69, 70},  {God, 71, 71},
    {No_encounter, 72, 96}, {Event, 97, 98},    {Special, 99, 100},
};
constexpr KindRange kPoorLesserDay[] = {
    {Already, 1, 2},       {Barbarian, 3, 6},      {Warrior, 7, 8},    {Slaver, 9, 13},
    {Magician, 14, 14},    {Government, 15, 15},   {Pilgrim, 16, 16},  {Beggar, 17, 25},
    {Soldier, 26, 26},     {Slave, 27, 27},        {Workgang, 28, 28}, {Adventurer, 29, 30},
    {Townsperson, 31, 48}, {Prostitute, 49, 50},   {Assassin, 51, 56}, {Local, 57, 66},
    {Animal, 67, 69},      {Protest, 70, 71},      {Circus, 72, 72},   {Non_human, 73, 74},
    {God, 75, 75},         {No_encounter, 76, 90}, {Event, 91, 99},    {Special, 100, 100},
};
constexpr KindRange kPoorLesserEvening[] = {
    {Already, 1, 2},    {Barbarian, 3, 6},    {Warrior, 7, 8},       {Slaver, 9, 16},
    {Beggar, 17, 22},   {Adventurer, 23, 24}, {Townsperson, 25, 37}, {Prostitute, 38, 40},
    {Assassin, 41, 47}, {Local, 48, 53},      {Animal, 54, 55},      {Protest, 56, 56},
    {Circus, 57, 57},   {Non_human, 58, 58},  {God, 59, 59},         {No_encounter, 60, 91},
    {Event, 92, 99},    {Special, 100, 100},
};
constexpr KindRange kPoorLesserNight[] = {
    {Already, 1, 1},    {Barbarian, 2, 2},    {Warrior, 3, 3},       {Slaver, 4, 15},
    {Beggar, 16, 20},   {Adventurer, 21, 21}, {Townsperson, 22, 31}, {Prostitute, 32, 32},
    {Assassin, 33, 41}, {Local, 42, 46},      {Animal, 47, 50},      {Protest, 51, 51},
    {Circus, 52, 52},   {Non_human, 53, 53},  {God, 54, 54},         {No_encounter, 55, 95},
    {Event, 96, 99},    {Special, 100, 100},
};
constexpr KindRange kMerchantMainDay[] = {
    {Already, 1, 7},      {Barbarian, 8, 9},  {Warrior, 10, 14},    {Town, 15, 22},
    {Slaver, 23, 26},     {Magician, 27, 30}, {Government, 31, 35}, {Pilgrim, 36, 38},
    {Beggar, 39, 45},     {Soldier, 46, 48},  {Aristocrat, 49, 51}, {Slave, 52, 55},
    {Workgang, 56, 59},   {Priest, 60, 61},   {Adventurer, 62, 66}, {Townsperson, 67, 77},
    {Prostitute, 78, 80}, {Assassin, 81, 82}, {Major, 83, 84},      {Local, 85, 86},
    {Animal, 87, 88},     {Protest, 89, 90},  {Circus, 91, 92},     {Non_human, 93, 94},
    {God, 95, 95},        {Event, 96, 98},    {Special, 99, 100},
};
constexpr KindRange kMerchantMainEvening[] = {
    {Already, 1, 5},      {Barbarian, 6, 7},      {Warrior, 8, 13},     {Town, 14, 21},
    {Slaver, 22, 26},     {Magician, 27, 30},     {Government, 31, 35}, {Pilgrim, 36, 38},
    {Beggar, 39, 45},     {Soldier, 46, 48},      {Aristocrat, 49, 50}, {Slave, 51, 54},
    {Workgang, 55, 58},   {Priest, 59, 60},       {Adventurer, 61, 62}, {Townsperson, 63, 72},
    {Prostitute, 73, 77}, {Assassin, 78, 80},     {Major, 81, 81},      {Local, 82, 83},
    {Animal, 84, 85},     {Protest, 86, 86},      {Circus, 87, 87},     {Non_human, 88, 89},
    {God, 90, 90},        {No_encounter, 91, 94}, {Event, 95, 98},      {Special, 99, 100},
};
constexpr KindRange kMerchantMainNight[] = {
    {Already, 1, 2},        {Barbarian, 3, 5},  {Warrior, 6, 10},     {Town, 11, 26},
    {Slaver, 27, 30},       {Magician, 31, 33}, {Government, 34, 34}, {Pilgrim, 35, 35},
    {Beggar, 36, 49},       {Soldier, 50, 50},  {Aristocrat, 51, 51}, {Slave, 52, 52},
    {Workgang, 53, 57},     {Priest, 58, 58},   {Adventurer, 59, 60}, {Townsperson, 61, 65},
    {Prostitute, 66, 67},   {Assassin, 68, 76}, {Major, 77, 77},      {Local, 78, 78},
    {Animal, 79, 81},       {Protest, 82, 82},  {Non_human, 83, 85},  {God, 86, 86},
    {No_encounter, 87, 96}, {Event, 97, 98},    {Special, 99, 100},
};
constexpr KindRange kMerchantLesserDay[] = {
    {Already, 1, 3},      {Barbarian, 4, 6},      {Warrior, 7, 11},     {Town, 12, 17},
    {Slaver, 18, 22},     {Magician, 23, 26},     {Government, 27, 29}, {Pilgrim, 30, 32},
    {Beggar, 33, 39},     {Soldier, 40, 44},      {Aristocrat, 45, 45}, {Slave, 46, 47},
    {Workgang, 48, 53},   {Priest, 54, 54},       {Adventurer, 55, 59}, {Townsperson, 60, 68},
    {Prostitute, 69, 71}, {Assassin, 72, 75},     {Major, 76, 76},      {Local, 77, 80},
    {Animal, 81, 83},     {Protest, 84, 85},      {Circus, 86, 87},     {Non_human, 88, 91},
    {God, 92, 92},        {No_encounter, 93, 94}, {Event, 95, 98},      {Special, 99, 100},
};
constexpr KindRange kMerchantLesserEvening[] = {
    {Already, 1, 3},      {Barbarian, 4, 6},      {Warrior, 7, 8},      {Town, 9, 12},
    {Slaver, 13, 18},     {Magician, 19, 20},     {Government, 21, 21}, {Pilgrim, 22, 23},
    {Beggar, 24, 32},     {Soldier, 33, 35},      {Aristocrat, 36, 36}, {Slave, 37, 37},
    {Workgang, 38, 40},   {Priest, 41, 41},       {Adventurer, 42, 44}, {Townsperson, 45, 50},
    {Prostitute, 51, 54}, {Assassin, 55, 58},     {Major, 59, 59},      {Local, 60, 63},
    {Animal, 64, 65},     {Protest, 66, 67},      {Circus, 68, 68},     {Non_human, 69, 71},
    {God, 72, 72},        {No_encounter, 73, 93}, {Event, 94, 98},      {Special, 99, 100},
};
constexpr KindRange kMerchantLesserNight[] = {
    {Already, 1, 3},    {Barbarian, 4, 6},    {Warrior, 7, 8},       {Town, 9, 11},
    {Slaver, 12, 20},   {Magician, 21, 23},   {Government, 24, 24},  {Pilgrim, 25, 26},
    {Beggar, 27, 38},   {Soldier, 39, 40},    {Slave, 41, 42},       {Workgang, 43, 43},
    {Priest, 44, 44},   {Adventurer, 45, 46}, {Townsperson, 47, 51}, {Prostitute, 52, 52},
    {Assassin, 53, 59}, {Major, 60, 60},      {Local, 61, 62},       {Animal, 63, 66},
    {Protest, 67, 68},  {Non_human, 69, 69},  {God, 70, 70},         {No_encounter, 71, 94},
    {Event, 95, 98},    {Special, 99, 100},
};
constexpr KindRange kWealthyMainDay[] = {
    {Already, 1, 2},      {Barbarian, 3, 3},  {Warrior, 4, 6},      {Town, 7, 12},
    {Slaver, 13, 13},     {Magician, 14, 19}, {Government, 20, 24}, {Pilgrim, 25, 25},
    {Beggar, 26, 28},     {Soldier, 29, 34},  {Aristocrat, 35, 42}, {Slave, 43, 53},
    {Workgang, 54, 56},   {Priest, 57, 62},   {Adventurer, 63, 64}, {Townsperson, 65, 75},
    {Prostitute, 76, 76}, {Assassin, 77, 84}, {Major, 85, 87},      {Local, 88, 88},
    {Animal, 89, 89},     {Protest, 90, 90},  {Circus, 91, 96},     {Non_human, 97, 97},
    {God, 98, 98},        {Event, 99, 99},    {Special, 100, 100},
};
constexpr KindRange kWealthyMainEvening[] = {
    {Already, 1, 1},      {Barbarian, 2, 2},     {Warrior, 3, 4},      {Town, 5, 12},
    {Magician, 13, 17},   {Government, 18, 21},  {Beggar, 22, 22},     {Soldier, 23, 28},
    {Aristocrat, 29, 35}, {Slave, 36, 39},       {Workgang, 40, 41},   {Priest, 42, 46},
    {Adventurer, 47, 47}, {Townsperson, 48, 56}, {Prostitute, 57, 58}, {Assassin, 59, 67},
    {Major, 68, 69},      {Local, 70, 70},       {Animal, 71, 72},     {Protest, 73, 73},
    {Circus, 74, 77},     {Non_human, 78, 78},   {God, 79, 79},        {No_encounter, 80, 97},
    {Event, 98, 99},      {Special, 100, 100},
};
constexpr KindRange kWealthyMainNight[] = {
    {Already, 1, 1},      {Barbarian, 2, 2},    {Warrior, 3, 3},  {Town, 4, 15},
    {Magician, 16, 16},   {Government, 17, 17}, {Beggar, 18, 18}, {Soldier, 19, 24},
    {Aristocrat, 25, 29}, {Slave, 30, 30},      {Priest, 31, 33}, {Townsperson, 34, 37},
    {Prostitute, 38, 38}, {Assassin, 39, 45},   {Major, 46, 46},  {Local, 47, 47},
    {Animal, 48, 49},     {Protest, 50, 50},    {God, 51, 51},    {No_encounter, 52, 97},
    {Event, 98, 99},      {Special, 100, 100},
};
constexpr KindRange kWealthyLesserDay[] = {
    {Already, 1, 3},      {Barbarian, 4, 4},      {Warrior, 5, 6},      {Town, 7, 11},
    {Slaver, 12, 12},     {Magician, 13, 18},     {Government, 19, 22}, {Pilgrim, 23, 23},
    {Beggar, 24, 25},     {Soldier, 26, 30},      {Aristocrat, 31, 35}, {Slave, 36, 40},
    {Workgang, 41, 44},   {Priest, 45, 46},       {Adventurer, 47, 47}, {Townsperson, 48, 62},
    {Prostitute, 63, 64}, {Assassin, 65, 69},     {Major, 70, 73},      {Local, 74, 74},
    {Animal, 75, 76},     {Protest, 77, 77},      {Circus, 78, 78},     {Non_human, 79, 79},
    {God, 80, 80},        {No_encounter, 81, 97}, {Event, 98, 99},      {Special, 100, 100},
};
constexpr KindRange kWealthyLesserEvening[] = {
    {Already, 1, 2},     {Barbarian, 3, 3},    {Warrior, 4, 4},        {Town, 5, 11},
    {Slaver, 12, 12},    {Magician, 13, 19},   {Government, 20, 22},   {Beggar, 23, 25},
    {Soldier, 26, 30},   {Aristocrat, 31, 34}, {Slave, 35, 35},        {Workgang, 36, 36},
    {Priest, 37, 37},    {Adventurer, 38, 38}, {Townsperson, 39, 50},  {Prostitute, 51, 52},
    {Assassin, 53, 58},  {Major, 59, 60},      {Local, 61, 62},        {Animal, 63, 64},
    {Protest, 65, 65},   {God, 66, 66},        {No_encounter, 67, 97}, {Event, 98, 99},
    {Special, 100, 100},
};
constexpr KindRange kWealthyLesserNight[] = {
    {Already, 1, 1},        {Town, 2, 16},        {Magician, 17, 19},   {Government, 20, 20},
    {Beggar, 21, 21},       {Soldier, 22, 25},    {Aristocrat, 26, 27}, {Slave, 28, 28},
    {Priest, 29, 29},       {Prostitute, 30, 30}, {Assassin, 31, 35},   {Major, 36, 36},
    {Local, 37, 37},        {Animal, 38, 39},     {Protest, 40, 40},    {God, 41, 41},
    {No_encounter, 42, 96}, {Event, 97, 99},      {Special, 100, 100},
};

// A table with the index of its range for every roll. Rolls the ranges leave out point
// past the end; the coverage check below rules them out.
template <std::size_t N>
consteval LocationTable Indexed(std::string_view name, const KindRange (&ranges)[N]) {
  LocationTable table{name, ranges, {}};
  for (std::size_t roll = 1; roll <= 100; ++roll) {
    std::uint8_t index = N;
    for (std::size_t i = 0; i < N; ++i) {
      if (ranges[i].from <= static_cast<int>(roll) && static_cast<int>(roll) <= ranges[i].to) {
        index = static_cast<std::uint8_t>(i);
      }
    }
    table.rangeOfRoll[roll - 1] = index;
  }
  return table;
}

constexpr std::array<LocationTable, 21> kTables{{
    Indexed("TownDay", kTownDay),
    Indexed("TownEvening", kTownEvening),
    Indexed("TownNight", kTownNight),
    Indexed("PoorMainDay", kPoorMainDay),
    Indexed("PoorMainEvening", kPoorMainEvening),
    Indexed("PoorMainNight", kPoorMainNight),
    Indexed("PoorLesserDay", kPoorLesserDay),
    Indexed("PoorLesserEvening", kPoorLesserEvening),
    Indexed("PoorLesserNight", kPoorLesserNight),
    Indexed("MerchantMainDay", kMerchantMainDay),
    Indexed("MerchantMainEvening", kMerchantMainEvening),
    Indexed("MerchantMainNight", kMerchantMainNight),
    Indexed("MerchantLesserDay", kMerchantLesserDay),
    Indexed("MerchantLesserEvening", kMerchantLesserEvening),
    Indexed("MerchantLesserNight", kMerchantLesserNight),
    Indexed("WealthyMainDay", kWealthyMainDay),
    Indexed("WealthyMainEvening", kWealthyMainEvening),
    Indexed("WealthyMainNight", kWealthyMainNight),
    Indexed("WealthyLesserDay", kWealthyLesserDay),
    Indexed("WealthyLesserEvening", kWealthyLesserEvening),
    Indexed("WealthyLesserNight", kWealthyLesserNight),
}};

// Each table is checked where it is built: its rows in kind order, each kind once, and
// together covering the d100 from 1 to 100 without a gap or an overlap.
consteval bool Covers(const LocationTable& table) {
  int next = 1;
  int lastKind = -1;
  for (const KindRange& range : table.ranges) {
    if (static_cast<int>(range.kind) <= lastKind) return false;
    if (range.from != next || range.to < range.from) return false;
    lastKind = static_cast<int>(range.kind);
    next = range.to + 1;
  }
  return next == 101;
}

consteval bool AllCover(const std::array<LocationTable, 21>& tables) {
  for (const LocationTable& table : tables) {
    if (!Covers(table)) return false;
  }
  return true;
}
static_assert(AllCover(kTables),
              "a location table leaves a roll without a kind, or is out of order");

}  // namespace

const std::array<LocationTable, 21>& LocationTables() { return kTables; }

const LocationTable* ChooseTable(const Selections& selections) {
  // Setting is tested first, then Street, then Light.
  if (selections.Setting < 0 || selections.Setting > 3) return nullptr;
  if (selections.Street < 0 || selections.Street > 1) return nullptr;
  if (selections.Light < 0 || selections.Light > 2) return nullptr;
  const int street = selections.Setting == 0 ? 0 : selections.Street;
  const int index = selections.Setting == 0
                        ? selections.Light
                        : 3 + (selections.Setting - 1) * 6 + street * 3 + selections.Light;
  return &LocationTables()[static_cast<std::size_t>(index)];
}

}  // namespace quendrel
