// Dice tables as data: each row holds the highest face it covers and its value, so a
// table in the code reads like the printed table it implements.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace quendrel {

template <typename Value>
struct Row {
  int upTo;     // highest face of the row; the row starts one above the row before
  Value value;  // a text fragment, a pair of forms, or a tag that the caller switches on
};

template <typename Value, std::size_t N>
struct Table {
  std::string_view name;  // what the die decides, for the draw trace
  int die;                // dN the table is read with
  std::array<Row<Value>, N> rows;

  // The row that holds `face` (1..die).
  constexpr const Value& Pick(int face) const {
    for (const Row<Value>& row : rows) {
      if (face <= row.upTo) return row.value;
    }
    throw std::out_of_range("face above the table's die");
  }
};

// Builds a table and checks at compile time that its rows ascend and end at the die,
// so every face of the die has exactly one row.
template <typename Value, std::size_t N>
constexpr Table<Value, N> MakeTable(std::string_view name, int die, const Row<Value> (&rows)[N]) {
  Table<Value, N> table{name, die, {}};
  int previous = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].upTo <= previous) throw std::logic_error("table rows must ascend");
    previous = rows[i].upTo;
    table.rows[i] = rows[i];
  }
  if (previous != die) throw std::logic_error("the last row must end at the die's top face");
  return table;
}

// The common case: a table of text fragments.
template <std::size_t N>
constexpr Table<std::string_view, N> TextTable(std::string_view name, int die,
                                               const Row<std::string_view> (&rows)[N]) {
  return MakeTable<std::string_view, N>(name, die, rows);
}

// A fragment in its one-person and its group wording.
struct Forms {
  std::string_view one;
  std::string_view group;

  constexpr std::string_view For(int count) const { return count == 1 ? one : group; }
};

template <std::size_t N>
constexpr Table<Forms, N> FormsTable(std::string_view name, int die, const Row<Forms> (&rows)[N]) {
  return MakeTable<Forms, N>(name, die, rows);
}

}  // namespace quendrel
