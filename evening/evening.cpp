#include "evening/evening.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <variant>

#include "evening/json.h"
#include "evening/writers.h"
#include "record/names.h"

namespace quendrel {
namespace {

// A notes line as read, before it is given to its encounter.
struct NotesRead {
  std::uint64_t line = 0;
  std::string text;
  EncounterName of;
};

std::optional<int> IndexOf(std::span<const std::string_view> names, std::string_view name) {
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) return std::nullopt;
  return static_cast<int>(at - names.begin());
}

// A value of a line that the reader looks into, as a small tree of its own: the JSON
// reader (json.h) hands it over event by event, so that no document is built. The lines,
// the draws and their names, the bulk of a line, go straight into the fields the reader
// keeps (LineRead).
struct Value {
  enum class Type : std::uint8_t {
    kNull,
    kBool,
    kInteger,
    kUnsigned,
    kFloat,
    kString,
    kArray,
    kObject
  };
  Type type = Type::kNull;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t whole = 0;
  double real = 0;
  std::string text;
  std::vector<Value> items;
  // In the order of the line; a key given twice keeps its first place and its last value,
  // as the library's own documents do.
  std::vector<std::string> keys;  // an object's, with its values in `items`

  bool IsString() const { return type == Type::kString; }
  const Value* Find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
};

// A whole number that fits 64 bits unsigned, as seeds, places and line numbers are.
std::optional<std::uint64_t> Unsigned(const Value& value) {
  if (value.type == Value::Type::kUnsigned) return value.whole;
  if (value.type == Value::Type::kInteger && value.integer >= 0)
    return static_cast<std::uint64_t>(value.integer);
  return std::nullopt;
}

// A value as the JSON library's dump() writes it: what a fact quotes of a value.
void AppendDumped(std::string& out, const Value& value) {
  using Type = Value::Type;
  switch (value.type) {
    case Type::kNull: out += "null"; return;
    case Type::kBool: out += value.boolean ? "true" : "false"; return;
    case Type::kInteger: out += std::to_string(value.integer); return;
    case Type::kUnsigned: out += std::to_string(value.whole); return;
    case Type::kFloat: json::AppendFloat(out, value.real); return;
    case Type::kString: AppendJsonText(out, value.text); return;
    case Type::kArray:
      out += '[';
      for (const Value& item : value.items) {
        if (&item != &value.items.front()) out += ',';
        AppendDumped(out, item);
      }
      out += ']';
      return;
    case Type::kObject:
      out += '{';
      for (std::size_t i = 0; i < value.keys.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonText(out, value.keys[i]);
        out += ':';
        AppendDumped(out, value.items[i]);
      }
      out += '}';
      return;
  }
}

// A number as a draw holds it: only whole ones count.
struct Whole {
  bool whole = false;
  bool isUnsigned = false;
  std::int64_t integer = 0;
  std::uint64_t value = 0;
};

std::optional<int> SmallWhole(const Whole& number, std::int64_t low, std::int64_t high) {
  if (!number.whole) return std::nullopt;
  if (number.isUnsigned && number.value > static_cast<std::uint64_t>(high)) return std::nullopt;
  const std::int64_t whole =
      number.isUnsigned ? static_cast<std::int64_t>(number.value) : number.integer;
  if (whole < low || whole > high) return std::nullopt;
  return static_cast<int>(whole);
}

std::optional<int> SmallWhole(const Value& value, std::int64_t low, std::int64_t high) {
  Whole number;
  number.whole = value.type == Value::Type::kInteger || value.type == Value::Type::kUnsigned;
  number.isUnsigned = value.type == Value::Type::kUnsigned;
  number.integer = value.integer;
  number.value = value.whole;
  return SmallWhole(number, low, high);
}

// "lines" or "what": whether it is a list of texts, and the texts.
struct TextList {
  bool array = false;
  bool texts = true;
  std::vector<std::string> items;
  bool IsTextList() const { return array && texts; }
};

// "draws": each item, as far as [sides, face] goes.
struct DrawRead {
  bool array = false;
  std::size_t size = 0;
  std::array<Whole, 2> numbers{};
};
struct DrawList {
  bool array = false;
  std::size_t size = 0;
  std::vector<DrawRead> items;  // the first kMaxEncounterDraws + 1: past those it is refused
};

// The keys of an evening line that the reader reads; any other is passed over.
enum class Key : std::uint8_t {
  kOther,
  kLines,
  kWhat,
  kDraws,
  kSetting,
  kStreet,
  kLight,
  kSeed,
  kN,
  kReshapes,
  kKind,
  kTable,
  kRoll,
  kNotes,
  kOf,
  kTables,
  kHouse,
};
inline constexpr std::size_t kValueKeys = 14;  // kSetting to kHouse, in that order

Key KeyNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Key>, 16> kKeys{{
      {"lines", Key::kLines},
      {"what", Key::kWhat},
      {"draws", Key::kDraws},
      {"setting", Key::kSetting},
      {"street", Key::kStreet},
      {"light", Key::kLight},
      {"seed", Key::kSeed},
      {"n", Key::kN},
      {"reshapes", Key::kReshapes},
      {"kind", Key::kKind},
      {"table", Key::kTable},
      {"roll", Key::kRoll},
      {"notes", Key::kNotes},
      {"of", Key::kOf},
      {"tables", Key::kTables},
      {"house", Key::kHouse},
  }};
  for (const auto& [key, value] : kKeys)
    if (key == name) return value;
  return Key::kOther;
}

// One line of the file as the reader needs it, filled by the JSON reader's events.
class LineRead final : public json::Events {
 public:
  bool object = false;  // the line is a JSON object
  TextList lines, what;
  DrawList draws;

  bool Has(Key key) const {
    switch (key) {
      case Key::kLines: return hasLines_;
      case Key::kWhat: return hasWhat_;
      case Key::kDraws: return hasDraws_;
      default: return present_[Slot(key)];
    }
  }
  // The value of a key of Has(), else null.
  const Value& Get(Key key) const {
    static const Value kNone;
    return present_[Slot(key)] ? values_[Slot(key)] : kNone;
  }

  bool null() override {
    if (DrawNumber({})) return true;
    return Scalar([](Value&) {}, Value::Type::kNull);
  }
  bool boolean(bool value) override {
    if (DrawNumber({})) return true;
    return Scalar([value](Value& v) { v.boolean = value; }, Value::Type::kBool);
  }
  bool number_integer(std::int64_t value) override {
    if (DrawNumber({true, false, value, 0})) return true;
    return Scalar([value](Value& v) { v.integer = value; }, Value::Type::kInteger);
  }
  bool number_unsigned(std::uint64_t value) override {
    if (DrawNumber({true, true, 0, value})) return true;
    return Scalar([value](Value& v) { v.whole = value; }, Value::Type::kUnsigned);
  }
  bool number_float(double value) override {
    if (DrawNumber({})) return true;
    return Scalar([value](Value& v) { v.real = value; }, Value::Type::kFloat);
  }
  bool string(std::string& text) override {
    if (depth_ == 2 && (key_ == Key::kLines || key_ == Key::kWhat)) {
      (key_ == Key::kLines ? lines : what).items.push_back(std::move(text));
      return true;
    }
    if (DrawNumber({})) return true;
    return Scalar([&text](Value& v) { v.text = std::move(text); }, Value::Type::kString);
  }
  bool start_object() override { return Open(Value::Type::kObject); }
  bool start_array() override { return Open(Value::Type::kArray); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(std::string& name) override {
    if (depth_ == 1) {
      // A key given twice: its last value counts.
      key_ = KeyNamed(name);
      if (key_ == Key::kLines) {
        hasLines_ = true;
        lines = {};
      } else if (key_ == Key::kWhat) {
        hasWhat_ = true;
        what = {};
      } else if (key_ == Key::kDraws) {
        hasDraws_ = true;
        draws = {};
      } else if (Generic()) {
        present_[Slot(key_)] = true;
        values_[Slot(key_)] = {};
      }
      return true;
    }
    if (!open_.empty()) {
      Value& object = *open_.back();
      for (std::size_t i = 0; i < object.keys.size(); ++i) {
        if (object.keys[i] == name) {
          object.items[i] = {};
          member_ = i;
          return true;
        }
      }
      member_ = object.keys.size();
      object.keys.push_back(std::move(name));
      object.items.emplace_back();
    }
    return true;
  }

 private:
  static std::size_t Slot(Key key) { return static_cast<std::size_t>(key) - 4; }
  bool Generic() const { return key_ >= Key::kSetting && key_ <= Key::kHouse; }

  // Where a value now read goes in the tree of the key being read, if it has one.
  Value* Place() {
    if (depth_ == 1) return &values_[Slot(key_)];
    if (open_.empty() || open_.size() != static_cast<std::size_t>(depth_ - 1)) return nullptr;
    Value& parent = *open_.back();
    if (parent.type == Value::Type::kArray) return &parent.items.emplace_back();
    return &parent.items[member_];
  }

  template <typename Set>
  bool Scalar(Set set, Value::Type type) {
    if (depth_ == 0) return true;  // a line that is no object
    if (depth_ == 2 && (key_ == Key::kLines || key_ == Key::kWhat)) {
      (key_ == Key::kLines ? lines : what).texts = false;
      return true;
    }
    if (!Generic()) return true;
    Value* value = Place();
    if (value != nullptr) {
      value->type = type;
      set(*value);
    }
    return true;
  }

  // A number, or any other value, as an item of a draw; false where it is none.
  bool DrawNumber(Whole number) {
    if (key_ != Key::kDraws || depth_ < 2) return false;
    if (depth_ == 2) {
      ++draws.size;
      if (draws.items.size() <= kMaxEncounterDraws) draws.items.emplace_back();
    } else if (depth_ == 3 && !draws.items.empty() && draws.items.size() == Capped()) {
      DrawRead& draw = draws.items.back();
      if (draw.array && draw.size < 2) draw.numbers[draw.size] = number;
      ++draw.size;
    }
    return true;
  }
  // The draws held so far, where the last read is still held.
  std::size_t Capped() const { return std::min(draws.size, kMaxEncounterDraws + 1); }

  bool Open(Value::Type type) {
    if (depth_ == 0) {
      object = type == Value::Type::kObject;
      ++depth_;
      return true;
    }
    if (!object) {
      ++depth_;
      return true;
    }
    if (depth_ == 1 && key_ == Key::kLines) lines.array = type == Value::Type::kArray;
    if (depth_ == 1 && key_ == Key::kWhat) what.array = type == Value::Type::kArray;
    if (depth_ == 1 && key_ == Key::kDraws) draws.array = type == Value::Type::kArray;
    if (depth_ == 2 && (key_ == Key::kLines || key_ == Key::kWhat))
      (key_ == Key::kLines ? lines : what).texts = false;
    if (key_ == Key::kDraws && depth_ >= 2) {
      DrawNumber({});
      if (depth_ == 2 && draws.items.size() == Capped())
        draws.items.back().array = type == Value::Type::kArray;
    }
    if (Generic()) {
      Value* value = Place();
      if (value != nullptr) {
        value->type = type;
        open_.push_back(value);
      }
    }
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    if (object && Generic() && depth_ >= 1 && open_.size() == static_cast<std::size_t>(depth_))
      open_.pop_back();
    return true;
  }

  int depth_ = 0;  // 1 inside the line's object
  Key key_ = Key::kOther;
  bool hasLines_ = false, hasWhat_ = false, hasDraws_ = false;
  std::array<bool, kValueKeys> present_{};
  std::array<Value, kValueKeys> values_{};
  std::vector<Value*> open_;  // the arrays and objects of the tree being read, innermost last
  std::size_t member_ = 0;    // the member of the innermost object whose value comes next
};

// Reads one line; false where it is not JSON.
bool Parse(std::string_view line, LineRead& read) { return json::Parse(line, read); }

EveningFact Skipped(EveningFactCode code, std::uint64_t line) {
  EveningFact fact{code};
  fact.line = line;
  return fact;
}

// The encounter a line is, or the fact of why it is none that can be read.
std::variant<EveningEntry, EveningFact> ReadEncounter(LineRead& read, std::uint64_t number) {
  EveningEntry entry;
  OwnedEncounter& encounter = entry.encounter;
  if (!read.lines.IsTextList()) return Skipped(EveningFactCode::kBadLines, number);
  encounter.lines = std::move(read.lines.items);
  struct Item {
    Key key;
    const char* name;
    std::span<const std::string_view> names;
    int& index;
  };
  for (const Item& item :
       {Item{Key::kSetting, "setting", kSettingNames, encounter.selections.Setting},
        Item{Key::kStreet, "street", kStreetNames, encounter.selections.Street},
        Item{Key::kLight, "light", kLightNames, encounter.selections.Light}}) {
    const Value& value = read.Get(item.key);
    const std::optional<int> index =
        value.IsString() ? IndexOf(item.names, value.text) : std::nullopt;
    if (!index.has_value()) {
      EveningFact fact = Skipped(EveningFactCode::kBadItem, number);
      fact.key = item.name;
      AppendDumped(fact.value, value);
      return fact;
    }
    item.index = *index;
  }
  if (read.Has(Key::kSeed)) {
    encounter.seed = Unsigned(read.Get(Key::kSeed));
    if (!encounter.seed) return Skipped(EveningFactCode::kBadSeed, number);
  }
  if (read.Has(Key::kN)) {
    encounter.n = Unsigned(read.Get(Key::kN));
    if (!encounter.n || *encounter.n == 0) return Skipped(EveningFactCode::kBadN, number);
  }
  // Draws of another shape are left out: they only check a replay, which then goes by
  // the lines alone.
  const DrawList& draws = read.draws;
  if (draws.array) {
    if (draws.size > kMaxEncounterDraws) {
      EveningFact fact = Skipped(EveningFactCode::kTooManyDraws, number);
      fact.count = kMaxEncounterDraws;
      return fact;
    }
    encounter.draws.reserve(draws.size);
    for (const DrawRead& draw : draws.items) {
      const std::optional<int> sides =
          draw.array && draw.size == 2 ? SmallWhole(draw.numbers[0], 1, 1 << 30) : std::nullopt;
      const std::optional<int> face = sides ? SmallWhole(draw.numbers[1], 1, *sides) : std::nullopt;
      if (!face) {
        encounter.draws.clear();
        break;
      }
      encounter.draws.push_back({*sides, *face, {}});
    }
  }
  const TextList& what = read.what;
  // With --kind the click's d100 is drawn until it reaches the kind: more than one d100
  // before the kind's own dice, and "roll" the last of them.
  bool rolledForKind = false;
  if (what.IsTextList()) {
    std::size_t d100s = 0;
    while (d100s < what.items.size() && what.items[d100s] == "location table") ++d100s;
    rolledForKind = d100s > 1;
  }
  if (what.IsTextList() && what.items.size() == encounter.draws.size()) {
    for (std::size_t i = 0; i < what.items.size(); ++i)
      encounter.draws[i].what = std::move(read.what.items[i]);
  }
  entry.reshaped = read.Has(Key::kReshapes);
  if (entry.reshaped) encounter.reshapes = Unsigned(read.Get(Key::kReshapes));
  const Value& kind = read.Get(Key::kKind);
  if (kind.IsString()) {
    entry.kindName = kind.text;
    encounter.kind = KindByName(entry.kindName);
  }
  const Value& table = read.Get(Key::kTable);
  if (table.IsString()) entry.table = table.text;
  const Value& tables = read.Get(Key::kTables);
  if (tables.IsString()) entry.tables = tables.text;
  encounter.roll = SmallWhole(read.Get(Key::kRoll), 1, 100);
  if (!encounter.draws.empty() && encounter.roll && *encounter.roll != encounter.draws.front().face)
    rolledForKind = true;
  if (rolledForKind) {
    if (encounter.kind) encounter.asked = KindAsked(*encounter.kind);
    encounter.kindRoll = encounter.roll;
  }
  return entry;
}

// The house tables a house line carries, or the fact of why they cannot be rolled with.
std::variant<EveningHouse, EveningFact> ReadHouse(const LineRead& read, std::uint64_t number) {
  const Value& house = read.Get(Key::kHouse);
  // A null house: the tables were closed, and the encounters after it roll with none.
  if (house.type == Value::Type::kNull) return EveningHouse{number, {}, nullptr};
  const Value* digest = house.type == Value::Type::kObject ? house.Find("digest") : nullptr;
  const Value* text = house.type == Value::Type::kObject ? house.Find("text") : nullptr;
  if (digest == nullptr || text == nullptr || !digest->IsString() || !text->IsString())
    return Skipped(EveningFactCode::kBadHouse, number);
  house::Parsed parsed = house::Parse(text->text);
  if (!parsed.problems.empty() || parsed.tables == nullptr) {
    EveningFact fact = Skipped(EveningFactCode::kHouseProblems, number);
    fact.count = parsed.problems.size();
    if (!parsed.problems.empty()) {
      fact.n = static_cast<std::uint64_t>(parsed.problems.front().line);
      fact.value = parsed.problems.front().message;
    }
    return fact;
  }
  // The digest names the tables for the encounters that follow: one that is not of the
  // text would have them rolled with other tables than they name.
  if (parsed.tables->Digest() != digest->text)
    return Skipped(EveningFactCode::kHouseDigest, number);
  return EveningHouse{number, digest->text, std::move(parsed.tables)};
}

std::variant<NotesRead, EveningFact> ReadNotes(LineRead& read, std::uint64_t number) {
  NotesRead notes;
  notes.line = number;
  const Value& text = read.Get(Key::kNotes);
  if (!text.IsString()) return Skipped(EveningFactCode::kBadNotes, number);
  notes.text = text.text;
  const Value& of = read.Get(Key::kOf);
  const EveningFact unnamed = Skipped(EveningFactCode::kBadOf, number);
  if (of.type != Value::Type::kObject) return unnamed;
  if (const Value* line = of.Find("line")) {
    notes.of.line = Unsigned(*line);
    if (!notes.of.line || *notes.of.line == 0) return unnamed;
    return notes;
  }
  const Value* n = of.Find("n");
  if (n == nullptr) return unnamed;
  notes.of.n = Unsigned(*n);
  if (!notes.of.n) return unnamed;
  if (const Value* reshape = of.Find("reshape")) {
    notes.of.reshape = Unsigned(*reshape);
    if (!notes.of.reshape || *notes.of.reshape == 0) return unnamed;
  }
  if (const Value* seed = of.Find("seed")) {
    notes.of.seed = Unsigned(*seed);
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

// The seeded encounters of the file, as the plan of their session needs them: each one's
// seed and place, and its step, side by side, so that the steps of a session read in
// order become the plan's as they are, never copied (a million of them are some 64 MB).
struct SeededLines {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> places;  // seed, n
  std::vector<ResumeStep> steps;
};

ResumePlan PlanOf(SeededLines&& seeded, std::size_t sessions) {
  ResumePlan plan;
  plan.sessions = sessions;
  const auto& places = seeded.places;
  if (places.empty()) return plan;
  const std::uint64_t seed = places.back().first;
  plan.seed = seed;
  // Its encounters from its start, the last place 1 of its seed; where a place comes
  // twice (a gap rolled over again), the later line is the one the session went on from.
  std::size_t start = 0;
  for (std::size_t i = places.size(); i-- > 0;) {
    if (places[i].first == seed && places[i].second == 1) {
      start = i;
      break;
    }
  }
  bool inOrder = true;  // each line from there the next place of the seed
  for (std::size_t i = start; i < places.size(); ++i) {
    if (places[i].first == seed) plan.lastN = std::max(plan.lastN, places[i].second);
    inOrder = inOrder && places[i].first == seed && places[i].second == i - start + 1;
  }
  if (inOrder) {
    std::vector<ResumeStep>& steps = seeded.steps;
    steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
    plan.steps = std::move(steps);
  } else {
    // The first gap comes no later than one past the lines there are, whatever "n" a line
    // claims: room for those places alone.
    const std::uint64_t room = std::min<std::uint64_t>(plan.lastN, places.size() - start);
    std::vector<const ResumeStep*> byPlace(room, nullptr);
    for (std::size_t i = start; i < places.size(); ++i) {
      if (places[i].first == seed && places[i].second <= room)
        byPlace[places[i].second - 1] = &seeded.steps[i];
    }
    for (std::uint64_t n = 1; n <= plan.lastN; ++n) {
      if (n > room || byPlace[n - 1] == nullptr) {
        plan.gap = n;
        break;
      }
      plan.steps.push_back(*byPlace[n - 1]);
    }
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

// A set of whole numbers kept as runs of consecutive ones: the places of a seed's session
// read past are one run where the file holds them in order.
class Runs {
 public:
  bool Has(std::uint64_t value) const {
    auto at = runs_.upper_bound(value);
    if (at == runs_.begin()) return false;
    --at;
    return value <= at->second;
  }
  void Add(std::uint64_t value) {
    auto next = runs_.upper_bound(value);  // the first run that starts after it
    if (next != runs_.begin()) {
      const auto before = std::prev(next);
      if (value <= before->second) return;
      if (before->second + 1 == value) {
        before->second = value;
        if (next != runs_.end() && next->first == value + 1) {
          before->second = next->second;
          runs_.erase(next);
        }
        return;
      }
    }
    if (next != runs_.end() && next->first == value + 1) {
      const std::uint64_t last = next->second;
      runs_.erase(next);
      runs_.emplace(value, last);
      return;
    }
    runs_.emplace(value, value);
  }
  std::size_t Size() const { return runs_.size(); }

 private:
  std::map<std::uint64_t, std::uint64_t> runs_;  // first -> last
};

// The names of encounters handed over (EveningReader::Take), each to its place among the
// file's encounters, in little room: a session's places come in order, each the next
// encounter, so that a run of them is one item. A name given again names the newer one.
class TakenNames {
 public:
  void Add(const NameKey& key, std::uint64_t ordinal) {
    const auto& [kind, seeded, first, second, third] = key;
    if (kind == NameKind::kReshape) {
      reshapes_[key] = ordinal;
      return;
    }
    std::map<std::uint64_t, Run>& runs = runs_[{kind, seeded, first}];
    const std::uint64_t value = second;
    auto next = runs.upper_bound(value);
    if (next != runs.begin()) {
      const auto at = std::prev(next);
      if (value <= at->second.last) {
        // Named again: the newer one takes it out of its run.
        const std::uint64_t from = at->first;
        const Run whole = at->second;
        runs.erase(at);
        if (from < value) runs.emplace(from, Run{value - 1, whole.ordinal});
        if (value < whole.last)
          runs.emplace(value + 1, Run{whole.last, whole.ordinal + (value + 1 - from)});
        next = runs.upper_bound(value);
      }
    }
    if (next != runs.begin()) {
      Run& before = std::prev(next)->second;
      if (before.last + 1 == value &&
          before.ordinal + (value - std::prev(next)->first) == ordinal) {
        before.last = value;
        return;
      }
    }
    runs.emplace(value, Run{value, ordinal});
  }

  std::optional<std::uint64_t> Find(const NameKey& key) const {
    const auto& [kind, seeded, first, second, third] = key;
    if (kind == NameKind::kReshape) {
      const auto at = reshapes_.find(key);
      if (at == reshapes_.end()) return std::nullopt;
      return at->second;
    }
    const auto runs = runs_.find({kind, seeded, first});
    if (runs == runs_.end()) return std::nullopt;
    auto at = runs->second.upper_bound(second);
    if (at == runs->second.begin()) return std::nullopt;
    --at;
    if (second > at->second.last) return std::nullopt;
    return at->second.ordinal + (second - at->first);
  }

  std::size_t Size() const {
    std::size_t size = reshapes_.size();
    for (const auto& [prefix, runs] : runs_) size += runs.size();
    return size;
  }

 private:
  struct Run {
    std::uint64_t last;     // the run's places go from its key to `last`
    std::uint64_t ordinal;  // the place among the file's encounters of its first
  };
  std::map<std::tuple<NameKind, bool, std::uint64_t>, std::map<std::uint64_t, Run>> runs_;
  std::map<NameKey, std::uint64_t> reshapes_;
};

// One seed's session rolled again as its lines come (ReadOptions::replay). Its places come
// in order in any file a writer of the evening wrote; one that comes early waits in
// `ahead` for its turn, and one that comes again after it was rolled, or a house line
// after the encounters it placed, leaves it to a second reading (Reader::Lose).
struct Track {
  std::optional<Session> session;
  std::uint64_t rolled = 0;
  std::uint64_t lastN = 0;
  std::uint64_t otherwise = 0;
  std::uint64_t firstOtherwise = 0;
  std::optional<std::uint64_t> stoppedAt;  // a kind this program lacks, at that place
  bool oneSelection = true;
  Selections first{};
  std::map<std::uint64_t, ResumeStep> ahead;
  std::vector<std::string> missingTables;  // digests named before a house line had them
  std::uint64_t used = 0;                  // when last stepped
};

// Sessions rolled again at once: a file that goes back to a session after more others
// than this is read a second time for it.
inline constexpr std::size_t kLiveTracks = 4;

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
    LineRead object;
    if (!Parse(line, object)) {
      return Fact(Skipped(cut ? EveningFactCode::kCutShort : EveningFactCode::kNotJson, number));
    }
    if (!object.object) return Fact(Skipped(EveningFactCode::kNotAnObject, number));
    ++objectLines_;
    if (object.Has(Key::kNotes)) {
      auto read = ReadNotes(object, number);
      if (auto* fact = std::get_if<EveningFact>(&read)) return Fact(std::move(*fact));
      return Notes(std::move(std::get<NotesRead>(read)));
    }
    if (object.Has(Key::kHouse) && !object.Has(Key::kLines)) {
      auto read = ReadHouse(object, number);
      if (auto* fact = std::get_if<EveningFact>(&read)) return Fact(std::move(*fact));
      House(std::move(std::get<EveningHouse>(read)));
      return;
    }
    if (!object.Has(Key::kLines) || !object.Has(Key::kSetting) || !object.Has(Key::kStreet) ||
        !object.Has(Key::kLight)) {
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
      Fact(std::move(fact));
    }
    std::stable_sort(facts_.begin(), facts_.end(),
                     [](const EveningFact& a, const EveningFact& b) { return a.line < b.line; });
    if (moreSkipped_ > 0) {
      EveningFact more{EveningFactCode::kMoreSkipped};
      more.count = moreSkipped_;
      more.line = lastSkipped_;
      facts_.push_back(std::move(more));
    }
    Evening evening;
    evening.entries.assign(std::make_move_iterator(kept_.begin()),
                           std::make_move_iterator(kept_.end()));
    kept_.clear();
    keptKeys_.clear();
    evening.encounters = ordinal_;
    evening.facts = std::move(facts_);
    evening.refused = objectLines_ == 0 && contentLines_ > 0;
    if (evening.refused) {
      evening.facts.clear();
      evening.facts.push_back({EveningFactCode::kNoEveningLine});
    }
    evening.plan = options_.replay ? PlanReplayed() : PlanOf(std::move(seeded_), sessions_);
    seeded_ = {};
    for (const EveningHouse& house : houses_)
      if (house.tables != nullptr) evening.plan.tables[house.digest] = house.tables;
    if (!houses_.empty()) evening.plan.lastTables = houses_.back().tables;
    evening.houses = std::move(houses_);
    evening.reshapings = std::move(reshapings_);
    return evening;
  }

  TakenEntries Take() {
    if (options_.keep != static_cast<std::size_t>(-1))
      throw std::logic_error("an evening reader that keeps a bound hands nothing over");
    TakenEntries taken;
    taken.first = dropped_;
    taken.entries.reserve(kept_.size());
    while (!kept_.empty()) {
      const std::uint64_t ordinal = dropped_++;
      const Names& names = keptKeys_.front();
      for (const std::optional<NameKey>& key :
           {std::optional<NameKey>(names.first), names.second}) {
        if (!key) continue;
        const auto at = keptNames_.find(*key);
        if (at == keptNames_.end() || at->second != ordinal) continue;  // a newer one has it
        keptNames_.erase(at);
        // A line is a name of its own, found among the lines handed over.
        if (std::get<0>(*key) != NameKind::kLine) takenNames_.Add(*key, ordinal);
      }
      takenLines_.push_back(kept_.front().line);
      taken.entries.push_back(std::move(kept_.front()));
      kept_.pop_front();
      keptKeys_.pop_front();
    }
    taken.notes = std::move(lateNotes_);
    lateNotes_.clear();
    return taken;
  }

  void Content() { ++contentLines_; }

  void TooLong(std::uint64_t number) {
    EveningFact fact = Skipped(EveningFactCode::kLineTooLong, number);
    fact.count = kMaxEveningLineBytes;
    Fact(std::move(fact));
  }

  std::uint64_t Encounters() const { return ordinal_; }

  ReaderHolding Holding() const {
    ReaderHolding held;
    held.kept = kept_.size();
    held.names = keptNames_.size() + takenNames_.Size();
    held.pending = pending_.size();
    held.steps = seeded_.places.size();
    for (const auto& [seed, track] : tracks_) {
      if (track.session) ++held.sessions;
      held.steps += track.ahead.size();
    }
    held.seeds = lost_.size() + droppedSeeded_.size();
    held.runs = droppedPlaces_.Size();
    for (const auto& [seed, runs] : droppedSeeded_) held.runs += runs.Size();
    held.lineBits = droppedLines_.size() * 64;
    held.takenLines = takenLines_.size();
    return held;
  }

 private:
  // The lines skipped are told one by one up to a bound, then counted: a file of a
  // million bad lines is said in a thousand and one, and held in as little.
  void Fact(EveningFact fact) {
    if (facts_.size() < kFactsTold) {
      facts_.push_back(std::move(fact));
      return;
    }
    ++moreSkipped_;
    lastSkipped_ = std::max(lastSkipped_, fact.line);
  }

  void House(EveningHouse house) {
    // A house line after encounters that named its tables before any line had them:
    // those were rolled again without them, as the steps of a second reading are not.
    std::vector<std::uint64_t> rolledWithout;
    for (const auto& [seed, track] : tracks_) {
      const auto& missing = track.missingTables;
      if (std::find(missing.begin(), missing.end(), house.digest) != missing.end())
        rolledWithout.push_back(seed);
    }
    for (const std::uint64_t seed : rolledWithout) Lose(seed);
    houses_.push_back(std::move(house));
  }

  void Encounter(EveningEntry entry) {
    OwnedEncounter& e = entry.encounter;
    if (!houses_.empty()) entry.house = houses_.size() - 1;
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
      // The newest kept encounter of the place it reshapes; one read past is no longer
      // there to be marked.
      const EncounterName source = e.seed ? EncounterName{e.seed, e.reshapes, std::nullopt}
                                          : EncounterName{std::nullopt, e.reshapes, std::nullopt};
      const auto at = keptNames_.find(KeyOf(source));
      if (at != keptNames_.end()) {
        entry.from = kept_[at->second - dropped_].line;
      } else if (const auto taken = Taken(KeyOf(source))) {
        entry.from = takenLines_[*taken];
      }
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
      step.tables = entry.tables.value_or(std::string());
      lastSeed_ = e.seed;
      if (options_.replay) {
        Step(*e.seed, *e.n, std::move(step));
      } else {
        seeded_.places.emplace_back(*e.seed, *e.n);
        seeded_.steps.push_back(std::move(step));
      }
    }

    const std::uint64_t ordinal = ordinal_++;
    Names names{KeyOf({std::nullopt, std::nullopt, entry.line}), std::nullopt};
    if (entry.reshaped) {
      if (e.reshapes) names.second = KeyOf({e.seed, e.reshapes, std::nullopt, entry.reshape});
    } else if (e.seed && e.n) {
      names.second = KeyOf({e.seed, e.n, std::nullopt});
    } else if (place) {
      names.second = KeyOf({std::nullopt, place, std::nullopt});
    }
    kept_.push_back(std::move(entry));
    keptKeys_.push_back(names);
    for (const std::optional<NameKey>& key : {std::optional<NameKey>(names.first), names.second}) {
      if (!key) continue;
      keptNames_[*key] = ordinal;
      // A notes line before its encounter goes to the first that it names.
      const auto pending = pending_.find(*key);
      if (pending != pending_.end()) {
        kept_.back().notes = std::move(pending->second.text);
        pending_.erase(pending);
      }
    }
    if (kept_.size() > options_.keep) Drop();
  }

  // The oldest kept encounter goes; its names are remembered as read past, so that a
  // notes line naming it later is read past too, not taken for one naming none.
  void Drop() {
    const std::uint64_t ordinal = dropped_++;
    const Names names = keptKeys_.front();
    for (const std::optional<NameKey>& key : {std::optional<NameKey>(names.first), names.second}) {
      if (!key) continue;
      const auto at = keptNames_.find(*key);
      if (at != keptNames_.end() && at->second == ordinal) keptNames_.erase(at);
      // As KeyOf makes them: a line is its first number, a seed and place its first two,
      // a place without a seed its second.
      const auto& [kind, seeded, first, second, third] = *key;
      if (kind == NameKind::kLine) {
        const std::size_t word = static_cast<std::size_t>(first >> 6);
        if (droppedLines_.size() <= word) droppedLines_.resize(word + 1);
        droppedLines_[word] |= std::uint64_t{1} << (first & 63);
      } else if (kind == NameKind::kSeeded) {
        droppedSeeded_[first].Add(second);
      } else if (kind == NameKind::kPlace) {
        droppedPlaces_.Add(second);
      }
    }
    kept_.pop_front();
    keptKeys_.pop_front();
  }

  // Whether an encounter of this name was read and is no longer kept.
  bool ReadPast(const NameKey& key) const {
    const auto& [kind, seeded, first, second, third] = key;
    switch (kind) {
      case NameKind::kLine: {
        const std::size_t word = static_cast<std::size_t>(first >> 6);
        return word < droppedLines_.size() && ((droppedLines_[word] >> (first & 63)) & 1) != 0;
      }
      case NameKind::kSeeded: {
        const auto runs = droppedSeeded_.find(first);
        return runs != droppedSeeded_.end() && runs->second.Has(second);
      }
      case NameKind::kPlace: return droppedPlaces_.Has(second);
      case NameKind::kReshape: {
        // Each reshaping has a count of its own: one up to those read was read.
        const auto made =
            reshapings_.find({seeded ? std::optional<std::uint64_t>(first) : std::nullopt, second});
        return made != reshapings_.end() && third <= made->second;
      }
    }
    return false;
  }

  // The place of the encounter handed over that a name names, if one does.
  std::optional<std::uint64_t> Taken(const NameKey& key) const {
    if (std::get<0>(key) == NameKind::kLine) {
      // The lines handed over, in the order of the file, are each a place.
      const std::uint64_t line = std::get<2>(key);
      const auto at = std::lower_bound(takenLines_.begin(), takenLines_.end(), line);
      if (at == takenLines_.end() || *at != line) return std::nullopt;
      return static_cast<std::uint64_t>(at - takenLines_.begin());
    }
    return takenNames_.Find(key);
  }

  void Notes(NotesRead note) {
    const NameKey key = KeyOf(note.of);
    const auto at = keptNames_.find(key);
    if (at != keptNames_.end()) {
      kept_[at->second - dropped_].notes = std::move(note.text);
      return;
    }
    if (const auto taken = Taken(key)) {
      lateNotes_.emplace_back(*taken, std::move(note.text));
      return;
    }
    if (ReadPast(key)) return;        // an encounter no longer kept
    pending_[key] = std::move(note);  // a later one for the same encounter replaces it
  }

  // A seeded encounter, rolled again in its turn (ReadOptions::replay).
  void Step(std::uint64_t seed, std::uint64_t n, ResumeStep step) {
    // Its session starts again at each place 1: the last is the one that goes on.
    if (n == 1) {
      lost_.erase(seed);
      tracks_[seed] = Track{};
    } else if (lost_.count(seed) != 0) {
      return;
    }
    Track& track = tracks_[seed];
    track.used = ++clock_;
    track.lastN = std::max(track.lastN, n);
    if (track.stoppedAt) {
      // Past a kind this program lacks nothing more is rolled; but a later line for a
      // place up to there is one the steps would roll otherwise.
      if (n < *track.stoppedAt || (n == *track.stoppedAt && !step.unknownKind)) Lose(seed);
      return;
    }
    if (n <= track.rolled) return Lose(seed);  // the later line counts, and it is rolled
    if (n > track.rolled + 1) {
      track.ahead[n] = std::move(step);  // a later one for the same place replaces it
      return;
    }
    Roll(seed, track, step);
    while (!track.stoppedAt && !track.ahead.empty() &&
           track.ahead.begin()->first == track.rolled + 1) {
      const ResumeStep next = std::move(track.ahead.begin()->second);
      track.ahead.erase(track.ahead.begin());
      Roll(seed, track, next);
    }
    if (track.stoppedAt) track.ahead.clear();
    KeepTracksFew(seed);
  }

  void Roll(std::uint64_t seed, Track& track, const ResumeStep& step) {
    if (track.rolled == 0) track.first = step.selections;
    const Selections& first = track.first;
    if (step.selections.Setting != first.Setting || step.selections.Street != first.Street ||
        step.selections.Light != first.Light || step.asked || step.unknownKind)
      track.oneSelection = false;
    if (step.unknownKind) {
      track.stoppedAt = track.rolled + 1;
      return;
    }
    if (!track.session) track.session.emplace(Session::Seeded(seed));
    Session& session = *track.session;
    // A step a house file placed rolls with those tables; one without rolls with none,
    // which gives it as it was whether tables were in use and placed nothing or closed.
    if (step.tables.empty()) {
      if (session.Tables() != nullptr) session.UseTables(nullptr);
    } else if (session.Tables() == nullptr || session.Tables()->Digest() != step.tables) {
      const auto set = std::find_if(houses_.rbegin(), houses_.rend(), [&step](const auto& house) {
        return house.digest == step.tables;
      });
      if (set != houses_.rend()) {
        session.UseTables(set->tables);
      } else if (std::find(track.missingTables.begin(), track.missingTables.end(), step.tables) ==
                 track.missingTables.end()) {
        track.missingTables.push_back(step.tables);
      }
    }
    bool same = false;
    try {
      const quendrel::Encounter& again = session.Roll(step.selections, step.asked);
      same = DigestOf(again.lines, again.draws, step.hasDraws) == step.digest;
    } catch (const std::exception&) {
      same = false;  // a roll that failed keeps its number: it came out otherwise
    }
    ++track.rolled;
    if (!same && track.otherwise++ == 0) track.firstOtherwise = step.line;
  }

  // The seed's session is no longer followed: where it is the one that goes on, its
  // steps come from a second reading.
  void Lose(std::uint64_t seed) {
    tracks_.erase(seed);
    lost_.insert(seed);
  }

  // Sessions not stepped for longest are let go past a few.
  void KeepTracksFew(std::uint64_t current) {
    while (tracks_.size() > kLiveTracks) {
      auto oldest = tracks_.end();
      for (auto at = tracks_.begin(); at != tracks_.end(); ++at) {
        if (at->first != current &&
            (oldest == tracks_.end() || at->second.used < oldest->second.used))
          oldest = at;
      }
      if (oldest == tracks_.end()) return;
      Lose(oldest->first);
    }
  }

  // The plan of the last seeded session as the read left it rolled again.
  ResumePlan PlanReplayed() {
    ResumePlan plan;
    plan.sessions = sessions_;
    if (!lastSeed_) return plan;
    plan.seed = lastSeed_;
    if (lost_.count(*lastSeed_) != 0) {
      plan.stepsNeeded = true;
      return plan;
    }
    Track& track = tracks_[*lastSeed_];
    plan.lastN = track.lastN;
    plan.oneSelection = track.oneSelection;
    auto done = std::make_shared<ReplayedSession>();
    done->rolled = track.rolled;
    done->otherwise = track.otherwise;
    done->firstOtherwise = track.firstOtherwise;
    if (track.stoppedAt) {
      done->stop = EveningFact{EveningFactCode::kUnknownKind};
      done->stop->seed = *lastSeed_;
      done->stop->n = *track.stoppedAt;
    } else if (track.rolled < track.lastN) {
      plan.gap = track.rolled + 1;
      done->stop = EveningFact{EveningFactCode::kGap};
      done->stop->seed = *lastSeed_;
      done->stop->n = *plan.gap;
    }
    if (!track.session) track.session.emplace(Session::Seeded(*lastSeed_));
    done->session = std::move(track.session);
    plan.replayed = std::move(done);
    return plan;
  }

  // The names an encounter goes by: its line, and its seed and place, its place, or what
  // it reshapes.
  using Names = std::pair<NameKey, std::optional<NameKey>>;

  const ReadOptions& options_;
  std::deque<EveningEntry> kept_;
  std::deque<Names> keptKeys_;  // each kept encounter's names, in the same order
  std::uint64_t ordinal_ = 0;   // encounters read
  std::uint64_t dropped_ = 0;   // the oldest of them, no longer kept
  std::vector<EveningFact> facts_;
  static constexpr std::size_t kFactsTold = 1000;
  std::uint64_t moreSkipped_ = 0;  // lines skipped past the bound of those told
  std::uint64_t lastSkipped_ = 0;
  std::map<NameKey, std::uint64_t> keptNames_;  // the newest kept encounter of each name
  std::map<NameKey, NotesRead> pending_;        // notes that name no encounter yet
  // The encounters handed over (Take): the line of each, by place, and their other names;
  // and the notes that came for them after, not yet handed over.
  std::vector<std::uint64_t> takenLines_;
  TakenNames takenNames_;
  std::vector<std::pair<std::uint64_t, std::string>> lateNotes_;
  // The names of encounters no longer kept: their lines, one bit each, and their places.
  std::vector<std::uint64_t> droppedLines_;
  std::map<std::uint64_t, Runs> droppedSeeded_;  // by seed
  Runs droppedPlaces_;                           // without a seed
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings_;
  std::uint64_t seedlessPlace_ = 0;
  SeededLines seeded_;                     // without ReadOptions::replay
  std::map<std::uint64_t, Track> tracks_;  // with it, by seed: a few at most
  std::set<std::uint64_t> lost_;           // seeds of sessions one pass does not follow
  std::uint64_t clock_ = 0;
  std::optional<std::uint64_t> lastSeed_;  // of the last seeded encounter
  std::vector<EveningHouse> houses_;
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

TakenEntries EveningReader::Take() { return state_->reader.Take(); }
std::uint64_t EveningReader::Lines() const { return state_->number; }
std::uint64_t EveningReader::Encounters() const { return state_->reader.Encounters(); }
ReaderHolding EveningReader::Holding() const { return state_->reader.Holding(); }

Evening ReadEvening(std::string_view text, ReadOptions options) {
  options.size = text.size();
  const bool replay = options.replay;
  EveningReader reader(std::move(options));
  // In pieces, so that progress is told as it goes.
  constexpr std::size_t kPiece = std::size_t{1} << 22;
  for (std::size_t at = 0; at < text.size(); at += kPiece) reader.Feed(text.substr(at, kPiece));
  Evening evening = reader.Finish();
  if (replay && evening.plan.stepsNeeded) {
    // One pass could not follow the session: its steps, from a second.
    evening.plan = ReadEvening(text, {.keep = 0, .progress = {}}).plan;
  }
  return evening;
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
    case Code::kBadHouse: return "bad-house";
    case Code::kHouseDigest: return "house-digest";
    case Code::kHouseProblems: return "house-problems";
    case Code::kBadLines: return "bad-lines";
    case Code::kBadItem: return "bad-item";
    case Code::kBadSeed: return "bad-seed";
    case Code::kBadN: return "bad-n";
    case Code::kBadNotes: return "bad-notes";
    case Code::kBadOf: return "bad-of";
    case Code::kNotesNameNone: return "notes-name-none";
    case Code::kNoEveningLine: return "no-evening-line";
    case Code::kMoreSkipped: return "more-skipped";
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
  result.tables = evening.plan.lastTables;
  return result;
}

ResumeResult Replay(const ResumePlan& plan, Session& session, std::uint64_t newSeed,
                    const std::function<void(double)>& progress) {
  ResumeResult result;
  if (!plan.seed) return result;
  if (plan.stepsNeeded)
    throw std::logic_error("the plan of this evening needs its steps: read the file again");
  const std::uint64_t seed = *plan.seed;
  std::uint64_t otherwise = 0;
  std::uint64_t firstOtherwise = 0;
  std::optional<EveningFact> stop;
  if (plan.gap) {
    stop = EveningFact{EveningFactCode::kGap};
    stop->seed = seed;
    stop->n = *plan.gap;
  }
  if (plan.replayed != nullptr) {
    // Rolled again as the file was read: that session is the one that goes on.
    ReplayedSession& done = *plan.replayed;
    if (!done.session) throw std::logic_error("a session rolled again goes on once");
    session = std::move(*done.session);
    done.session.reset();
    result.rolled = done.rolled;
    otherwise = done.otherwise;
    firstOtherwise = done.firstOtherwise;
    stop = done.stop;
  }
  for (const ResumeStep& step : plan.steps) {
    if (step.unknownKind) {
      stop = EveningFact{EveningFactCode::kUnknownKind};
      stop->seed = seed;
      stop->n = result.rolled + 1;
      break;
    }
    // A step a house file placed rolls with those tables; one without rolls with none.
    if (step.tables.empty()) {
      if (session.Tables() != nullptr) session.UseTables(nullptr);
    } else if (session.Tables() == nullptr || session.Tables()->Digest() != step.tables) {
      const auto set = plan.tables.find(step.tables);
      if (set != plan.tables.end()) session.UseTables(set->second);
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
  // The session goes on with the tables the file ends with: none where its last house line
  // closed them or it has none (a caller with tables of its own puts them back).
  session.UseTables(plan.lastTables);
  result.tables = plan.lastTables;
  return result;
}

}  // namespace quendrel
