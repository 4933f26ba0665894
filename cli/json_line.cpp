/*
 * Turns an encounter's record into one line of JSON: the selections become names through NameOf,
 * the table and the kind give theirs or an empty string, and the draws are split into two parallel
 * arrays before the line is appended.
 */
#include "cli/json_line.h"

#include <array>
#include <nlohmann/json.hpp>

namespace quendrel {
namespace {

constexpr std::array<std::string_view, 4> kSettingNames{"town", "poor", "merchant", "wealthy"};
constexpr std::array<std::string_view, 2> kStreetNames{"main", "lesser"};
constexpr std::array<std::string_view, 3> kLightNames{"day", "evening", "night"};

// An index outside the array gives an empty name: with the four settings, 4 and -1 both do.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                          : std::string_view{};
}

}  // namespace

std::string_view SettingName(int setting) { return NameOf(kSettingNames, setting); }
std::string_view StreetName(int street) { return NameOf(kStreetNames, street); }
std::string_view LightName(int light) { return NameOf(kLightNames, light); }

void AppendJsonLine(std::string& out, const EncounterRecord& record) {
  // ordered_json keeps keys as inserted, so the order of these assignments is the order in the
  // line.
  nlohmann::ordered_json json;
  json["setting"] = SettingName(record.selections.Setting);
  json["street"] = StreetName(record.selections.Street);
  json["light"] = LightName(record.selections.Light);
  json["table"] = record.outcome.table != nullptr ? record.outcome.table->name : std::string_view{};
  json["roll"] = record.draws.empty() ? 0 : record.draws.front().face;
  json["kind"] = record.outcome.kind != nullptr ? record.outcome.kind->name : std::string_view{};
  json["lines"] = record.lines;
  nlohmann::ordered_json faces = nlohmann::ordered_json::array();
  nlohmann::ordered_json what = nlohmann::ordered_json::array();
  for (const DrawRecord& draw : record.draws) {
    // A 45 on a 100-sided die becomes [100,45].
    faces.push_back({draw.sides, draw.face});
    what.push_back(draw.what);
  }
  json["draws"] = std::move(faces);
  // What each die was read for, in the order of "draws".
  json["what"] = std::move(what);
  // Without a seed, n is left out as well, whatever it holds.
  if (record.seed.has_value()) {
    json["seed"] = *record.seed;
    json["n"] = record.n;
  }
  out.append(json.dump()).append("\n");
}

}  // namespace quendrel
