// The evening library through the module: a file's text read into the evening (its
// entries, the facts with their codes, and how its session goes on, rolled again here),
// and an evening written as JSON Lines, text or Markdown. Each call gives JSON, which
// api.js reads; the page words the facts by their codes.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evening/evening.h"
#include "evening/writers.h"
#include "record/names.h"
#include "record/seed.h"
#include "session/session.h"

namespace quendrel {
namespace {

using nlohmann::ordered_json;

// What the last call wrote, in room that stays until the next.
std::string written;

ordered_json NameJson(const EncounterName& name) {
  ordered_json out = ordered_json::object();
  if (name.line) {
    out["line"] = *name.line;
    return out;
  }
  if (name.seed) out["seed"] = *name.seed;
  if (name.n) out["n"] = *name.n;
  if (name.reshape) out["reshape"] = *name.reshape;
  return out;
}

ordered_json FactJson(const EveningFact& fact) {
  ordered_json out;
  out["code"] = std::string(FactCodeName(fact.code));
  if (fact.line != 0) out["line"] = fact.line;
  if (fact.seed != 0 || fact.code == EveningFactCode::kContinuing ||
      fact.code == EveningFactCode::kNewSession || fact.code == EveningFactCode::kGap ||
      fact.code == EveningFactCode::kUnknownKind || fact.code == EveningFactCode::kSessions)
    out["seed"] = fact.seed;
  if (fact.n != 0) out["n"] = fact.n;
  if (fact.count != 0 || fact.code == EveningFactCode::kContinuing ||
      fact.code == EveningFactCode::kNewSession)
    out["count"] = fact.count;
  if (fact.code == EveningFactCode::kNewSession) out["newSeed"] = fact.newSeed;
  if (fact.code == EveningFactCode::kBadItem) {
    out["key"] = fact.key;
    out["value"] = fact.value;
  }
  if (fact.code == EveningFactCode::kNotesNameNone) out["name"] = NameJson(fact.name);
  if (fact.code == EveningFactCode::kContinuing) out["oneSelection"] = fact.oneSelection;
  return out;
}

// A text as a JSON string (the reader let only UTF-8 through).
void Quoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The encounter with the keys of the roller's line, in its order. Written as it goes, as
// the entries are: a document built for each would cost more than the reading.
void AppendEncounter(std::string& out, const EveningEntry& entry) {
  const OwnedEncounter& e = entry.encounter;
  out += R"({"setting":")";
  out += kSettingNames[static_cast<std::size_t>(e.selections.Setting)];
  out += R"(","street":")";
  out += kStreetNames[static_cast<std::size_t>(e.selections.Street)];
  out += R"(","light":")";
  out += kLightNames[static_cast<std::size_t>(e.selections.Light)];
  out += '"';
  if (!entry.table.empty()) {
    out += R"(,"table":)";
    Quoted(out, entry.table);
  }
  if (e.roll) out += R"(,"roll":)" + std::to_string(*e.roll);
  if (!entry.kindName.empty()) {
    out += R"(,"kind":)";
    Quoted(out, entry.kindName);
  }
  out += R"(,"lines":[)";
  for (std::size_t i = 0; i < e.lines.size(); ++i) {
    if (i > 0) out += ',';
    Quoted(out, e.lines[i]);
  }
  out += ']';
  if (!e.draws.empty()) {
    out += R"(,"draws":[)";
    bool named = true;
    for (std::size_t i = 0; i < e.draws.size(); ++i) {
      if (i > 0) out += ',';
      out += '[' + std::to_string(e.draws[i].sides) + ',' + std::to_string(e.draws[i].face) + ']';
      named = named && !e.draws[i].what.empty();
    }
    out += ']';
    if (named) {
      out += R"(,"what":[)";
      for (std::size_t i = 0; i < e.draws.size(); ++i) {
        if (i > 0) out += ',';
        Quoted(out, e.draws[i].what);
      }
      out += ']';
    }
  }
  if (e.seed) out += R"(,"seed":)" + std::to_string(*e.seed);
  if (e.n) out += R"(,"n":)" + std::to_string(*e.n);
  if (e.reshapes) out += R"(,"reshapes":)" + std::to_string(*e.reshapes);
  out += '}';
}

// The entries [from, to) of the evening, as a JSON list.
void AppendEntries(std::string& out, const Evening& evening, std::size_t from, std::size_t to) {
  out += '[';
  for (std::size_t i = from; i < to && i < evening.entries.size(); ++i) {
    const EveningEntry& entry = evening.entries[i];
    if (i != from) out += ',';
    out += R"({"number":)" + std::to_string(entry.line) + R"(,"line":)";
    Quoted(out, entry.text);
    out += R"(,"encounter":)";
    AppendEncounter(out, entry);
    out += R"(,"notes":)";
    if (entry.notes) {
      Quoted(out, *entry.notes);
    } else {
      out += "null";
    }
    out += R"(,"from":)" + (entry.from ? std::to_string(*entry.from) : std::string("null"));
    out += R"(,"name":)" + NameJson(entry.Name()).dump() + "}";
  }
  out += ']';
}

// What the evening says beyond its entries: "refused", "facts", "resume", each after a
// comma, as the keys of an object.
void AppendRest(std::string& out, const Evening& evening, bool replay) {
  out += R"(,"refused":)";
  out += evening.refused ? "true" : "false";
  out += R"(,"facts":[)";
  for (const EveningFact& fact : evening.facts) {
    if (&fact != &evening.facts.front()) out += ',';
    out += FactJson(fact).dump();
  }
  out += "],";

  // The session rolled again here, as the page's own will be: it learns how far it goes.
  ordered_json resume;
  ResumeResult result;
  if (!replay) {
    result.newSession = false;  // nothing rolled again, nothing said
  } else if (evening.plan.seed && *evening.plan.seed < kChosenSeedLimit) {
    Session session = Session::Seeded(*evening.plan.seed);
    result = Replay(evening.plan, session, 0);
  } else {
    result = StartOver(evening, 0);
  }
  resume["seed"] =
      replay && evening.plan.seed && *evening.plan.seed < kChosenSeedLimit && !result.newSession
          ? ordered_json(*evening.plan.seed)
          : ordered_json(nullptr);
  resume["count"] = result.newSession ? 0 : result.rolled;
  // The steps to roll again on the page's session: setting, street, light, kind asked.
  ordered_json steps = ordered_json::array();
  if (!result.newSession) {
    for (std::size_t i = 0; i < result.rolled; ++i) {
      const ResumeStep& step = evening.plan.steps[i];
      ordered_json item =
          ordered_json::array({kSettingNames[static_cast<std::size_t>(step.selections.Setting)],
                               kStreetNames[static_cast<std::size_t>(step.selections.Street)],
                               kLightNames[static_cast<std::size_t>(step.selections.Light)]});
      if (step.asked) item.push_back(KindName(step.asked->kind));
      steps.push_back(std::move(item));
    }
  }
  resume["steps"] = std::move(steps);
  ordered_json said = ordered_json::array();
  for (const EveningFact& fact : result.facts) said.push_back(FactJson(fact));
  resume["facts"] = std::move(said);
  out += R"("resume":)" + resume.dump();
}

std::string EveningJson(std::string_view text, bool replay) {
  const Evening evening = ReadEvening(text);
  std::string out = R"({"entries":)";
  AppendEntries(out, evening, 0, evening.entries.size());
  AppendRest(out, evening, replay);
  out += '}';
  return out;
}

// A file read in pieces as they come: the reader, then the evening it read, whose entries
// are handed out a slice at a time, so that no text of them all is ever made.
struct Reading {
  EveningReader reader;
  std::optional<Evening> evening;
};

// An evening the page holds, [{ line, notes, from }], written in one of the three forms;
// with `place`, as the next part of an export written in parts.
std::string WriteEvening(std::string_view request, int form, ExportPlace* place = nullptr) {
  const auto items = ordered_json::parse(request, nullptr, false);
  if (!items.is_array()) return {};
  std::string lines;
  for (const auto& item : items) lines += item.value("line", std::string()) + "\n";
  const Evening evening = ReadEvening(lines);
  std::vector<ExportedEncounter> exported;
  std::vector<std::string> notes;
  notes.reserve(items.size());
  // Each item is the entry of its line, where that line is an encounter.
  std::size_t at = 0;
  for (std::size_t i = 0; i < items.size() && at < evening.entries.size(); ++i) {
    if (evening.entries[at].line != i + 1) continue;
    const EveningEntry& entry = evening.entries[at++];
    const auto& item = items[i];
    ExportedEncounter e{entry.text, &entry.encounter, std::nullopt, std::nullopt};
    if (item.contains("notes") && item["notes"].is_string()) {
      notes.push_back(item["notes"].get<std::string>());
      e.shown = notes.back();
    }
    if (item.contains("from") && item["from"].is_number_unsigned())
      e.from = item["from"].get<std::uint64_t>();
    exported.push_back(e);
  }
  ExportPlace whole;
  ExportPlace& written_to = place == nullptr ? whole : *place;
  if (form == 1) return EveningText(exported, written_to);
  if (form == 2) return EveningMarkdown(exported, written_to);
  return EveningJsonLines(exported, written_to);
}

}  // namespace
}  // namespace quendrel

extern "C" {

// The evening a file holds, as JSON; its length by quendrel_written_length(). Without
// `replay`, its session is not rolled again, and "resume" says nothing.
EMSCRIPTEN_KEEPALIVE const char* quendrel_evening(const char* text, int length, int replay) {
  quendrel::written =
      quendrel::EveningJson(std::string_view(text, static_cast<std::size_t>(length)), replay != 0);
  return quendrel::written.data();
}

// The evening [{ line, notes, from }] as JSON Lines (form 0), text (1) or Markdown (2).
EMSCRIPTEN_KEEPALIVE const char* quendrel_write_evening(const char* text, int length, int form) {
  quendrel::written =
      quendrel::WriteEvening(std::string_view(text, static_cast<std::size_t>(length)), form);
  return quendrel::written.data();
}

// A file read piece by piece: begin, feed each piece (a line may run over several),
// end (the evening without its entries, as JSON, with "count" of them), then its
// entries a slice at a time, and free.
EMSCRIPTEN_KEEPALIVE quendrel::Reading* quendrel_evening_begin() { return new quendrel::Reading; }

EMSCRIPTEN_KEEPALIVE void quendrel_evening_feed(quendrel::Reading* reading, const char* bytes,
                                                int length) {
  reading->reader.Feed(std::string_view(bytes, static_cast<std::size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE const char* quendrel_evening_end(quendrel::Reading* reading, int replay) {
  reading->evening = reading->reader.Finish();
  quendrel::written = R"({"count":)" + std::to_string(reading->evening->entries.size());
  quendrel::AppendRest(quendrel::written, *reading->evening, replay != 0);
  quendrel::written += '}';
  return quendrel::written.data();
}

EMSCRIPTEN_KEEPALIVE const char* quendrel_evening_entries(quendrel::Reading* reading, int from,
                                                          int count) {
  quendrel::written.clear();
  quendrel::AppendEntries(quendrel::written, *reading->evening, static_cast<std::size_t>(from),
                          static_cast<std::size_t>(from) + static_cast<std::size_t>(count));
  return quendrel::written.data();
}

EMSCRIPTEN_KEEPALIVE void quendrel_evening_free(quendrel::Reading* reading) { delete reading; }

// An export written in parts, one slice of the evening at a time (a big one): begin, each
// part (as quendrel_write_evening, the entries' "from" counted over the whole export),
// then free.
EMSCRIPTEN_KEEPALIVE quendrel::ExportPlace* quendrel_export_begin() {
  return new quendrel::ExportPlace;
}

EMSCRIPTEN_KEEPALIVE const char* quendrel_export_part(quendrel::ExportPlace* place,
                                                      const char* text, int length, int form) {
  quendrel::written =
      quendrel::WriteEvening(std::string_view(text, static_cast<std::size_t>(length)), form, place);
  return quendrel::written.data();
}

EMSCRIPTEN_KEEPALIVE void quendrel_export_free(quendrel::ExportPlace* place) { delete place; }

EMSCRIPTEN_KEEPALIVE int quendrel_written_length() {
  return static_cast<int>(quendrel::written.size());
}

}  // extern "C"
