// The engine as the web module sees it. A session is one run of the roller, held in
// wasm memory: its dice, its desk (the roll state carries over from one roll to the
// next, as in the roller), the buffer of its last JSON line and its last message. Each
// roll writes one of the two, so JavaScript crosses into wasm a few times per roll and
// decodes one string.
//
// The JSON written here only has to be valid: the module parses it and JSON.stringify
// writes it again, and it is that form which matches the roller byte for byte. The
// messages are the roller's; the Node tests hold them against the real binary.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encounters/registry.h"
#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"

namespace quendrel {
namespace {

constexpr std::array<std::string_view, 4> kSettingNames{"town", "poor", "merchant", "wealthy"};
constexpr std::array<std::string_view, 2> kStreetNames{"main", "lesser"};
constexpr std::array<std::string_view, 3> kLightNames{"day", "evening", "night"};

// A roll's result: the JSON line is written, or the message of the error.
enum Status { kOk = 0, kError = 1 };

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool Holds(const LocationTable& table, Kind kind) {
  return std::any_of(table.ranges.begin(), table.ranges.end(),
                     [kind](const KindRange& range) { return range.kind == kind; });
}

// The kind by its operation name, in any case, or the roller's message.
std::optional<Kind> FindKind(std::string_view text, std::string& message) {
  std::string names;
  for (const KindEntry& entry : Kinds()) {
    if (Lower(entry.name) == Lower(text)) return entry.kind;
    names.append(names.empty() ? "" : ", ").append(entry.name);
  }
  message = "--kind takes the name of a kind as --odds prints it (" + names + "), not '" +
            std::string(text) + "'";
  return std::nullopt;
}

// A kind the chosen table never reaches: where it can be met, as the roller says it.
std::string KindNotOnTable(Kind kind, const LocationTable& chosen) {
  std::string where;
  std::vector<const LocationTable*> named;
  for (int setting = 0; setting < 4; ++setting) {
    for (int street = 0; street < 2; ++street) {
      for (int light = 0; light < 3; ++light) {
        const LocationTable* table = ChooseTable({setting, street, light});
        if (!Holds(*table, kind) || std::find(named.begin(), named.end(), table) != named.end()) {
          continue;
        }
        named.push_back(table);
        where.append(where.empty() ? "" : ", ")
            .append(table->name)
            .append(" (--setting ")
            .append(kSettingNames[static_cast<std::size_t>(setting)]);
        if (setting != 0) {  // the town has one street
          where.append(" --street ").append(kStreetNames[static_cast<std::size_t>(street)]);
        }
        where.append(" --light ").append(kLightNames[static_cast<std::size_t>(light)]).append(")");
      }
    }
  }
  return "the table " + std::string(chosen.name) + " has no " + std::string(EntryOf(kind).name) +
         (where.empty() ? "; no table has one" : "; the tables that have: " + where);
}

// Rolls the click's d100 again until it reaches the kind asked for, each roll a draw of
// its own below the recorder, as the roller's --kind does. The roll cycle draws the
// d100 first.
class KindDice final : public DiceSource {
 public:
  KindDice(DiceSource& inner, const LocationTable& table, Kind kind)
      : inner_(inner), table_(table), kind_(kind) {}

  int Roll() const { return roll_; }

  int Draw(int n, std::string_view what) override {
    if (!clickStarts_) return inner_.Draw(n, what);
    clickStarts_ = false;
    while (true) {
      const int drawn = inner_.Draw(n, what);
      const KindRange* range = table_.Find(drawn + 1);
      if (range != nullptr && range->kind == kind_) {
        roll_ = drawn + 1;
        return drawn;
      }
    }
  }

 private:
  DiceSource& inner_;
  const LocationTable& table_;
  Kind kind_;
  bool clickStarts_ = true;
  int roll_ = 0;
};

// The line is written through a pointer into room sized for the worst case: appending
// to a std::string a character at a time is a call into the library per character in
// wasm, which took most of a roll's time.
class LineWriter {
 public:
  explicit LineWriter(char* at) : at_(at) {}
  char* End() const { return at_; }

  void Raw(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Raw(char c) { *at_++ = c; }
  // A JSON string: the quote, the backslash and control characters escaped. Plain runs,
  // which are nearly all of an encounter's text, are copied whole.
  void Text(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto plain = [](char c) {
      return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
    };
    *at_++ = '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
      const char* run = p;
      while (p != end && plain(*p)) ++p;
      Raw({run, static_cast<std::size_t>(p - run)});
      if (p == end) break;
      const auto byte = static_cast<unsigned char>(*p++);
      if (byte == '"' || byte == '\\') {
        *at_++ = '\\';
        *at_++ = static_cast<char>(byte);
      } else {
        Raw("\\u00");
        *at_++ = kHex[byte >> 4];
        *at_++ = kHex[byte & 0xF];
      }
    }
    *at_++ = '"';
  }
  template <typename Integer>
  void Number(Integer value) {
    at_ = std::to_chars(at_, at_ + kNumberRoom, value).ptr;
  }

  static constexpr std::size_t RoomFor(std::string_view text) { return 2 + 6 * text.size(); }
  static constexpr std::size_t kNumberRoom = 20;

 private:
  char* at_;
};

// The roll state a failed roll may have changed part way: restored, so that a roll
// that throws leaves the session as it was.
struct RollState {
  std::int32_t EncounterRoll, Roll1, Roll2, Roll3, Roll4, Roll5, Roll6;
  std::string EncounterText;
  bool PluralFlag;

  explicit RollState(const Desk& d)
      : EncounterRoll(d.EncounterRoll),
        Roll1(d.Roll1),
        Roll2(d.Roll2),
        Roll3(d.Roll3),
        Roll4(d.Roll4),
        Roll5(d.Roll5),
        Roll6(d.Roll6),
        EncounterText(d.EncounterText),
        PluralFlag(d.PluralFlag) {}
  void RestoreTo(Desk& d) const {
    d.EncounterRoll = EncounterRoll;
    d.Roll1 = Roll1, d.Roll2 = Roll2, d.Roll3 = Roll3;
    d.Roll4 = Roll4, d.Roll5 = Roll5, d.Roll6 = Roll6;
    d.EncounterText = EncounterText;
    d.PluralFlag = PluralFlag;
  }
};

}  // namespace

struct Session {
  explicit Session(std::uint64_t seed_) : seeded(seed_), seed(seed_) {}
  explicit Session(std::vector<int> faces) : scripted(std::move(faces)) {}

  DiceSource& Source() {
    return seed ? static_cast<DiceSource&>(seeded) : static_cast<DiceSource&>(scripted);
  }

  SeededDice seeded{0};
  ScriptedDice scripted{{}};
  std::optional<std::uint64_t> seed;
  RecordingDice recorder{Source()};
  Desk desk{recorder};
  std::uint64_t n = 0;     // encounters rolled so far
  std::vector<char> line;  // the last roll's JSON line, in room that grows and stays
  std::size_t length = 0;  // its length
  std::string message;     // or the last roll's error
};

namespace {

Status Roll(Session& s, const Selections& selections, std::optional<Kind> kind) {
  const LocationTable* table = ChooseTable(selections);
  if (kind && !Holds(*table, *kind)) {
    s.message = KindNotOnTable(*kind, *table);
    return kError;
  }
  KindDice kindDice(s.recorder, *table, kind.value_or(Kind{}));
  s.desk.set_dice(kind ? static_cast<DiceSource&>(kindDice) : s.recorder);
  s.recorder.Clear();

  RollOutcome outcome;
  if (s.seed) {
    outcome = RollCycle(s.desk, selections, Kinds());  // a seeded source never fails
  } else {
    // Only a script can fail part way; it and the roll state are put back if it does.
    const ScriptedDice script = s.scripted;
    const RollState state(s.desk);
    try {
      outcome = RollCycle(s.desk, selections, Kinds());
    } catch (const DiceScriptError& error) {
      s.scripted = script;
      state.RestoreTo(s.desk);
      s.desk.lines.Clear();
      s.desk.set_dice(s.recorder);
      s.message = error.what();
      return kError;
    }
  }
  s.desk.set_dice(s.recorder);
  ++s.n;

  const std::vector<DrawRecord>& draws = s.recorder.Draws();
  const std::string_view setting = kSettingNames[static_cast<std::size_t>(selections.Setting)];
  const std::string_view street = kStreetNames[static_cast<std::size_t>(selections.Street)];
  const std::string_view light = kLightNames[static_cast<std::size_t>(selections.Light)];
  // Keys, punctuation and numbers take less than the fixed part of the room.
  std::size_t room = 256 + LineWriter::RoomFor(setting) + LineWriter::RoomFor(street) +
                     LineWriter::RoomFor(light) + LineWriter::RoomFor(outcome.table->name) +
                     LineWriter::RoomFor(outcome.kind->name);
  for (const std::string& line : s.desk.lines) room += 1 + LineWriter::RoomFor(line);
  for (const DrawRecord& draw : draws) {
    room += 4 + 2 * LineWriter::kNumberRoom + 1 + LineWriter::RoomFor(draw.what);
  }
  if (s.line.size() < room) s.line.resize(room);

  LineWriter w(s.line.data());
  w.Raw(R"({"setting":)");
  w.Text(setting);
  w.Raw(R"(,"street":)");
  w.Text(street);
  w.Raw(R"(,"light":)");
  w.Text(light);
  w.Raw(R"(,"table":)");
  w.Text(outcome.table->name);
  w.Raw(R"(,"roll":)");
  w.Number(kind ? kindDice.Roll() : draws.front().face);
  w.Raw(R"(,"kind":)");
  w.Text(outcome.kind->name);
  w.Raw(R"(,"lines":[)");
  for (std::size_t i = 0; i < s.desk.lines.size(); ++i) {
    if (i > 0) w.Raw(',');
    w.Text(s.desk.lines[i]);
  }
  w.Raw(R"(],"draws":[)");
  for (std::size_t i = 0; i < draws.size(); ++i) {
    w.Raw(i > 0 ? ",[" : "[");
    w.Number(draws[i].sides);
    w.Raw(',');
    w.Number(draws[i].face);
    w.Raw(']');
  }
  w.Raw(R"(],"what":[)");
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (i > 0) w.Raw(',');
    w.Text(draws[i].what);
  }
  w.Raw(']');
  if (s.seed) {
    w.Raw(R"(,"seed":)");
    w.Number(*s.seed);
    w.Raw(R"(,"n":)");
    w.Number(s.n);
  }
  w.Raw('}');
  s.length = static_cast<std::size_t>(w.End() - s.line.data());
  return kOk;
}

}  // namespace
}  // namespace quendrel

using quendrel::Session;

// The calls the module makes. Selections come checked and as item indexes; a kind comes
// as its name (length -1 for none), since the names are matched here.
extern "C" {

// JavaScript holds seeds up to 2^53 - 1 exactly, and checks them before they come here.
EMSCRIPTEN_KEEPALIVE Session* quendrel_seeded(double seed) {
  return new Session(static_cast<std::uint64_t>(seed));
}

EMSCRIPTEN_KEEPALIVE Session* quendrel_scripted(const int* faces, int count) {
  return new Session(std::vector<int>(faces, faces + count));
}

EMSCRIPTEN_KEEPALIVE void quendrel_free(Session* session) { delete session; }

EMSCRIPTEN_KEEPALIVE int quendrel_roll(Session* session, int setting, int street, int light,
                                       const char* kind, int kindLength) {
  std::optional<quendrel::Kind> found;
  if (kindLength >= 0) {
    found = quendrel::FindKind({kind, static_cast<std::size_t>(kindLength)}, session->message);
    if (!found) return quendrel::kError;
  }
  return quendrel::Roll(*session, {setting, street, light}, found);
}

EMSCRIPTEN_KEEPALIVE const char* quendrel_line(Session* session) { return session->line.data(); }
EMSCRIPTEN_KEEPALIVE int quendrel_line_length(Session* session) {
  return static_cast<int>(session->length);
}
EMSCRIPTEN_KEEPALIVE const char* quendrel_message(Session* session) {
  return session->message.data();
}
EMSCRIPTEN_KEEPALIVE int quendrel_message_length(Session* session) {
  return static_cast<int>(session->message.size());
}

// The script's faces used and left, for the message about faces left over.
EMSCRIPTEN_KEEPALIVE int quendrel_used(Session* session) {
  return static_cast<int>(session->scripted.Used());
}
EMSCRIPTEN_KEEPALIVE int quendrel_left(Session* session) {
  return static_cast<int>(session->scripted.Left());
}

}  // extern "C"
