/*
 * Names each draw, and tells equal names apart by their place among them. The overloads differ
 * only in how they read the k-th name; one shared scan does the counting.
 */
#include "record/draw_names.h"

namespace quendrel {
namespace {

// An encounter has a few dozen draws at most: counting by a scan keeps it simple.
template <typename NameOf>
std::vector<std::string> Numbered(std::size_t size, NameOf nameOf) {
  std::vector<std::string> names;
  names.reserve(size);
  for (std::size_t k = 0; k < size; ++k) {
    const std::string_view name = nameOf(k);
    std::size_t place = 0, count = 0;
    for (std::size_t other = 0; other < size; ++other) {
      if (nameOf(other) != name) continue;
      ++count;
      // The draw counts itself, so places start at 1: for "a", "b", "a", k = 2 gives place 2 and
      // count 2, hence "a (2 of 2)".
      if (other <= k) ++place;
    }
    std::string& numbered = names.emplace_back(name);
    if (count > 1) {
      numbered.append(" (")
          .append(std::to_string(place))
          .append(" of ")
          .append(std::to_string(count))
          .append(")");
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> NumberedDrawNames(std::span<const std::string_view> what) {
  return Numbered(what.size(), [what](std::size_t k) { return what[k]; });
}

std::vector<std::string> NumberedDrawNames(std::span<const std::string> what) {
  // Without the explicit view the lambda would return a temporary string, and the view kept in
  // Numbered would dangle.
  return Numbered(what.size(), [what](std::size_t k) { return std::string_view(what[k]); });
}

std::vector<std::string> NumberedDrawNames(std::span<const DrawRecord> draws) {
  return Numbered(draws.size(), [draws](std::size_t k) { return draws[k].what; });
}

}  // namespace quendrel
