#include "app/evening.h"

#include <algorithm>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include "record/names.h"

namespace quendrel {
namespace {

using nlohmann::json;

// A notes line as read, before it is given to its encounter.
struct NotesRead {
  std::uint64_t line = 0;
  std::string text;
  EncounterName of;
};

struct Problem {
  std::uint64_t line;
  std::string why;
};

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

std::string Listed(std::span<const std::string_view> names) {
  std::string list;
  for (const std::string_view name : names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

std::optional<int> IndexOf(std::span<const std::string_view> names, std::string_view name) {
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) return std::nullopt;
  return static_cast<int>(at - names.begin());
}

// A whole number that fits 64 bits unsigned, as seeds, places and line numbers are.
std::optional<std::uint64_t> Unsigned(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

bool IsTextList(const json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const json& item) { return item.is_string(); });
}

// The encounter an object is, or why it is none that can be read.
std::variant<LoggedEncounter, std::string> ReadEncounter(const json& object) {
  LoggedEncounter encounter;
  if (!IsTextList(object["lines"])) return std::string("its \"lines\" are not a list of texts");
  encounter.lines = object["lines"].get<std::vector<std::string>>();
  struct Item {
    const char* key;
    std::span<const std::string_view> names;
    int& index;
  };
  for (const Item& item : {Item{"setting", kSettingNames, encounter.selections.Setting},
                           Item{"street", kStreetNames, encounter.selections.Street},
                           Item{"light", kLightNames, encounter.selections.Light}}) {
    const json& value = object[item.key];
    const std::optional<int> index =
        value.is_string() ? IndexOf(item.names, value.get_ref<const std::string&>()) : std::nullopt;
    if (!index.has_value()) {
      return "its " + Quoted(item.key) + " is " +
             (value.is_string() ? Quoted(value.get_ref<const std::string&>()) : value.dump()) +
             ", none of " + Listed(item.names);
    }
    item.index = *index;
  }
  if (object.contains("seed")) {
    encounter.seed = Unsigned(object["seed"]);
    if (!encounter.seed)
      return std::string("its \"seed\" is not a whole number from 0 to 2^64 - 1");
  }
  if (object.contains("n")) {
    encounter.n = Unsigned(object["n"]);
    if (!encounter.n || *encounter.n == 0)
      return std::string("its \"n\" is not a place in a session, from 1");
  }
  // Draws of another shape are left out: they only check a replay, which then goes by
  // the lines alone.
  const json& draws = object.contains("draws") ? object["draws"] : json();
  if (draws.is_array()) {
    for (const json& draw : draws) {
      if (!draw.is_array() || draw.size() != 2 || !draw[0].is_number_integer() ||
          !draw[1].is_number_integer()) {
        encounter.draws.clear();
        break;
      }
      encounter.draws.push_back({draw[0].get<int>(), draw[1].get<int>()});
    }
  }
  encounter.reshaped = object.contains("reshapes");
  if (encounter.reshaped) encounter.reshapes = Unsigned(object["reshapes"]);
  if (object.contains("kind") && object["kind"].is_string())
    encounter.kind = KindByName(object["kind"].get_ref<const std::string&>());
  // With --kind the click's d100 is drawn until it reaches the kind: more than one d100
  // before the kind's own dice, and "roll" the last of them.
  const json& what = object.contains("what") ? object["what"] : json();
  if (IsTextList(what) && what.size() == encounter.draws.size())
    encounter.what = what.get<std::vector<std::string>>();
  if (object.contains("roll") && object["roll"].is_number_integer() &&
      object["roll"].get<std::int64_t>() >= 1 && object["roll"].get<std::int64_t>() <= 100)
    encounter.roll = object["roll"].get<int>();
  if (IsTextList(what)) {
    std::size_t d100s = 0;
    while (d100s < what.size() && what[d100s].get_ref<const std::string&>() == "location table")
      ++d100s;
    encounter.rolledForKind = d100s > 1;
  }
  if (!encounter.draws.empty() && object.contains("roll") && object["roll"].is_number_integer() &&
      object["roll"].get<int>() != encounter.draws.front()[1])
    encounter.rolledForKind = true;
  return encounter;
}

std::variant<NotesRead, std::string> ReadNotes(const json& object) {
  NotesRead notes;
  if (!object["notes"].is_string()) return std::string("its \"notes\" are not a text");
  notes.text = object["notes"].get<std::string>();
  const json& of = object.contains("of") ? object["of"] : json();
  const char* const unnamed =
      "its \"of\" does not name an encounter by \"seed\" and \"n\", by \"n\", or by \"line\"";
  if (!of.is_object()) return std::string(unnamed);
  if (of.contains("line")) {
    notes.of.line = Unsigned(of["line"]);
    if (!notes.of.line || *notes.of.line == 0) return std::string(unnamed);
    return notes;
  }
  if (!of.contains("n")) return std::string(unnamed);
  notes.of.n = Unsigned(of["n"]);
  if (!notes.of.n) return std::string(unnamed);
  if (of.contains("reshape")) {
    notes.of.reshape = Unsigned(of["reshape"]);
    if (!notes.of.reshape || *notes.of.reshape == 0) return std::string(unnamed);
  }
  if (of.contains("seed")) {
    notes.of.seed = Unsigned(of["seed"]);
    if (!notes.of.seed) return std::string(unnamed);
  }
  return notes;
}

std::string Described(const EncounterName& name) {
  if (name.line) return "line " + std::to_string(*name.line);
  std::string text;
  if (name.seed) text = "seed " + std::to_string(*name.seed) + ", ";
  text += "n " + std::to_string(name.n.value_or(0));
  if (name.reshape) text += ", reshape " + std::to_string(*name.reshape);
  return text;
}

}  // namespace

EncounterName LoggedEncounter::Name() const {
  if (reshapes && reshape) return {seed, reshapes, std::nullopt, reshape};
  if (reshaped) return {std::nullopt, std::nullopt, line};  // says no place it reshapes
  if (seed && n) return {seed, n, std::nullopt};
  if (n) return {std::nullopt, n, std::nullopt};
  return {std::nullopt, std::nullopt, line};
}

Evening ReadEvening(std::string_view text) {
  Evening evening;
  std::vector<Problem> problems;
  std::vector<NotesRead> notes;
  // The place of each encounter without a seed in its session: its own "n", or counted
  // from the file's start or the last seeded encounter.
  std::vector<std::uint64_t> places;
  std::uint64_t seedlessPlace = 0;
  // How many lines so far reshape each encounter, by its seed (if any) and place.
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings;

  std::uint64_t number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    ++number;
    const std::size_t end = text.find('\n', at);
    const bool cut = end == std::string_view::npos;
    std::string_view line = text.substr(at, cut ? std::string_view::npos : end - at);
    at = cut ? text.size() : end + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;

    const json object = json::parse(line, nullptr, false);
    if (object.is_discarded()) {
      problems.push_back(
          {number, cut ? "it is cut short (the file ends inside it)" : "it is not JSON"});
      continue;
    }
    if (!object.is_object()) {
      problems.push_back({number, "it is not a JSON object"});
      continue;
    }
    if (object.contains("notes")) {
      auto read = ReadNotes(object);
      if (auto* why = std::get_if<std::string>(&read)) {
        problems.push_back({number, std::move(*why)});
      } else {
        std::get<NotesRead>(read).line = number;
        notes.push_back(std::move(std::get<NotesRead>(read)));
      }
      continue;
    }
    if (!object.contains("lines") || !object.contains("setting") || !object.contains("street") ||
        !object.contains("light")) {
      problems.push_back({number,
                          "it is neither an encounter (with \"lines\", \"setting\", \"street\" "
                          "and \"light\") nor notes (with \"notes\" and \"of\")"});
      continue;
    }
    auto read = ReadEncounter(object);
    if (auto* why = std::get_if<std::string>(&read)) {
      problems.push_back({number, std::move(*why)});
      continue;
    }
    LoggedEncounter& encounter = std::get<LoggedEncounter>(read);
    encounter.line = number;
    if (encounter.reshapes) encounter.reshape = ++reshapings[{encounter.seed, *encounter.reshapes}];
    if (encounter.reshaped) {
      // A reshaped encounter takes no place of a session's own.
      places.push_back(0);
    } else if (encounter.seed) {
      seedlessPlace = 0;
      places.push_back(0);
    } else {
      seedlessPlace = encounter.n.value_or(seedlessPlace + 1);
      places.push_back(seedlessPlace);
    }
    evening.encounters.push_back(std::move(encounter));
  }

  // Each notes line goes to the nearest encounter before it that it names (a later one
  // only where none comes before), so that one seed's encounters logged twice keep each
  // their own; a later notes line for the same encounter replaces an earlier one.
  std::vector<LoggedEncounter>& encounters = evening.encounters;
  for (NotesRead& note : notes) {
    const auto names = [&](std::size_t i) {
      const LoggedEncounter& e = encounters[i];
      if (note.of.line) return e.line == *note.of.line;
      if (note.of.reshape) {
        return e.reshapes == note.of.n && e.seed == note.of.seed && e.reshape == note.of.reshape;
      }
      if (e.reshaped) return false;
      if (note.of.seed) return e.seed == note.of.seed && e.n == note.of.n;
      return !e.seed && places[i] == *note.of.n;
    };
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < encounters.size(); ++i) {
      if (!names(i)) continue;
      if (encounters[i].line < note.line || !found) found = i;
      if (encounters[i].line > note.line) break;
    }
    if (!found) {
      problems.push_back(
          {note.line, "its notes name no encounter of this log (" + Described(note.of) + ")"});
      continue;
    }
    encounters[*found].notes = std::move(note.text);
  }

  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  for (const Problem& problem : problems)
    evening.problems.push_back("line " + std::to_string(problem.line) +
                               " cannot be read: " + problem.why);
  return evening;
}

ResumePlan PlanResume(const Evening& evening) {
  ResumePlan plan;
  const std::vector<LoggedEncounter>& encounters = evening.encounters;

  // Sessions: a seeded one begins where the seed differs from the last seeded
  // encounter's or a place 1 comes; a run of encounters without a seed is one session of
  // a dice script, which does not end a seeded one around it (a link's dice opened on the
  // page in the middle of its session).
  bool seedlessBefore = false;
  std::optional<std::uint64_t> seedBefore;
  for (const LoggedEncounter& e : encounters) {
    if (e.reshaped) continue;
    if (e.seed) {
      if (e.seed != seedBefore || e.n == std::uint64_t{1}) ++plan.sessions;
      seedBefore = e.seed;
      seedlessBefore = false;
    } else {
      if (!seedlessBefore) ++plan.sessions;
      seedlessBefore = true;
    }
  }

  // The session to go on with is the last seeded encounter's.
  const auto seeded = [](const LoggedEncounter& e) { return e.seed && e.n && !e.reshaped; };
  const auto last = std::find_if(encounters.rbegin(), encounters.rend(), seeded);
  if (last == encounters.rend()) return plan;
  plan.seed = last->seed;
  plan.lastN = *last->n;
  const std::size_t end = static_cast<std::size_t>(encounters.rend() - last);  // past it

  // Its encounters from its start, the last place 1 of its seed; where a place comes
  // twice (a gap rolled over again), the later line is the one the session went on from.
  std::size_t start = 0;
  for (std::size_t i = end; i-- > 0;) {
    if (seeded(encounters[i]) && encounters[i].seed == plan.seed && encounters[i].n == 1u) {
      start = i;
      break;
    }
  }
  // The first gap comes no later than one past the lines there are, whatever "n" a line
  // claims: room for those places alone.
  const std::uint64_t room = std::min<std::uint64_t>(plan.lastN, end - start);
  std::vector<const LoggedEncounter*> byPlace(room, nullptr);
  for (std::size_t i = start; i < end; ++i) {
    const LoggedEncounter& e = encounters[i];
    if (seeded(e) && e.seed == plan.seed && *e.n <= room) byPlace[*e.n - 1] = &e;
  }
  for (std::uint64_t n = 1; n <= plan.lastN; ++n) {
    if (n > room || byPlace[n - 1] == nullptr) {
      plan.shortBy = "encounter " + std::to_string(n) + " of seed " + std::to_string(*plan.seed) +
                     " is not in the log";
      break;
    }
    plan.steps.push_back(byPlace[n - 1]);
  }
  return plan;
}

ResumeResult Replay(const ResumePlan& plan, const Evening& evening, const ReplayRollFn& roll,
                    std::uint64_t newSeed) {
  ResumeResult result;
  result.told = evening.problems;
  const std::size_t encounters = evening.encounters.size();
  if (!plan.seed) {
    const std::string start = "a new session starts, seed " + std::to_string(newSeed) + ".";
    if (encounters == 0) {
      result.told.push_back("The log holds no encounters: " + start);
    } else {
      result.told.push_back(
          "No encounter of this log has a seed (a dice script's have none): "
          "its " +
          std::to_string(encounters) + " encounters are in the history, and " + start);
    }
    return result;
  }

  const std::string seed = std::to_string(*plan.seed);
  std::string shortBy = plan.shortBy;
  std::optional<std::uint64_t> firstOtherwise;
  std::uint64_t otherwise = 0;
  for (const LoggedEncounter* step : plan.steps) {
    const std::string which = "encounter " + std::to_string(result.rolled + 1) + " of seed " + seed;
    if (step->rolledForKind && !step->kind) {
      shortBy = which + " was rolled for a kind this program does not know";
      break;
    }
    std::optional<ReplayedRoll> again;
    bool failed = false;
    try {
      again = roll(step->selections, step->rolledForKind ? step->kind : std::nullopt);
    } catch (const std::exception&) {
      failed = true;
    }
    if (!again && !failed) {
      shortBy = which +
                " was rolled for one kind (quendrel-roll --kind), which the window "
                "does not roll again";
      break;
    }
    ++result.rolled;
    const bool same = !failed && again->lines == step->lines &&
                      (step->draws.empty() || again->draws == step->draws);
    if (!same) {
      ++otherwise;
      if (!firstOtherwise) firstOtherwise = step->line;
    }
  }

  const std::string next = std::to_string(result.rolled + 1);
  if (!shortBy.empty()) {
    shortBy[0] = 'E';
    result.told.push_back(shortBy +
                          (result.rolled == 0
                               ? std::string(": the session starts over.")
                               : ": the session can be rolled again only up to "
                                 "encounter " +
                                     std::to_string(result.rolled) + ", and goes on from there."));
  }
  if (otherwise > 0) {
    result.told.push_back(
        "Rolled again, " +
        (otherwise == 1
             ? std::string("the encounter of line ") + std::to_string(*firstOtherwise) + " comes"
             : std::to_string(otherwise) + " encounters (the first on line " +
                   std::to_string(*firstOtherwise) + ") come") +
        " out otherwise than the log has it: the log was changed, or written by another "
        "version. The session goes on as this version rolls those selections.");
  }
  std::string where = plan.sessions > 1
                          ? std::to_string(plan.sessions) +
                                " sessions in this log; continuing the last, seed " + seed + ", "
                          : "Continuing the session of seed " + seed + " ";
  where +=
      result.rolled == 0 ? "from its start" : "after encounter " + std::to_string(result.rolled);
  where += ": the next roll is encounter " + next + " of quendrel-roll --seed " + seed + ".";
  result.told.push_back(where);
  return result;
}

std::string NotesLine(std::string_view notes, const EncounterName& of) {
  nlohmann::ordered_json line;
  try {
    line["notes"] = std::string(notes);
    nlohmann::ordered_json name = nlohmann::ordered_json::object();
    if (of.line) {
      name["line"] = *of.line;
    } else {
      if (of.seed) name["seed"] = *of.seed;
      name["n"] = of.n.value_or(0);
      if (of.reshape) name["reshape"] = *of.reshape;
    }
    line["of"] = std::move(name);
    return line.dump() + "\n";
  } catch (const nlohmann::json::exception& fault) {
    throw std::invalid_argument(std::string("the notes are not valid UTF-8: ") + fault.what());
  }
}

}  // namespace quendrel
