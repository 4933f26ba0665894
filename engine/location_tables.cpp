#include "engine/location_tables.h"

#include <cstdint>
#include <stdexcept>

namespace quendrel {
namespace {

using enum Kind;

// The rolls of one kind on one table, as the printed tables give them: a range
// {from, to}, a single roll {n}, or {} for the dash of a kind the table does not use.
// Bytes, as the ranges keep them: written in braces, a roll over 255 does not compile.
struct Rolls {
  std::uint8_t from = 0;
  std::uint8_t to = 0;

  constexpr Rolls() = default;
  constexpr Rolls(std::uint8_t roll) : from(roll), to(roll) {}  // NOLINT: one roll reads as one
  constexpr Rolls(std::uint8_t from_, std::uint8_t to_) : from(from_), to(to_) {}

  constexpr bool Used() const { return from != 0 || to != 0; }
};

enum Light { kDay, kEvening, kNight };

// One line of a printed table: a kind and its rolls by each light.
struct KindLine {
  Kind kind;
  Rolls day;
  Rolls evening;
  Rolls night;

  constexpr const Rolls& By(Light light) const {
    return light == kDay ? day : light == kEvening ? evening : night;
  }
};

// The three tables of one setting and street, side by side: a line for every kind, in
// kind order.
using Block = std::array<KindLine, kKindCount>;

// clang-format off
// The Town, on either street.
constexpr Block kTown{{
    // kind          Day        Evening    Night
    {Already,        {1, 2},    {1},       {1}},
    {Barbarian,      {3, 8},    {2, 4},    {2}},
    {Warrior,        {9, 13},   {5, 6},    {3}},
    {Town,           {14, 17},  {7, 11},   {4, 10}},
    {Slaver,         {18},      {12},      {11}},
    {Magician,       {19},      {13},      {12}},
    {Government,     {20},      {},        {}},
    {Pilgrim,        {21, 22},  {14},      {}},
    {Beggar,         {23, 27},  {15, 17},  {13, 14}},
    {Soldier,        {28, 29},  {18},      {15}},
    {Aristocrat,     {30},      {},        {}},
    {Slave,          {31},      {19},      {}},
    {Workgang,       {32},      {20},      {}},
    {Priest,         {33, 34},  {21},      {16}},
    {Adventurer,     {35},      {22},      {17}},
    {Townsperson,    {36, 56},  {23, 42},  {18, 31}},
    {Prostitute,     {57, 58},  {43, 45},  {32}},
    {Assassin,       {59},      {46},      {33}},
    {Major,          {60},      {},        {}},
    {Local,          {61, 71},  {47, 55},  {34, 41}},
    {Animal,         {72, 73},  {56, 57},  {42, 46}},
    {Protest,        {74},      {58},      {}},
    {Circus,         {75},      {59},      {}},
    {Non_human,      {76},      {60},      {}},
    {God,            {77},      {61},      {47}},
    {No_encounter,   {78, 96},  {62, 92},  {48, 90}},
    {Event,          {97, 99},  {93, 99},  {91, 99}},
    {Special,        {100},     {100},     {100}},
}};

// The Poor Quarter, Main Street.
constexpr Block kPoorMain{{
    // kind          Day        Evening    Night
    {Already,        {1, 4},    {1, 6},    {1, 6}},
    {Barbarian,      {5, 8},    {7, 8},    {7}},
    {Warrior,        {9, 12},   {9, 11},   {8, 10}},
    {Town,           {13},      {12, 14},  {11, 16}},
    {Slaver,         {14, 15},  {15, 16},  {17, 24}},
    {Magician,       {16, 17},  {17},      {25}},
    {Government,     {18},      {18},      {}},
    {Pilgrim,        {19, 20},  {19},      {}},
    {Beggar,         {21, 27},  {20, 28},  {26, 33}},
    {Soldier,        {28},      {29},      {}},
    {Aristocrat,     {29},      {},        {}},
    {Slave,          {30, 31},  {30},      {34}},
    {Workgang,       {32, 35},  {31, 32},  {35}},
    {Priest,         {36},      {33},      {36}},
    {Adventurer,     {37, 41},  {34, 38},  {37, 39}},
    {Townsperson,    {42, 60},  {39, 51},  {40, 46}},
    {Prostitute,     {61, 62},  {52, 56},  {47, 50}},
    {Assassin,       {63, 65},  {57, 59},  {51, 55}},
    {Major,          {66},      {},        {}},
    {Local,          {67, 71},  {60, 66},  {56, 61}},
    {Animal,         {72, 75},  {67, 69},  {62, 66}},
    {Protest,        {76, 78},  {70, 72},  {67}},
    {Circus,         {79},      {73},      {68}},
    {Non_human,      {80, 85},  {74, 76},  {69, 70}},
    {God,            {86},      {77},      {71}},
    {No_encounter,   {87, 93},  {78, 94},  {72, 96}},
    {Event,          {94, 98},  {95, 98},  {97, 98}},
    {Special,        {99, 100}, {99, 100}, {99, 100}},
}};

// The Poor Quarter, Lesser Street.
constexpr Block kPoorLesser{{
    // kind          Day        Evening    Night
    {Already,        {1, 2},    {1, 2},    {1}},
    {Barbarian,      {3, 6},    {3, 6},    {2}},
    {Warrior,        {7, 8},    {7, 8},    {3}},
    {Town,           {},        {},        {}},
    {Slaver,         {9, 13},   {9, 16},   {4, 15}},
    {Magician,       {14},      {},        {}},
    {Government,     {15},      {},        {}},
    {Pilgrim,        {16},      {},        {}},
    {Beggar,         {17, 25},  {17, 22},  {16, 20}},
    {Soldier,        {26},      {},        {}},
    {Aristocrat,     {},        {},        {}},
    {Slave,          {27},      {},        {}},
    {Workgang,       {28},      {},        {}},
    {Priest,         {},        {},        {}},
    {Adventurer,     {29, 30},  {23, 24},  {21}},
    {Townsperson,    {31, 48},  {25, 37},  {22, 31}},
    {Prostitute,     {49, 50},  {38, 40},  {32}},
    {Assassin,       {51, 56},  {41, 47},  {33, 41}},
    {Major,          {},        {},        {}},
    {Local,          {57, 66},  {48, 53},  {42, 46}},
    {Animal,         {67, 69},  {54, 55},  {47, 50}},
    {Protest,        {70, 71},  {56},      {51}},
    {Circus,         {72},      {57},      {52}},
    {Non_human,      {73, 74},  {58},      {53}},
    {God,            {75},      {59},      {54}},
    {No_encounter,   {76, 90},  {60, 91},  {55, 95}},
    {Event,          {91, 99},  {92, 99},  {96, 99}},
    {Special,        {100},     {100},     {100}},
}};

// The Merchant Quarter, Main Street.
constexpr Block kMerchantMain{{
    // kind          Day        Evening    Night
    {Already,        {1, 7},    {1, 5},    {1, 2}},
    {Barbarian,      {8, 9},    {6, 7},    {3, 5}},
    {Warrior,        {10, 14},  {8, 13},   {6, 10}},
    {Town,           {15, 22},  {14, 21},  {11, 26}},
    {Slaver,         {23, 26},  {22, 26},  {27, 30}},
    {Magician,       {27, 30},  {27, 30},  {31, 33}},
    {Government,     {31, 35},  {31, 35},  {34}},
    {Pilgrim,        {36, 38},  {36, 38},  {35}},
    {Beggar,         {39, 45},  {39, 45},  {36, 49}},
    {Soldier,        {46, 48},  {46, 48},  {50}},
    {Aristocrat,     {49, 51},  {49, 50},  {51}},
    {Slave,          {52, 55},  {51, 54},  {52}},
    {Workgang,       {56, 59},  {55, 58},  {53, 57}},
    {Priest,         {60, 61},  {59, 60},  {58}},
    {Adventurer,     {62, 66},  {61, 62},  {59, 60}},
    {Townsperson,    {67, 77},  {63, 72},  {61, 65}},
    {Prostitute,     {78, 80},  {73, 77},  {66, 67}},
    {Assassin,       {81, 82},  {78, 80},  {68, 76}},
    {Major,          {83, 84},  {81},      {77}},
    {Local,          {85, 86},  {82, 83},  {78}},
    {Animal,         {87, 88},  {84, 85},  {79, 81}},
    {Protest,        {89, 90},  {86},      {82}},
    {Circus,         {91, 92},  {87},      {}},
    {Non_human,      {93, 94},  {88, 89},  {83, 85}},
    {God,            {95},      {90},      {86}},
    {No_encounter,   {},        {91, 94},  {87, 96}},
    {Event,          {96, 98},  {95, 98},  {97, 98}},
    {Special,        {99, 100}, {99, 100}, {99, 100}},
}};

// The Merchant Quarter, Lesser Street.
constexpr Block kMerchantLesser{{
    // kind          Day        Evening    Night
    {Already,        {1, 3},    {1, 3},    {1, 3}},
    {Barbarian,      {4, 6},    {4, 6},    {4, 6}},
    {Warrior,        {7, 11},   {7, 8},    {7, 8}},
    {Town,           {12, 17},  {9, 12},   {9, 11}},
    {Slaver,         {18, 22},  {13, 18},  {12, 20}},
    {Magician,       {23, 26},  {19, 20},  {21, 23}},
    {Government,     {27, 29},  {21},      {24}},
    {Pilgrim,        {30, 32},  {22, 23},  {25, 26}},
    {Beggar,         {33, 39},  {24, 32},  {27, 38}},
    {Soldier,        {40, 44},  {33, 35},  {39, 40}},
    {Aristocrat,     {45},      {36},      {}},
    {Slave,          {46, 47},  {37},      {41, 42}},
    {Workgang,       {48, 53},  {38, 40},  {43}},
    {Priest,         {54},      {41},      {44}},
    {Adventurer,     {55, 59},  {42, 44},  {45, 46}},
    {Townsperson,    {60, 68},  {45, 50},  {47, 51}},
    {Prostitute,     {69, 71},  {51, 54},  {52}},
    {Assassin,       {72, 75},  {55, 58},  {53, 59}},
    {Major,          {76},      {59},      {60}},
    {Local,          {77, 80},  {60, 63},  {61, 62}},
    {Animal,         {81, 83},  {64, 65},  {63, 66}},
    {Protest,        {84, 85},  {66, 67},  {67, 68}},
    {Circus,         {86, 87},  {68},      {}},
    {Non_human,      {88, 91},  {69, 71},  {69}},
    {God,            {92},      {72},      {70}},
    {No_encounter,   {93, 94},  {73, 93},  {71, 94}},
    {Event,          {95, 98},  {94, 98},  {95, 98}},
    {Special,        {99, 100}, {99, 100}, {99, 100}},
}};

// The Wealthy Quarter, Main Street.
constexpr Block kWealthyMain{{
    // kind          Day        Evening    Night
    {Already,        {1, 2},    {1},       {1}},
    {Barbarian,      {3},       {2},       {2}},
    {Warrior,        {4, 6},    {3, 4},    {3}},
    {Town,           {7, 12},   {5, 12},   {4, 15}},
    {Slaver,         {13},      {},        {}},
    {Magician,       {14, 19},  {13, 17},  {16}},
    {Government,     {20, 24},  {18, 21},  {17}},
    {Pilgrim,        {25},      {},        {}},
    {Beggar,         {26, 28},  {22},      {18}},
    {Soldier,        {29, 34},  {23, 28},  {19, 24}},
    {Aristocrat,     {35, 42},  {29, 35},  {25, 29}},
    {Slave,          {43, 53},  {36, 39},  {30}},
    {Workgang,       {54, 56},  {40, 41},  {}},
    {Priest,         {57, 62},  {42, 46},  {31, 33}},
    {Adventurer,     {63, 64},  {47},      {}},
    {Townsperson,    {65, 75},  {48, 56},  {34, 37}},
    {Prostitute,     {76},      {57, 58},  {38}},
    {Assassin,       {77, 84},  {59, 67},  {39, 45}},
    {Major,          {85, 87},  {68, 69},  {46}},
    {Local,          {88},      {70},      {47}},
    {Animal,         {89},      {71, 72},  {48, 49}},
    {Protest,        {90},      {73},      {50}},
    {Circus,         {91, 96},  {74, 77},  {}},
    {Non_human,      {97},      {78},      {}},
    {God,            {98},      {79},      {51}},
    {No_encounter,   {},        {80, 97},  {52, 97}},
    {Event,          {99},      {98, 99},  {98, 99}},
    {Special,        {100},     {100},     {100}},
}};

// The Wealthy Quarter, Lesser Street.
// The roll 81 by day belongs to no row of the printed table; it joins the empty
// streets (82-97) beside it, as the quiet end of a wealthy lane by day.
constexpr Block kWealthyLesser{{
    // kind          Day        Evening    Night
    {Already,        {1, 3},    {1, 2},    {1}},
    {Barbarian,      {4},       {3},       {}},
    {Warrior,        {5, 6},    {4},       {}},
    {Town,           {7, 11},   {5, 11},   {2, 16}},
    {Slaver,         {12},      {12},      {}},
    {Magician,       {13, 18},  {13, 19},  {17, 19}},
    {Government,     {19, 22},  {20, 22},  {20}},
    {Pilgrim,        {23},      {},        {}},
    {Beggar,         {24, 25},  {23, 25},  {21}},
    {Soldier,        {26, 30},  {26, 30},  {22, 25}},
    {Aristocrat,     {31, 35},  {31, 34},  {26, 27}},
    {Slave,          {36, 40},  {35},      {28}},
    {Workgang,       {41, 44},  {36},      {}},
    {Priest,         {45, 46},  {37},      {29}},
    {Adventurer,     {47},      {38},      {}},
    {Townsperson,    {48, 62},  {39, 50},  {}},
    {Prostitute,     {63, 64},  {51, 52},  {30}},
    {Assassin,       {65, 69},  {53, 58},  {31, 35}},
    {Major,          {70, 73},  {59, 60},  {36}},
    {Local,          {74},      {61, 62},  {37}},
    {Animal,         {75, 76},  {63, 64},  {38, 39}},
    {Protest,        {77},      {65},      {40}},
    {Circus,         {78},      {},        {}},
    {Non_human,      {79},      {},        {}},
    {God,            {80},      {66},      {41}},
    {No_encounter,   {81, 97},  {67, 97},  {42, 96}},
    {Event,          {98, 99},  {98, 99},  {97, 99}},
    {Special,        {100},     {100},     {100}},
}};
// clang-format on

// The ranges of one light of a block, the kinds it does not use left out.
struct LightRanges {
  std::array<KindRange, kKindCount> ranges{};
  std::size_t count = 0;
};

// Not consteval, which clang 14 refuses in a variable template; each use below is a
// constexpr variable, so a failed check is a compile error all the same.
constexpr LightRanges Gather(const Block& block, Light light) {
  LightRanges gathered;
  for (std::size_t i = 0; i < block.size(); ++i) {
    // A line missing, doubled or out of place would shift every kind below it.
    if (block[i].kind != static_cast<Kind>(i))
      throw std::logic_error("a block lists the kinds out of order");
    const Rolls& rolls = block[i].By(light);
    if (rolls.Used()) gathered.ranges[gathered.count++] = {block[i].kind, rolls.from, rolls.to};
  }
  return gathered;
}

template <const Block& block, Light light>
constexpr LightRanges kRangesOf = Gather(block, light);

// A table with the index of its range for every roll. Rolls the ranges leave out point
// past the end; the coverage check below rules them out.
consteval LocationTable Indexed(std::string_view name, const LightRanges& gathered) {
  const std::span<const KindRange> ranges(gathered.ranges.data(), gathered.count);
  LocationTable table{name, ranges, {}};
  for (std::size_t roll = 1; roll <= 100; ++roll) {
    auto index = static_cast<std::uint8_t>(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      if (ranges[i].from <= static_cast<int>(roll) && static_cast<int>(roll) <= ranges[i].to) {
        index = static_cast<std::uint8_t>(i);
      }
    }
    table.rangeOfRoll[roll - 1] = index;
  }
  return table;
}

constexpr std::array<LocationTable, 21> kTables{{
    Indexed("TownDay", kRangesOf<kTown, kDay>),
    Indexed("TownEvening", kRangesOf<kTown, kEvening>),
    Indexed("TownNight", kRangesOf<kTown, kNight>),
    Indexed("PoorMainDay", kRangesOf<kPoorMain, kDay>),
    Indexed("PoorMainEvening", kRangesOf<kPoorMain, kEvening>),
    Indexed("PoorMainNight", kRangesOf<kPoorMain, kNight>),
    Indexed("PoorLesserDay", kRangesOf<kPoorLesser, kDay>),
    Indexed("PoorLesserEvening", kRangesOf<kPoorLesser, kEvening>),
    Indexed("PoorLesserNight", kRangesOf<kPoorLesser, kNight>),
    Indexed("MerchantMainDay", kRangesOf<kMerchantMain, kDay>),
    Indexed("MerchantMainEvening", kRangesOf<kMerchantMain, kEvening>),
    Indexed("MerchantMainNight", kRangesOf<kMerchantMain, kNight>),
    Indexed("MerchantLesserDay", kRangesOf<kMerchantLesser, kDay>),
    Indexed("MerchantLesserEvening", kRangesOf<kMerchantLesser, kEvening>),
    Indexed("MerchantLesserNight", kRangesOf<kMerchantLesser, kNight>),
    Indexed("WealthyMainDay", kRangesOf<kWealthyMain, kDay>),
    Indexed("WealthyMainEvening", kRangesOf<kWealthyMain, kEvening>),
    Indexed("WealthyMainNight", kRangesOf<kWealthyMain, kNight>),
    Indexed("WealthyLesserDay", kRangesOf<kWealthyLesser, kDay>),
    Indexed("WealthyLesserEvening", kRangesOf<kWealthyLesser, kEvening>),
    Indexed("WealthyLesserNight", kRangesOf<kWealthyLesser, kNight>),
}};

// Each table is checked where it is built: Gather has seen its kinds in order, each once;
// here its rows must cover the d100 from 1 to 100 without a gap or an overlap.
consteval bool Covers(const LocationTable& table) {
  int next = 1;
  for (const KindRange& range : table.ranges) {
    if (range.from != next || range.to < range.from) return false;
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
static_assert(AllCover(kTables), "a location table leaves a roll without a kind, or gives one two");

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
