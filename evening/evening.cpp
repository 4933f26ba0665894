#include "evening/evening.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <tuple>
#include <utility>
#include <variant>

#include "record/names.h"

namespace quendrel {
namespace {

// One instantiation of the JSON library for the reader and the writers: each is about 90 KB of
// wasm.
using json = nlohmann::ordered_json;

// A notes line as read, before it is given to its encounter.
struct NotesRead {
  std::uint64_t line = 0;
  std::string text;
  EncounterName of;
};

// Whether the bytes are UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      if (byte == 0xE0) low = 0xA0;
      if (byte == 0xED) high = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      if (byte == 0xF0) low = 0x90;
      if (byte == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return true;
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

std::optional<int> SmallWhole(const json& value, std::int64_t low, std::int64_t high) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
    return std::nullopt;
  const auto whole = value.get<std::int64_t>();
  if (whole < low || whole > high) return std::nullopt;
  return static_cast<int>(whole);
}

bool IsTextList(const json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const json& item) { return item.is_string(); });
}

const json& Member(const json& object, const char* key) {
  static const json kNone;
  const auto at = object.find(key);
  return at == object.end() ? kNone : *at;
}

EveningFact Skipped(EveningFactCode code, std::uint64_t line) {
  EveningFact fact{code};
  fact.line = line;
  return fact;
}

// The encounter an object is, or the fact of why it is none that can be read.
std::variant<EveningEntry, EveningFact> ReadEncounter(const json& object, std::uint64_t number) {
  EveningEntry entry;
  OwnedEncounter& encounter = entry.encounter;
  const json& lines = Member(object, "lines");
  if (!IsTextList(lines)) return Skipped(EveningFactCode::kBadLines, number);
  encounter.lines = lines.get<std::vector<std::string>>();
  struct Item {
    const char* key;
    std::span<const std::string_view> names;
    int& index;
  };
  for (const Item& item : {Item{"setting", kSettingNames, encounter.selections.Setting},
                           Item{"street", kStreetNames, encounter.selections.Street},
                           Item{"light", kLightNames, encounter.selections.Light}}) {
    const json& value = Member(object, item.key);
    const std::optional<int> index =
        value.is_string() ? IndexOf(item.names, value.get_ref<const std::string&>()) : std::nullopt;
    if (!index.has_value()) {
      EveningFact fact = Skipped(EveningFactCode::kBadItem, number);
      fact.key = item.key;
      fact.value = value.dump();
      return fact;
    }
    item.index = *index;
  }
  if (object.contains("seed")) {
    encounter.seed = Unsigned(object["seed"]);
    if (!encounter.seed) return Skipped(EveningFactCode::kBadSeed, number);
  }
  if (object.contains("n")) {
    encounter.n = Unsigned(object["n"]);
    if (!encounter.n || *encounter.n == 0) return Skipped(EveningFactCode::kBadN, number);
  }
  // Draws of another shape are left out: they only check a replay, which then goes by
  // the lines alone.
  const json& draws = Member(object, "draws");
  if (draws.is_array()) {
    if (draws.size() > kMaxEncounterDraws) {
      EveningFact fact = Skipped(EveningFactCode::kTooManyDraws, number);
      fact.count = kMaxEncounterDraws;
      return fact;
    }
    encounter.draws.reserve(draws.size());
    for (const json& draw : draws) {
      const std::optional<int> sides =
          draw.is_array() && draw.size() == 2 ? SmallWhole(draw[0], 1, 1 << 30) : std::nullopt;
      const std::optional<int> face = sides ? SmallWhole(draw[1], 1, *sides) : std::nullopt;
      if (!face) {
        encounter.draws.clear();
        break;
      }
      encounter.draws.push_back({*sides, *face, {}});
    }
  }
  const json& what = Member(object, "what");
  if (IsTextList(what) && what.size() == encounter.draws.size()) {
    for (std::size_t i = 0; i < what.size(); ++i)
      encounter.draws[i].what = what[i].get<std::string>();
  }
  entry.reshaped = object.contains("reshapes");
  if (entry.reshaped) encounter.reshapes = Unsigned(object["reshapes"]);
  const json& kind = Member(object, "kind");
  if (kind.is_string()) {
    entry.kindName = kind.get<std::string>();
    encounter.kind = KindByName(entry.kindName);
  }
  const json& table = Member(object, "table");
  if (table.is_string()) entry.table = table.get<std::string>();
  const json& roll = Member(object, "roll");
  encounter.roll = SmallWhole(roll, 1, 100);
  // With --kind the click's d100 is drawn until it reaches the kind: more than one d100
  // before the kind's own dice, and "roll" the last of them.
  bool rolledForKind = false;
  if (IsTextList(what)) {
    std::size_t d100s = 0;
    while (d100s < what.size() && what[d100s].get_ref<const std::string&>() == "location table")
      ++d100s;
    rolledForKind = d100s > 1;
  }
  if (!encounter.draws.empty() && encounter.roll && *encounter.roll != encounter.draws.front().face)
    rolledForKind = true;
  if (rolledForKind) {
    if (encounter.kind) encounter.asked = KindAsked(*encounter.kind);
    encounter.kindRoll = encounter.roll;
  }
  return entry;
}

std::variant<NotesRead, EveningFact> ReadNotes(const json& object, std::uint64_t number) {
  NotesRead notes;
  notes.line = number;
  const json& text = Member(object, "notes");
  if (!text.is_string()) return Skipped(EveningFactCode::kBadNotes, number);
  notes.text = text.get<std::string>();
  const json& of = Member(object, "of");
  const EveningFact unnamed = Skipped(EveningFactCode::kBadOf, number);
  if (!of.is_object()) return unnamed;
  if (of.contains("line")) {
    notes.of.line = Unsigned(of["line"]);
    if (!notes.of.line || *notes.of.line == 0) return unnamed;
    return notes;
  }
  if (!of.contains("n")) return unnamed;
  notes.of.n = Unsigned(of["n"]);
  if (!notes.of.n) return unnamed;
  if (of.contains("reshape")) {
    notes.of.reshape = Unsigned(of["reshape"]);
    if (!notes.of.reshape || *notes.of.reshape == 0) return unnamed;
  }
  if (of.contains("seed")) {
    notes.of.seed = Unsigned(of["seed"]);
    if (!notes.of.seed) return unnamed;
  }
  return notes;
}

// The names a notes line may give, as one key: what kind of name, then its numbers.
enum class NameKind { kLine, kSeeded, kPlace, kReshape };
using NameKey = std::tuple<NameKind, bool, std::uint64_t, std::uint64_t, std::uint64_t>;

NameKey KeyOf(const EncounterName& name) {
  if (name.line) return {NameKind::kLine, false, *name.line, 0, 0};
  if (name.reshape)
    return {NameKind::kReshape, name.seed.has_value(), name.seed.value_or(0), name.n.value_or(0),
            *name.reshape};
  if (name.seed) return {NameKind::kSeeded, true, *name.seed, name.n.value_or(0), 0};
  return {NameKind::kPlace, false, 0, name.n.value_or(0), 0};
}

// FNV-1a over what a replay compares: the lines, and the dice where the line has them.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      value ^= static_cast<unsigned char>(c);
      value *= 1099511628211ull;
    }
    value ^= 0xFF;  // a byte no UTF-8 text holds ends each part
    value *= 1099511628211ull;
  }
  void Add(int number) { Add(std::to_string(number)); }
};

template <typename Lines, typename Draws>
std::uint64_t DigestOf(const Lines& lines, const Draws& draws, bool withDraws) {
  Digest digest;
  for (const auto& line : lines) digest.Add(std::string_view(line));
  if (withDraws) {
    for (const auto& draw : draws) {
      digest.Add(draw.sides);
      digest.Add(draw.face);
    }
  }
  return digest.value;
}

// A seeded encounter of the file, as the plan of its session needs it.
struct SeededLine {
  std::uint64_t seed;
  std::uint64_t n;
  ResumeStep step;
};

ResumePlan PlanOf(const std::vector<SeededLine>& seeded, std::size_t sessions) {
  ResumePlan plan;
  plan.sessions = sessions;
  if (seeded.empty()) return plan;
  const SeededLine& last = seeded.back();
  plan.seed = last.seed;
  // Its encounters from its start, the last place 1 of its seed; where a place comes
  // twice (a gap rolled over again), the later line is the one the session went on from.
  std::size_t start = 0;
  for (std::size_t i = seeded.size(); i-- > 0;) {
    if (seeded[i].seed == last.seed && seeded[i].n == 1) {
      start = i;
      break;
    }
  }
  for (std::size_t i = start; i < seeded.size(); ++i)
    if (seeded[i].seed == last.seed) plan.lastN = std::max(plan.lastN, seeded[i].n);
  // The first gap comes no later than one past the lines there are, whatever "n" a line
  // claims: room for those places alone.
  const std::uint64_t room = std::min<std::uint64_t>(plan.lastN, seeded.size() - start);
  std::vector<const ResumeStep*> byPlace(room, nullptr);
  for (std::size_t i = start; i < seeded.size(); ++i) {
    const SeededLine& line = seeded[i];
    if (line.seed == last.seed && line.n <= room) byPlace[line.n - 1] = &line.step;
  }
  for (std::uint64_t n = 1; n <= plan.lastN; ++n) {
    if (n > room || byPlace[n - 1] == nullptr) {
      plan.gap = n;
      break;
    }
    plan.steps.push_back(*byPlace[n - 1]);
  }
  const auto same = [](const Selections& a, const Selections& b) {
    return a.Setting == b.Setting && a.Street == b.Street && a.Light == b.Light;
  };
  for (const ResumeStep& step : plan.steps) {
    if (!same(step.selections, plan.steps.front().selections) || step.asked || step.unknownKind)
      plan.oneSelection = false;
  }
  return plan;
}

// The reader's state as it goes through the file once.
class Reader {
 public:
  explicit Reader(const ReadOptions& options) : options_(options) {}

  void Line(std::string_view line, std::uint64_t number, bool cut) {
    if (line.size() > kMaxEveningLineBytes) {
      EveningFact fact = Skipped(EveningFactCode::kLineTooLong, number);
      fact.count = kMaxEveningLineBytes;
      return Fact(std::move(fact));
    }
    if (!IsUtf8(line)) return Fact(Skipped(EveningFactCode::kBrokenUtf8, number));
    const json object = json::parse(line, nullptr, false);
    if (object.is_discarded()) {
      return Fact(Skipped(cut ? EveningFactCode::kCutShort : EveningFactCode::kNotJson, number));
    }
    if (!object.is_object()) return Fact(Skipped(EveningFactCode::kNotAnObject, number));
    ++objectLines_;
    if (object.contains("notes")) {
      auto read = ReadNotes(object, number);
      if (auto* fact = std::get_if<EveningFact>(&read)) return Fact(std::move(*fact));
      return Notes(std::move(std::get<NotesRead>(read)));
    }
    if (!object.contains("lines") || !object.contains("setting") || !object.contains("street") ||
        !object.contains("light")) {
      return Fact(Skipped(EveningFactCode::kNeither, number));
    }
    auto read = ReadEncounter(object, number);
    if (auto* fact = std::get_if<EveningFact>(&read)) return Fact(std::move(*fact));
    EveningEntry& entry = std::get<EveningEntry>(read);
    entry.line = number;
    entry.text = std::string(line);
    Encounter(std::move(entry));
  }

  Evening Finish() {
    for (auto& [key, note] : pending_) {
      EveningFact fact = Skipped(EveningFactCode::kNotesNameNone, note.line);
      fact.name = note.of;
      facts_.push_back(std::move(fact));
    }
    std::stable_sort(facts_.begin(), facts_.end(),
                     [](const EveningFact& a, const EveningFact& b) { return a.line < b.line; });
    Evening evening;
    evening.entries.assign(std::make_move_iterator(kept_.begin()),
                           std::make_move_iterator(kept_.end()));
    evening.encounters = ordinal_;
    evening.facts = std::move(facts_);
    evening.refused = objectLines_ == 0 && contentLines_ > 0;
    if (evening.refused) {
      evening.facts.clear();
      evening.facts.push_back({EveningFactCode::kNoEveningLine});
    }
    evening.plan = PlanOf(seeded_, sessions_);
    evening.reshapings = std::move(reshapings_);
    return evening;
  }

  void Content() { ++contentLines_; }

  void TooLong(std::uint64_t number) {
    EveningFact fact = Skipped(EveningFactCode::kLineTooLong, number);
    fact.count = kMaxEveningLineBytes;
    Fact(std::move(fact));
  }

 private:
  void Fact(EveningFact fact) { facts_.push_back(std::move(fact)); }

  void Encounter(EveningEntry entry) {
    OwnedEncounter& e = entry.encounter;
    if (e.reshapes) entry.reshape = ++reshapings_[{e.seed, *e.reshapes}];
    // The place of an encounter without a seed in its session: its own "n", or counted
    // from the file's start or the last seeded encounter. A reshaped one takes none.
    std::optional<std::uint64_t> place;
    if (!entry.reshaped && e.seed) {
      seedlessPlace_ = 0;
    } else if (!entry.reshaped) {
      seedlessPlace_ = e.n.value_or(seedlessPlace_ + 1);
      place = seedlessPlace_;
    }
    if (e.reshapes) {
      const EncounterName source = e.seed ? EncounterName{e.seed, e.reshapes, std::nullopt}
                                          : EncounterName{std::nullopt, e.reshapes, std::nullopt};
      const auto at = lineOf_.find(KeyOf(source));
      if (at != lineOf_.end()) entry.from = at->second;
    }
    // Sessions: a seeded one begins where the seed differs from the last seeded
    // encounter's or a place 1 comes; a run of encounters without a seed is one session
    // of a dice script, which does not end a seeded one around it.
    if (!entry.reshaped) {
      if (e.seed) {
        if (e.seed != seedBefore_ || e.n == std::uint64_t{1}) ++sessions_;
        seedBefore_ = e.seed;
        seedlessBefore_ = false;
      } else {
        if (!seedlessBefore_) ++sessions_;
        seedlessBefore_ = true;
      }
    }
    if (!entry.reshaped && e.seed && e.n) {
      ResumeStep step;
      step.line = entry.line;
      step.selections = e.selections;
      step.asked = e.asked;
      step.unknownKind = e.kindRoll.has_value() && !e.asked.has_value();
      step.hasDraws = !e.draws.empty();
      step.digest = DigestOf(e.lines, e.draws, step.hasDraws);
      seeded_.push_back({*e.seed, *e.n, step});
    }

    const std::uint64_t ordinal = ordinal_++;
    std::vector<NameKey> keys{KeyOf({std::nullopt, std::nullopt, entry.line})};
    if (entry.reshaped) {
      if (e.reshapes) keys.push_back(KeyOf({e.seed, e.reshapes, std::nullopt, entry.reshape}));
    } else if (e.seed && e.n) {
      keys.push_back(KeyOf({e.seed, e.n, std::nullopt}));
    } else if (place) {
      keys.push_back(KeyOf({std::nullopt, place, std::nullopt}));
    }
    kept_.push_back(std::move(entry));
    if (kept_.size() > options_.keep) {
      kept_.pop_front();
      ++dropped_;
    }
    for (const NameKey& key : keys) {
      ordinalOf_[key] = ordinal;
      if (std::get<0>(key) != NameKind::kLine && std::get<0>(key) != NameKind::kReshape)
        lineOf_[key] = kept_.back().line;
      // A notes line before its encounter goes to the first that it names.
      const auto pending = pending_.find(key);
      if (pending != pending_.end()) {
        kept_.back().notes = std::move(pending->second.text);
        pending_.erase(pending);
      }
    }
  }

  void Notes(NotesRead note) {
    const NameKey key = KeyOf(note.of);
    const auto at = ordinalOf_.find(key);
    if (at == ordinalOf_.end()) {
      pending_[key] = std::move(note);  // a later one for the same encounter replaces it
      return;
    }
    if (at->second < dropped_) return;  // an encounter no longer kept
    kept_[at->second - dropped_].notes = std::move(note.text);
  }

  const ReadOptions& options_;
  std::deque<EveningEntry> kept_;
  std::uint64_t ordinal_ = 0;  // encounters read
  std::uint64_t dropped_ = 0;  // the oldest of them, no longer kept
  std::vector<EveningFact> facts_;
  std::map<NameKey, std::uint64_t> ordinalOf_;  // the newest encounter of each name
  std::map<NameKey, std::uint64_t> lineOf_;     // and its line, for what reshapes it
  std::map<NameKey, NotesRead> pending_;        // notes that name no encounter yet
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings_;
  std::uint64_t seedlessPlace_ = 0;
  std::vector<SeededLine> seeded_;
  std::size_t sessions_ = 0;
  std::optional<std::uint64_t> seedBefore_;
  bool seedlessBefore_ = false;
  std::uint64_t objectLines_ = 0;  // lines that are JSON objects, evening lines or not
  std::uint64_t contentLines_ = 0;
};

}  // namespace

EncounterName EveningEntry::Name() const {
  const OwnedEncounter& e = encounter;
  if (e.reshapes && reshape) return {e.seed, e.reshapes, std::nullopt, reshape};
  if (reshaped) return {std::nullopt, std::nullopt, line};  // says no place it reshapes
  if (e.seed && e.n) return {e.seed, e.n, std::nullopt};
  if (e.n) return {std::nullopt, e.n, std::nullopt};
  return {std::nullopt, std::nullopt, line};
}

struct EveningReader::State {
  explicit State(ReadOptions options_) : options(std::move(options_)), reader(options) {}

  // One line of the file, without its newline.
  void Take(std::string_view line, bool cut) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (overlong) {
      overlong = false;
      reader.Content();
      return reader.TooLong(number);
    }
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
    reader.Content();
    reader.Line(line, number, cut);
  }

  ReadOptions options;
  Reader reader;
  std::string partial;    // a line begun in an earlier piece
  bool overlong = false;  // the line begun is past the bound: the rest of it is dropped
  std::uint64_t number = 0;
  std::uint64_t fed = 0;
  std::uint64_t told = 0;
};

EveningReader::EveningReader(ReadOptions options)
    : state_(std::make_unique<State>(std::move(options))) {}
EveningReader::EveningReader(EveningReader&&) noexcept = default;
EveningReader& EveningReader::operator=(EveningReader&&) noexcept = default;
EveningReader::~EveningReader() = default;

void EveningReader::Feed(std::string_view bytes) {
  State& s = *state_;
  s.fed += bytes.size();
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (end != std::string_view::npos && s.partial.empty() && !s.overlong) {
      s.Take(piece, false);  // a whole line in this piece: read where it stands
    } else {
      if (!s.overlong && s.partial.size() + piece.size() > kMaxEveningLineBytes + 1) {
        s.overlong = true;
        s.partial.clear();
        s.partial.shrink_to_fit();
      }
      if (!s.overlong) s.partial.append(piece);
      if (end == std::string_view::npos) break;
      s.Take(s.partial, false);
      s.partial.clear();
    }
    bytes.remove_prefix(end + 1);
  }
  if (s.options.progress && s.options.size > 0 && s.fed - s.told >= (std::uint64_t{1} << 22)) {
    s.told = s.fed;
    s.options.progress(static_cast<double>(s.fed) / static_cast<double>(s.options.size));
  }
}

Evening EveningReader::Finish() {
  State& s = *state_;
  if (!s.partial.empty() || s.overlong) s.Take(s.partial, true);
  s.partial.clear();
  return s.reader.Finish();
}

Evening ReadEvening(std::string_view text, ReadOptions options) {
  options.size = text.size();
  EveningReader reader(std::move(options));
  // In pieces, so that progress is told as it goes.
  constexpr std::size_t kPiece = std::size_t{1} << 22;
  for (std::size_t at = 0; at < text.size(); at += kPiece) reader.Feed(text.substr(at, kPiece));
  return reader.Finish();
}

std::string_view FactCodeName(EveningFactCode code) {
  using Code = EveningFactCode;
  switch (code) {
    case Code::kNotJson: return "not-json";
    case Code::kCutShort: return "cut-short";
    case Code::kNotAnObject: return "not-an-object";
    case Code::kBrokenUtf8: return "broken-utf8";
    case Code::kLineTooLong: return "line-too-long";
    case Code::kTooManyDraws: return "too-many-draws";
    case Code::kNeither: return "neither";
    case Code::kBadLines: return "bad-lines";
    case Code::kBadItem: return "bad-item";
    case Code::kBadSeed: return "bad-seed";
    case Code::kBadN: return "bad-n";
    case Code::kBadNotes: return "bad-notes";
    case Code::kBadOf: return "bad-of";
    case Code::kNotesNameNone: return "notes-name-none";
    case Code::kNoEveningLine: return "no-evening-line";
    case Code::kNoEncounters: return "no-encounters";
    case Code::kNoSeed: return "no-seed";
    case Code::kGap: return "gap";
    case Code::kUnknownKind: return "unknown-kind";
    case Code::kOtherwise: return "otherwise";
    case Code::kSessions: return "sessions";
    case Code::kContinuing: return "continuing";
    case Code::kNewSession: return "new-session";
  }
  return "internal";
}

ResumeResult StartOver(const Evening& evening, std::uint64_t newSeed) {
  ResumeResult result;
  result.newSession = true;
  EveningFact fact{evening.encounters == 0 ? EveningFactCode::kNoEncounters
                                           : EveningFactCode::kNoSeed};
  fact.seed = newSeed;
  fact.count = evening.encounters;
  result.facts.push_back(std::move(fact));
  return result;
}

ResumeResult Replay(const ResumePlan& plan, Session& session, std::uint64_t newSeed,
                    const std::function<void(double)>& progress) {
  ResumeResult result;
  if (!plan.seed) return result;
  const std::uint64_t seed = *plan.seed;
  std::uint64_t otherwise = 0;
  std::uint64_t firstOtherwise = 0;
  std::optional<EveningFact> stop;
  if (plan.gap) {
    stop = EveningFact{EveningFactCode::kGap};
    stop->seed = seed;
    stop->n = *plan.gap;
  }
  for (const ResumeStep& step : plan.steps) {
    if (step.unknownKind) {
      stop = EveningFact{EveningFactCode::kUnknownKind};
      stop->seed = seed;
      stop->n = result.rolled + 1;
      break;
    }
    bool same = false;
    try {
      const Encounter& again = session.Roll(step.selections, step.asked);
      same = DigestOf(again.lines, again.draws, step.hasDraws) == step.digest;
    } catch (const std::exception&) {
      same = false;  // a roll that failed keeps its number: it came out otherwise
    }
    ++result.rolled;
    if (!same && otherwise++ == 0) firstOtherwise = step.line;
    if (progress && result.rolled % 4096 == 0)
      progress(static_cast<double>(result.rolled) / static_cast<double>(plan.steps.size()));
  }
  if (stop) result.facts.push_back(*stop);
  if (otherwise > 0) {
    EveningFact fact{EveningFactCode::kOtherwise};
    fact.count = otherwise;
    fact.line = firstOtherwise;
    result.facts.push_back(std::move(fact));
  }
  if (plan.sessions > 1) {
    EveningFact fact{EveningFactCode::kSessions};
    fact.count = plan.sessions;
    fact.seed = seed;
    result.facts.push_back(std::move(fact));
  }
  EveningFact where{EveningFactCode::kContinuing};
  where.seed = seed;
  where.count = result.rolled;
  if (result.rolled < plan.lastN) {
    // Going on from here would number the next roll as one the file already holds.
    result.newSession = true;
    where.code = EveningFactCode::kNewSession;
    where.n = plan.lastN;
    where.newSeed = newSeed;
  } else {
    where.n = result.rolled + 1;
    where.oneSelection = plan.oneSelection;
  }
  result.facts.push_back(std::move(where));
  return result;
}

}  // namespace quendrel
