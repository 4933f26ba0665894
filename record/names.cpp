/*
 * Turns item indexes into their names and typed names into kinds, and measures how far apart two
 * spellings are. The lookups read constant tables from the header and keep no state. A
 * compile-time check holds the kind table to the rules that KindByName, KindName and KindHeading
 * lean on, so none of them tests those rules at run time.
 */
#include "record/names.h"

#include <algorithm>
#include <vector>

namespace quendrel {
namespace {

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                           : std::string_view{};
}

// A name means one kind only, each heading is one of its kind's names, and the table is in
// kind order, so that its index is the kind.
consteval bool WellFormed() {
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    // KindName and KindHeading index the table by the enum's value, so an entry out of place would
    // answer for another kind. The leading name must be there because KindName builds a
    // string_view from it.
    if (static_cast<std::size_t>(kKindNames[k].kind) != k || kKindNames[k].names[0] == nullptr) {
      return false;
    }
    bool headingNamed = false;
    for (const char* name : kKindNames[k].names) {
      headingNamed = headingNamed || (name != nullptr && SameName(name, kKindNames[k].heading));
    }
    if (!headingNamed) return false;
    for (const char* name : kKindNames[k].names) {
      if (name == nullptr) continue;
      for (std::size_t other = 0; other < kKindNames.size(); ++other) {
        // Repeats within one kind are allowed: Non_human and Non-human compare as one name.
        if (other == k) continue;
        for (const char* taken : kKindNames[other].names) {
          if (taken != nullptr && SameName(name, taken)) return false;
        }
      }
    }
  }
  return true;
}
static_assert(WellFormed(),
              "the kind names are in kind order, each heading is a name of its kind, and no name "
              "means two kinds");

}  // namespace

std::string_view SettingName(int setting) { return NameOf(kSettingNames, setting); }
std::string_view StreetName(int street) { return NameOf(kStreetNames, street); }
std::string_view LightName(int light) { return NameOf(kLightNames, light); }

std::optional<Kind> KindByName(std::string_view name) {
  for (const KindNames& entry : kKindNames) {
    for (const char* known : entry.names) {
      if (known != nullptr && SameName(known, name)) return entry.kind;
    }
  }
  return std::nullopt;
}

// Keeps one row of the edit table: row[j] is the cost of turning the part of a read so far into
// the first j letters of b. Swapped letters cost two, so priest against preist gives 2.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs it as its diagonal.
      const std::size_t above = row[j];
      const bool same = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return std::min(row[b.size()], limit + 1);
}

}  // namespace quendrel
