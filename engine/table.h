// Dice tables as data: each row holds the highest face it covers and its value, so a
// table in the code reads like the printed table it implements. Tables are built by
// consteval builders, so a table whose rows leave a gap does not compile, wherever it
// is declared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/text.h"

namespace quendrel {

// Throws the out_of_range that names a face no row of the table holds. Kept out of
// line, so that reading a row stays a few instructions.
[[noreturn]] void FaceOffTheTable(int face, int die, std::string_view name);

// Rolling a row's follow-on that is not there is a fault of the generator, not of the
// dice.
[[noreturn]] void NoFollowOn();

// A row's top face in one byte: the dice go up to d136. A row written with a face over
// 255 does not compile (a narrowing conversion in its braces).
template <typename Value>
struct Row {
  std::uint8_t upTo;  // highest face of the row; the row starts one above the row before
  Value value;        // a text fragment, a pair of forms, or a row of several fields
};

// A table of any size: what a row points to when it leads on to a follow-on table,
// and what Desk::Roll reads.
template <typename Value>
struct TableView {
  std::string_view name;  // what the die decides, for the draw trace
  int die;                // dN the table is read with
  std::span<const Row<Value>> rows;

 private:
  // Rows are read through the desk (Desk::Roll, Desk::Pick), which can show every read
  // to a watcher; that is how the reach test finds every table a click leads to.
  friend class Desk;

  // The row that holds `face` (1..die). Tables have a few rows, mostly under a dozen:
  // reading them from the top costs no more than any index would, and needs none.
  const Value& Pick(int face) const {
    if (face < 1 || face > die) FaceOffTheTable(face, die, name);
    for (const Row<Value>& row : rows) {
      if (face <= row.upTo) return row.value;
    }
    FaceOffTheTable(face, die, name);
  }
};

// What every table of one value shares, whatever its number of rows: its name, its die
// and the way to its rows. A row's follow-on holds a table by this part alone, one
// pointer: the head's function knows the table's size, so the row need not.
template <typename Value>
struct TableHead {
  std::string_view name;
  int die;
  TableView<Value> (*view)(const TableHead& table) = nullptr;  // the rows of the whole table
};

template <typename Value, std::size_t N>
struct Table : TableHead<Value> {
  std::array<Row<Value>, N> rows;

  constexpr TableView<Value> View() const& { return {this->name, this->die, rows}; }
  // A view of a temporary table would dangle.
  TableView<Value> View() const&& = delete;
  constexpr operator TableView<Value>() const& { return View(); }  // NOLINT: a table is its view
  operator TableView<Value>() const&& = delete;

  // The head's way to the rows: its table is one of this size.
  static TableView<Value> ViewOf(const TableHead<Value>& table) {
    return static_cast<const Table&>(table).View();
  }
};

// A table's name and die, waiting for its rows: `TextTable("terrain", 20)({...})`. So
// written, the rows are the one argument of their call, which the formatter can lay
// out as the printed table.
template <typename Value>
struct TableHeading {
  std::string_view name;
  int die;

  // Builds the table, checking that its rows ascend and end at the die, so every face
  // of the die has exactly one row. Being consteval, a failed check is a compile error.
  template <std::size_t N>
  consteval Table<Value, N> operator()(const Row<Value> (&rows)[N]) const {
    Table<Value, N> table{{name, die, &Table<Value, N>::ViewOf}, {}};  // rows filled in below
    int previous = 0;
    for (std::size_t i = 0; i < N; ++i) {
      if (rows[i].upTo <= previous) throw std::logic_error("table rows must ascend");
      previous = rows[i].upTo;
      table.rows[i] = rows[i];
    }
    if (previous != die) throw std::logic_error("the last row must end at the die's top face");
    return table;
  }
};

template <typename Value>
consteval TableHeading<Value> MakeTable(std::string_view name, int die) {
  return {name, die};
}

// The common cases: a table of text fragments, and one of words in their two forms.
consteval TableHeading<std::string_view> TextTable(std::string_view name, int die) {
  return {name, die};
}
consteval TableHeading<Forms> FormsTable(std::string_view name, int die) { return {name, die}; }

// Dice summed, with a bonus: "2d6", "d4+1", "3d8-2", and where a table says so the sum
// taken several times over before the bonus ("10 x 2d6"). Rolled one die at a time in
// draw order by Desk::Roll, never as two draws inside one expression, whose order C++
// leaves open.
//
// Its numbers are bytes, the name first, so the dice a row holds take 12 bytes in the
// module, not 24. Written in braces, `{2, 10, 0, "hirers"}`, a number that does not fit
// its byte does not compile (a narrowing conversion).
struct Dice {
  std::string_view name;  // what the dice count, for the draw trace
  std::uint8_t count = 0;
  std::uint8_t sides = 0;
  std::int8_t bonus = 0;
  std::uint8_t times = 1;  // the sum's multiplier: 10 for "10 x 2d6"

  constexpr Dice() = default;
  constexpr Dice(std::uint8_t count_, std::uint8_t sides_, std::int8_t bonus_,
                 std::string_view name_, std::uint8_t times_ = 1)
      : name(name_), count(count_), sides(sides_), bonus(bonus_), times(times_) {}
};

}  // namespace quendrel
