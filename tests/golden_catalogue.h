// The golden catalogue: for every selection of the window, encounters of every kind its
// table reaches, each rolled from a seed of its own, with the draws that made it. Kept as
// text under tests/golden/, so a review sees in a diff what a change did to the output.
#pragma once

#include <string>
#include <vector>

namespace quendrel::golden {

struct Page {
  std::string file;  // "poor-main-day.txt"
  std::string text;
};

// All 24 pages (the Town with both streets), in the window's item order.
std::vector<Page> Catalogue();

}  // namespace quendrel::golden
