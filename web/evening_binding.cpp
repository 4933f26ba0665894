// The evening library through the module: a file's text read into the evening (its
// entries, the facts with their codes, and how its session goes on, rolled again here),
// and an evening written as JSON Lines, text or Markdown. Each call gives JSON, which
// api.js reads; the page words the facts by their codes.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "evening/evening.h"
#include "evening/json.h"
#include "evening/writers.h"
#include "record/names.h"
#include "record/seed.h"
#include "session/session.h"

namespace quendrel {
namespace {

// What the last call wrote, in room that stays until the next.
std::string written;

// The JSON the page reads is written as text, as the entries are: a document built for
// each would cost more than the reading.
std::string NameJson(const EncounterName& name) {
  if (name.line) return R"({"line":)" + std::to_string(*name.line) + "}";
  std::string out;
  const auto add = [&out](const char* key, const std::optional<std::uint64_t>& value) {
    if (!value) return;
    out += out.empty() ? "{" : ",";
    out += std::string("\"") + key + "\":" + std::to_string(*value);
  };
  add("seed", name.seed);
  add("n", name.n);
  add("reshape", name.reshape);
  return out.empty() ? "{}" : out + "}";
}

std::string FactJson(const EveningFact& fact) {
  std::string out = R"({"code":")" + std::string(FactCodeName(fact.code)) + "\"";
  const auto add = [&out](const char* key, std::uint64_t value) {
    out += std::string(",\"") + key + "\":" + std::to_string(value);
  };
  if (fact.line != 0) add("line", fact.line);
  if (fact.seed != 0 || fact.code == EveningFactCode::kContinuing ||
      fact.code == EveningFactCode::kNewSession || fact.code == EveningFactCode::kGap ||
      fact.code == EveningFactCode::kUnknownKind || fact.code == EveningFactCode::kSessions)
    add("seed", fact.seed);
  if (fact.n != 0) add("n", fact.n);
  if (fact.count != 0 || fact.code == EveningFactCode::kContinuing ||
      fact.code == EveningFactCode::kNewSession)
    add("count", fact.count);
  if (fact.code == EveningFactCode::kNewSession) add("newSeed", fact.newSeed);
  if (fact.code == EveningFactCode::kBadItem) {
    out += R"(,"key":)";
    AppendJsonText(out, fact.key);
    out += R"(,"value":)";
    AppendJsonText(out, fact.value);
  }
  if (fact.code == EveningFactCode::kHouseProblems) {
    out += R"(,"value":)";
    AppendJsonText(out, fact.value);
  }
  if (fact.code == EveningFactCode::kNotesNameNone) out += R"(,"name":)" + NameJson(fact.name);
  if (fact.code == EveningFactCode::kContinuing)
    out += fact.oneSelection ? R"(,"oneSelection":true)" : R"(,"oneSelection":false)";
  return out + "}";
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
    AppendJsonText(out, entry.table);
  }
  if (e.roll) out += R"(,"roll":)" + std::to_string(*e.roll);
  if (!entry.kindName.empty()) {
    out += R"(,"kind":)";
    AppendJsonText(out, entry.kindName);
  }
  if (entry.tables) {
    out += R"(,"tables":)";
    AppendJsonText(out, *entry.tables);
  }
  out += R"(,"lines":[)";
  for (std::size_t i = 0; i < e.lines.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonText(out, e.lines[i]);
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
        AppendJsonText(out, e.draws[i].what);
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
    AppendJsonText(out, entry.text);
    out += R"(,"encounter":)";
    AppendEncounter(out, entry);
    out += R"(,"notes":)";
    if (entry.notes) {
      AppendJsonText(out, *entry.notes);
    } else {
      out += "null";
    }
    out += R"(,"from":)" + (entry.from ? std::to_string(*entry.from) : std::string("null"));
    out += R"(,"name":)" + NameJson(entry.Name()) + "}";
  }
  out += ']';
}

// What the evening says beyond its entries: "refused", "facts", "resume", each after a
// comma, as the keys of an object. With `stepsText`, the steps are one text, a line each,
// its fields between commas: a list of a million small lists would cost the page's
// worker far more to read than the one text it makes of them.
void AppendRest(std::string& out, const Evening& evening, bool replay, bool stepsText = false) {
  out += R"(,"refused":)";
  out += evening.refused ? "true" : "false";
  out += R"(,"facts":[)";
  for (const EveningFact& fact : evening.facts) {
    if (&fact != &evening.facts.front()) out += ',';
    out += FactJson(fact);
  }
  out += "],";
  // The house tables the file ends with, for the page to roll on with.
  out += R"("tables":)";
  if (!evening.houses.empty() && evening.houses.back().tables != nullptr) {
    const house::TableSet& tables = *evening.houses.back().tables;
    out += R"({"digest":)";
    AppendJsonText(out, tables.Digest());
    out += R"(,"text":)";
    AppendJsonText(out, tables.Text());
    out += "},";
  } else {
    out += "null,";
  }

  // The session rolled again here, as the page's own will be: it learns how far it goes.
  ResumeResult result;
  if (!replay) {
    result.newSession = false;  // nothing rolled again, nothing said
  } else if (evening.plan.seed && *evening.plan.seed < kChosenSeedLimit) {
    Session session = Session::Seeded(*evening.plan.seed);
    result = Replay(evening.plan, session, 0);
  } else {
    result = StartOver(evening, 0);
  }
  out += R"("resume":{"seed":)";
  out += replay && evening.plan.seed && *evening.plan.seed < kChosenSeedLimit && !result.newSession
             ? std::to_string(*evening.plan.seed)
             : std::string("null");
  out += R"(,"count":)" + std::to_string(result.newSession ? 0 : result.rolled);
  // The steps to roll again on the page's session: setting, street, light, kind asked.
  if (stepsText) {
    std::string steps;
    for (std::size_t i = 0; !result.newSession && i < result.rolled; ++i) {
      const ResumeStep& step = evening.plan.steps[i];
      if (i > 0) steps += '\n';
      steps += kSettingNames[static_cast<std::size_t>(step.selections.Setting)];
      steps += ',';
      steps += kStreetNames[static_cast<std::size_t>(step.selections.Street)];
      steps += ',';
      steps += kLightNames[static_cast<std::size_t>(step.selections.Light)];
      if (step.asked) {
        steps += ',';
        steps += KindName(step.asked->kind);
      }
    }
    out += R"(,"steps":)";
    AppendJsonText(out, steps);
  }
  if (!stepsText) out += R"(,"steps":[)";
  if (!stepsText && !result.newSession) {
    for (std::size_t i = 0; i < result.rolled; ++i) {
      const ResumeStep& step = evening.plan.steps[i];
      if (i > 0) out += ',';
      out += "[\"";
      out += kSettingNames[static_cast<std::size_t>(step.selections.Setting)];
      out += "\",\"";
      out += kStreetNames[static_cast<std::size_t>(step.selections.Street)];
      out += "\",\"";
      out += kLightNames[static_cast<std::size_t>(step.selections.Light)];
      out += '"';
      if (step.asked) {
        out += ',';
        AppendJsonText(out, KindName(step.asked->kind));
      }
      out += ']';
    }
  }
  out += stepsText ? R"(,"facts":[)" : R"(],"facts":[)";
  for (const EveningFact& fact : result.facts) {
    if (&fact != &result.facts.front()) out += ',';
    out += FactJson(fact);
  }
  out += "]}";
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
// are handed out a slice at a time, so that no text of them all is ever made; or handed
// over as they are read (take), so that the reader holds only their names.
struct Reading {
  explicit Reading(ReadOptions options) : reader(std::move(options)) {}
  EveningReader reader;
  std::optional<Evening> evening;
  std::size_t handed = 0;  // the evening's entries handed over by take
};

// An entry as take hands it over: its line and what the page keeps beside it, not its
// encounter, which the page reads again from the line when it shows it.
void AppendTaken(std::string& out, const EveningEntry& entry) {
  out += R"({"number":)" + std::to_string(entry.line) + R"(,"line":)";
  AppendJsonText(out, entry.text);
  const OwnedEncounter& e = entry.encounter;
  if (e.seed) out += R"(,"seed":)" + std::to_string(*e.seed);
  if (e.n) out += R"(,"n":)" + std::to_string(*e.n);
  if (entry.tables) {
    out += R"(,"tables":)";
    AppendJsonText(out, *entry.tables);
  }
  out += R"(,"notes":)";
  if (entry.notes) {
    AppendJsonText(out, *entry.notes);
  } else {
    out += "null";
  }
  out += R"(,"from":)" + (entry.from ? std::to_string(*entry.from) : std::string("null")) + "}";
}

// The entries read since the last take, and the notes read since for those taken before:
// { first, entries, notes: [[place, text], ...] }. After the end, the evening's entries
// not yet handed over, all at once.
void AppendTake(std::string& out, Reading& reading) {
  TakenEntries taken = reading.reader.Take();
  out += R"({"first":)" + std::to_string(taken.first) + R"(,"entries":[)";
  bool any = false;
  const auto add = [&out, &any](const EveningEntry& entry) {
    if (any) out += ',';
    any = true;
    AppendTaken(out, entry);
  };
  for (const EveningEntry& entry : taken.entries) add(entry);
  if (reading.evening) {
    std::vector<EveningEntry>& entries = reading.evening->entries;
    for (; reading.handed < entries.size(); ++reading.handed) add(entries[reading.handed]);
    entries = {};
  }
  out += R"(],"notes":[)";
  for (const auto& [place, notes] : taken.notes) {
    if (&notes != &taken.notes.front().second) out += ',';
    out += '[' + std::to_string(place) + ',';
    AppendJsonText(out, notes);
    out += ']';
  }
  out += "]}";
}

// The page's request to write an evening, [{ line, notes, from }], read by the evening's
// JSON reader: a "line" that is no text counts as none, "notes" only as a text, "from"
// only as a whole number from 0.
struct Request final : json::Events {
  struct Item {
    std::string line;
    std::optional<std::string> notes;
    std::optional<std::uint64_t> from;
  };
  std::vector<Item> items;
  bool array = false;
  int depth = 0;
  std::string named;  // the key whose value comes next in an item

  bool Here() const { return depth == 2 && array; }
  // Each value of the list is an item, so that item i stays line i + 1.
  bool Value() {
    if (depth == 1 && array) items.emplace_back();
    return true;
  }
  bool null() override { return Value(); }
  bool boolean(bool /*value*/) override { return Value(); }
  bool number_integer(std::int64_t /*value*/) override { return Value(); }
  bool number_unsigned(std::uint64_t value) override {
    if (Here() && named == "from") items.back().from = value;
    return Value();
  }
  bool number_float(double /*value*/) override { return Value(); }
  bool string(std::string& text) override {
    Value();
    if (Here() && named == "line") items.back().line = std::move(text);
    if (Here() && named == "notes") items.back().notes = std::move(text);
    return true;
  }
  bool start_object() override {
    Value();
    ++depth;
    return true;
  }
  bool start_array() override {
    Value();
    if (depth == 0) array = true;
    ++depth;
    return true;
  }
  bool end_object() override {
    --depth;
    return true;
  }
  bool end_array() override {
    --depth;
    return true;
  }
  bool key(std::string& name) override {
    if (Here()) {
      named = std::move(name);
      // A key given twice: its last value counts, as a document's would.
      if (named == "line") items.back().line.clear();
      if (named == "notes") items.back().notes.reset();
      if (named == "from") items.back().from.reset();
    }
    return true;
  }
};

// An evening the page holds, [{ line, notes, from }], written in one of the three forms;
// with `place`, as the next part of an export written in parts.
std::string WriteEvening(std::string_view request, int form, ExportPlace* place = nullptr) {
  Request read;
  if (!json::Parse(request, read) || !read.array) return {};
  const std::vector<Request::Item>& items = read.items;
  std::string lines;
  for (const auto& item : items) lines += item.line + "\n";
  const Evening evening = ReadEvening(lines);
  std::vector<ExportedEncounter> exported;
  // Each item is the entry of its line, where that line is an encounter.
  std::size_t at = 0;
  for (std::size_t i = 0; i < items.size() && at < evening.entries.size(); ++i) {
    if (evening.entries[at].line != i + 1) continue;
    const EveningEntry& entry = evening.entries[at++];
    const auto& item = items[i];
    ExportedEncounter e{entry.text, &entry.encounter, std::nullopt, std::nullopt};
    if (item.notes) e.shown = *item.notes;
    e.from = item.from;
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

EMSCRIPTEN_KEEPALIVE int quendrel_written_length() {
  return static_cast<int>(quendrel::written.size());
}

// A file read piece by piece: begin, feed each piece (a line may run over several),
// end (the evening without its entries, as JSON, with "count" of them), then its
// entries a slice at a time, and free. Or take the entries as they are read, and once
// more after the end. Without `entries`, none is kept (the facts and the session the same).
EMSCRIPTEN_KEEPALIVE quendrel::Reading* quendrel_evening_begin(int entries) {
  quendrel::ReadOptions options;
  if (entries == 0) options.keep = 0;
  return new quendrel::Reading(std::move(options));
}

EMSCRIPTEN_KEEPALIVE void quendrel_evening_feed(quendrel::Reading* reading, const char* bytes,
                                                int length) {
  reading->reader.Feed(std::string_view(bytes, static_cast<std::size_t>(length)));
}

EMSCRIPTEN_KEEPALIVE const char* quendrel_evening_end(quendrel::Reading* reading, int replay,
                                                      int stepsText) {
  reading->evening = reading->reader.Finish();
  quendrel::written = R"({"count":)" + std::to_string(reading->evening->entries.size());
  quendrel::AppendRest(quendrel::written, *reading->evening, replay != 0, stepsText != 0);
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

EMSCRIPTEN_KEEPALIVE const char* quendrel_evening_take(quendrel::Reading* reading) {
  quendrel::written.clear();
  quendrel::AppendTake(quendrel::written, *reading);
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

}  // extern "C"
