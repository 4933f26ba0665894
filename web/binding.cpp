// The engine as the web module sees it. A session is one run of the roller, held in
// wasm memory: the roller's own Session (its dice, its desk, whose roll state carries
// over from one roll to the next, and its JSON writer) and the room of what its last call
// wrote. A roll writes the roller's JSON line (line(), and lines() for many at once) or
// the encounter's compact record (roll(): numbers, and the lines' text), or the message
// of its error, so JavaScript crosses into wasm a few times per call and decodes one
// string.
//
// What the roller and the module share comes from session/ and record/: the session
// itself, the items' and the kinds' names, the messages, and the seed's parsing, so the
// line is the roller's byte for byte.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dice.h"
#include "engine/location_tables.h"
#include "evening/writers.h"
#include "record/names.h"
#include "record/seed.h"
#include "session/kind_asked.h"
#include "session/messages.h"
#include "session/odds.h"
#include "session/session.h"
#include "web/house_binding.h"

namespace quendrel {
namespace {

// A call's result: done, or what failed, whose message is in `lastMessage` and whose
// details are in `lastFault`. The module gives each its code (FAULT_CODES in api.js, in
// this order), so that no caller reads a message to learn what failed.
enum Status {
  kOk = 0,
  kError = 1,  // a fault of the engine's own
  kBadFace = 2,
  kBadEncounter = 3,
  kDecidesNothing = 4,
  kKindNotHere = 5,
  kBadKind = 6,
  kDiceRanOut = 7,
  kFaceNotOnDie = 8,
  kFacesLeftOver = 9,
};

// The last error's message. The module runs on one thread and JavaScript reads the
// message straight after the call that failed.
std::string lastMessage;

// What the last failure was, and the draw (from 1), its die's sides, the face and the
// number of faces it concerns, where it concerns them (0 where not).
struct Fault {
  Status status = kOk;
  double draw = 0;
  double sides = 0;
  double face = 0;
  double count = 0;
};
Fault lastFault;

// Records a failure and gives its status.
Status Failed(Status status, std::string message, Fault fault = {}) {
  lastMessage = std::move(message);
  fault.status = status;
  lastFault = fault;
  return status;
}

// A script that did not fit its dice, as a status and its fault.
Status ScriptFailed(const DiceScriptError& error) {
  const bool ranOut = error.fault() == DiceScriptError::Fault::kRanOut;
  return Failed(ranOut ? kDiceRanOut : kFaceNotOnDie, error.what(),
                {kOk, static_cast<double>(error.draw()), static_cast<double>(error.sides()),
                 static_cast<double>(error.face()), 0});
}

}  // namespace

// An encounter handed in to be shaped: its draws as [sides, face, length of its name],
// its lines' lengths, and the bytes of the names and the lines one after the other, in
// room that stays from one shaping to the next.
struct Handed {
  std::vector<std::int32_t> draws;
  std::vector<std::int32_t> lines;
  std::string text;
  std::vector<DrawRecord> records;
  std::vector<std::string> lineTexts;
};

struct ModuleSession {
  explicit ModuleSession(Session session_) : session(std::move(session_)) {}

  Session session;
  // Where the JSON lines a roll left are, their bytes, and 1 where they are all ASCII, for
  // JavaScript to read from memory after the call rather than ask in calls of their own.
  std::int32_t out[3] = {0, 0, 0};
  // What the last call wrote, in room that stays: the JSON lines, each with its newline,
  // or the compact record of an encounter and its lines' text.
  std::string line;
  std::vector<double> record;
  std::string text;
  // The encounter JavaScript handed in to be shaped.
  Handed handed;
};

namespace {

// Whether any byte of the text lies beyond ASCII: 16 bytes at a time (as signed bytes, those
// below 0), the last block overlapping the one before it, in a vector of the compiler's own
// (wasm's 128-bit vectors), so that a line of 355 bytes takes some two dozen steps.
using Bytes16 = signed char __attribute__((vector_size(16)));
bool BeyondAscii(std::string_view text) {
  const std::size_t size = text.size();
  if (size < 16) {
    bool beyond = false;
    for (const char c : text) beyond |= static_cast<signed char>(c) < 0;
    return beyond;
  }
  Bytes16 any{};
  const auto look = [&any, &text](std::size_t at) {
    Bytes16 block;
    std::memcpy(&block, text.data() + at, sizeof block);
    any |= block;
  };
  for (std::size_t at = 0; at + 16 < size; at += 16) look(at);
  look(size - 16);
  std::uint64_t lanes[2];
  std::memcpy(lanes, &any, sizeof lanes);
  return ((lanes[0] | lanes[1]) & 0x8080808080808080u) != 0;
}

// Says where the session's JSON lines are, for JavaScript (ModuleSession::out).
Status Wrote(ModuleSession& s, Status status) {
  s.out[0] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(s.line.data()));
  s.out[1] = static_cast<std::int32_t>(s.line.size());
  s.out[2] = BeyondAscii(s.line) ? 0 : 1;
  return status;
}

// The kind of that name: a table of the session's house tables first, as --kind takes it.
std::optional<KindAsked> KindAskedIn(const ModuleSession& s, std::string_view name) {
  const house::TableSet* tables = s.session.Tables();
  if (tables != nullptr) {
    if (const house::HouseTable* table = tables->TableNamed(name)) {
      return KindAsked::House(table->placed);
    }
  }
  return KindAskedByName(name);
}

// Rolls the next encounter. A roll that fails (a kind the table lacks, a script that does
// not fit) leaves the session as it was, for the next roll, and the message.
Status Roll(ModuleSession& s, const Selections& selections, std::optional<KindAsked> kind,
            const Encounter*& encounter) {
  try {
    encounter = &s.session.Roll(selections, kind);
  } catch (const DiceScriptError& error) {
    return ScriptFailed(error);
  } catch (const KindNotHereError& error) {
    return Failed(kKindNotHere, error.what());
  } catch (const std::invalid_argument& error) {
    return Failed(kError, error.what());
  }
  return kOk;
}

// The encounter JavaScript handed in, as the session shapes it: its texts are views of
// the bytes it wrote.
Encounter HandedEncounter(ModuleSession& s, const Selections& selections, double n,
                          std::optional<KindAsked> kind) {
  Handed& h = s.handed;
  const std::size_t draws = h.draws.size() / 3;
  h.records.resize(draws);
  std::size_t at = 0;
  for (std::size_t i = 0; i < draws; ++i) {
    const auto length = static_cast<std::size_t>(h.draws[3 * i + 2]);
    h.records[i] = {h.draws[3 * i], h.draws[3 * i + 1],
                    std::string_view(h.text).substr(at, length)};
    at += length;
  }
  if (h.lineTexts.size() < h.lines.size()) h.lineTexts.resize(h.lines.size());
  for (std::size_t i = 0; i < h.lines.size(); ++i) {
    const auto length = static_cast<std::size_t>(h.lines[i]);
    h.lineTexts[i].assign(h.text, at, length);
    at += length;
  }
  Encounter encounter;
  encounter.selections = selections;
  encounter.lines = std::span(h.lineTexts).first(h.lines.size());
  encounter.draws = h.records;
  encounter.n = static_cast<std::uint64_t>(n);
  encounter.asked = kind;
  return encounter;
}

// Runs a shaping, and gives what a refused one says: an encounter given back that is not
// its selections' dice, a script that runs out, a draw or a face that does not fit.
template <typename Shaping>
Status Refusing(const Shaping& shaping) {
  try {
    return shaping();
  } catch (const ShapeError& error) {
    return Failed(error.fault() == ShapeError::Fault::kNotItsDice ? kBadEncounter : kError,
                  error.what());
  } catch (const DiceScriptError& error) {
    return Failed(kError, error.what());
  } catch (const std::invalid_argument& error) {
    return Failed(kError, error.what());
  }
}

// Shapes draw `index` (from 0) of the encounter handed in: rolled again, or set to
// `face`. Its JSON line goes where a roll's does.
Status Shape(ModuleSession& s, const Selections& selections, double n, const char* kindName,
             int kindLength, int index, std::optional<double> face) {
  std::optional<KindAsked> kind;
  if (kindLength >= 0) {
    kind = KindAskedIn(s, std::string_view(kindName, static_cast<std::size_t>(kindLength)));
  }
  const Encounter encounter = HandedEncounter(s, selections, n, kind);
  const auto k = static_cast<std::size_t>(index) + 1;
  const DrawRecord die = encounter.draws[static_cast<std::size_t>(index)];
  return Refusing([&]() -> Status {
    const Encounter* shaped = nullptr;
    if (face) {
      // A face no int holds fits no die.
      if (*face < 1 || *face > die.sides) {
        return Failed(kBadFace,
                      ChosenFaceMessage(k - 1, die, static_cast<std::int64_t>(*face), true),
                      {kOk, static_cast<double>(k), static_cast<double>(die.sides), *face, 0});
      }
      shaped = &s.session.Choose(encounter, k, static_cast<int>(*face));
    } else {
      shaped = s.session.Again(encounter, k);
      if (shaped == nullptr) {
        return Failed(kDecidesNothing, DecidesNothingMessage(k - 1, die, true),
                      {kOk, static_cast<double>(k), static_cast<double>(die.sides),
                       static_cast<double>(die.face), 0});
      }
    }
    s.line.clear();
    s.session.AppendJsonLine(s.line, *shaped);
    return kOk;
  });
}

// Each face of draw `index` (from 0) of the encounter handed in, with what it changes,
// as a JSON array where a roll's line goes: one call for the whole die, so that a d20
// crosses into wasm once.
Status Faces(ModuleSession& s, const Selections& selections, double n, const char* kindName,
             int kindLength, int index) {
  std::optional<KindAsked> kind;
  if (kindLength >= 0) {
    kind = KindAskedIn(s, std::string_view(kindName, static_cast<std::size_t>(kindLength)));
  }
  const Encounter encounter = HandedEncounter(s, selections, n, kind);
  return Refusing([&]() -> Status {
    const std::vector<FaceOutcome> outcomes =
        s.session.Faces(encounter, static_cast<std::size_t>(index) + 1);
    std::string& out = s.line;
    out.assign("[");
    for (const FaceOutcome& outcome : outcomes) {
      out.append(out.size() == 1 ? "{\"faces\":[" : ",{\"faces\":[");
      for (std::size_t i = 0; i < outcome.faces.size(); ++i) {
        out.append(i == 0 ? "" : ",").append(std::to_string(outcome.faces[i]));
      }
      out.append("],\"changesNothing\":").append(outcome.changesNothing ? "true" : "false");
      out.append(",\"changed\":[");
      for (std::size_t i = 0; i < outcome.changed.size(); ++i) {
        out.append(i == 0 ? "{\"at\":" : ",{\"at\":").append(std::to_string(outcome.changed[i].at));
        out.append(",\"text\":");
        AppendJsonText(out, outcome.changed[i].text);
        out.push_back('}');
      }
      out.append("],\"lineCount\":").append(std::to_string(outcome.lineCount)).push_back('}');
    }
    out.push_back(']');
    return kOk;
  });
}

// Appends the encounter's JSON line to `out`; a line that is not UTF-8 leaves the message.
Status AppendLine(ModuleSession& s, std::string& out, const Encounter& encounter) {
  try {
    s.session.AppendJsonLine(out, encounter);
  } catch (const std::invalid_argument& error) {
    return Failed(kError, error.what());
  }
  return kOk;
}

// Rolls and appends the JSON line to what the session holds.
Status RollLine(ModuleSession& s, const Selections& selections, std::optional<KindAsked> kind) {
  const Encounter* encounter = nullptr;
  const Status rolled = Roll(s, selections, kind, encounter);
  if (rolled != kOk) return rolled;
  return AppendLine(s, s.line, *encounter);
}

// The kind asked for by name (a length below 0: none), or false with the message.
bool FindKind(const ModuleSession& s, const char* text, int length,
              std::optional<KindAsked>& kind) {
  if (length < 0) return true;
  const std::string_view name(text, static_cast<std::size_t>(length));
  kind = KindAskedIn(s, name);
  if (!kind) Failed(kBadKind, UnknownKindMessage(name));
  return kind.has_value();
}

// Every name a record gives by number: the selections' items, the tables, the kinds, and
// what each die was read for. They are the engine's literals (an item's, a table's or a
// dice value's name, written in its source), which stay where they are for the life of
// the program, so a name is known by where its text is: it is given a number the first
// time it is seen there, and JavaScript asks for its text once. (A text compared at every
// look-up cost a quarter of a roll's record.)
class NameNumbers {
 public:
  std::size_t Of(std::string_view name) {
    const Place place{reinterpret_cast<std::uintptr_t>(name.data()), name.size()};
    // The names of a run are a few dozen: most are found in the small table of the last
    // seen, by a hash of where they are, before the map (which took a tenth of a roll).
    Seen& seen = seen_[(place.first * 0x9E3779B1u >> 8) % std::size(seen_)];
    if (seen.place == place) [[likely]]
      return seen.number;
    return Found(seen, place, name);
  }
  std::string_view Name(std::size_t number) const {
    return number < names_.size() ? names_[number] : std::string_view{};
  }

 private:
  // Where a name's text is, and its length. (A map is as quick here as a hash table, for
  // 3 KB less wasm.)
  using Place = std::pair<std::uintptr_t, std::size_t>;
  struct Seen;

  // Out of the way of the look-up above, which is inlined where a record is written.
  [[gnu::noinline]] std::size_t Found(Seen& seen, const Place& place, std::string_view name) {
    auto found = byPlace_.find(place);
    if (found == byPlace_.end()) {
      names_.push_back(name);
      found = byPlace_.emplace(place, names_.size() - 1).first;
    }
    seen = {place, found->second};
    return found->second;
  }

  std::map<Place, std::size_t> byPlace_;
  // A place no name has (no text lies at the last address) marks an empty entry.
  struct Seen {
    Place place{~std::uintptr_t{0}, 0};
    std::size_t number = 0;
  };
  Seen seen_[256];
  std::vector<std::string_view> names_;
};

NameNumbers names;

// The length JavaScript gives a UTF-8 text: a code unit for each character, two for one
// beyond U+FFFF (its lead byte is 0xF0 or above).
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t length = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    length += (byte & 0xC0) != 0x80 ? 1 : 0;
    length += byte >= 0xF0 ? 1 : 0;
  }
  return length;
}

// The compact record of an encounter, from which roll() builds its object without
// parsing a JSON line. Every text but the lines is one of the engine's own names (an
// item, a table, a kind, what a die was read for), given by number: JavaScript asks for
// a name's text once (quendrel_name) and keeps it. The numbers are doubles, which hold
// every number of a line exactly (a seed is below 2^53), so that JavaScript reads them
// all from one Float64Array:
//   lines, draws, where the lines' text is, its bytes, roll, seed (-1 for a session
//   without one), n,
//   setting, street, light, table and kind, the names by number,
//   each line's length in UTF-16 code units (as JavaScript counts a text's length),
//   each draw's sides, face and the number of what it was read for.
// The lines' text is their UTF-8 one after the other, without separators.
//
Status WriteRecord(ModuleSession& s, const Encounter& encounter) {
  std::string& text = s.text;
  text.clear();
  for (const std::string& line : encounter.lines) text.append(line);
  const bool ascii = !BeyondAscii(text);
  // A line beyond ASCII is rare, and must be UTF-8: the roller's writer checks it, and
  // refuses it with the roller's message.
  if (!ascii) {
    std::string checked;
    if (AppendLine(s, checked, encounter) != kOk) return kError;
  }

  const RollOutcome& outcome = encounter.outcome;
  const std::optional<std::uint64_t> seed = s.session.Seed();
  const int roll =
      encounter.kindRoll.value_or(encounter.draws.empty() ? 0 : encounter.draws.front().face);
  const std::string_view named[] = {
      SettingName(encounter.selections.Setting), StreetName(encounter.selections.Street),
      LightName(encounter.selections.Light),
      outcome.table != nullptr ? outcome.table->name : std::string_view{},
      outcome.kind != nullptr ? outcome.kind->name : std::string_view{}};
  std::vector<double>& record = s.record;
  record.resize(7 + std::size(named) + encounter.lines.size() + 3 * encounter.draws.size());
  double* at = record.data();
  const auto put = [&at](auto number) { *at++ = static_cast<double>(number); };
  put(encounter.lines.size());
  put(encounter.draws.size());
  put(reinterpret_cast<std::uintptr_t>(text.data()));
  put(text.size());
  put(roll);
  put(seed ? static_cast<double>(*seed) : -1);
  put(encounter.n);
  for (const std::string_view name : named) put(names.Of(name));
  for (const std::string& line : encounter.lines) put(ascii ? line.size() : Utf16Length(line));
  for (const DrawRecord& draw : encounter.draws) {
    put(draw.sides);
    put(draw.face);
    put(names.Of(draw.what));
  }
  return kOk;
}

}  // namespace
}  // namespace quendrel

using quendrel::ModuleSession;

// The calls the module makes. Selections come checked and as item indexes; a seed and a
// kind come as the text given, since they are read here as the roller reads them.
extern "C" {

// A session on the seed, or null with the message. The seeds are those a JavaScript
// number holds exactly, 0 to 2^53 - 1, so that the session's seed is given back as it
// was given: one message, naming that range, for any other text.
EMSCRIPTEN_KEEPALIVE ModuleSession* quendrel_seeded(const char* text, int length) {
  const std::string_view seed(text, static_cast<std::size_t>(length));
  const std::optional<std::uint64_t> parsed = quendrel::ParseSeed(seed);
  if (!parsed || *parsed >= quendrel::kChosenSeedLimit) {
    quendrel::lastMessage = quendrel::BadSeedMessage(seed, quendrel::kChosenSeedLimit - 1);
    return nullptr;
  }
  return new ModuleSession(quendrel::Session::Seeded(*parsed));
}

// Below 2^53, so a double holds it exactly.
EMSCRIPTEN_KEEPALIVE double quendrel_seed(ModuleSession* session) {
  return static_cast<double>(*session->session.Seed());
}

// A session on the dice script, or null with the message: an empty script is refused at
// once, as the roller refuses an empty --dice, rather than at its first draw.
EMSCRIPTEN_KEEPALIVE ModuleSession* quendrel_scripted(const int* faces, int count) {
  if (count == 0) {
    quendrel::lastMessage = std::string("--dice needs a value: ") + quendrel::kDiceWanted;
    return nullptr;
  }
  return new ModuleSession(quendrel::Session::Scripted(std::vector<int>(faces, faces + count)));
}

EMSCRIPTEN_KEEPALIVE void quendrel_free(ModuleSession* session) { delete session; }

// The house tables the session rolls with from its first roll on (null: none). The
// session holds the set, so the handle may be freed after.
EMSCRIPTEN_KEEPALIVE void quendrel_use_tables(ModuleSession* session,
                                              const quendrel::HouseHandle* tables) {
  session->session.UseTables(quendrel::TablesOf(tables));
}

// Rolls one encounter and leaves its JSON line (a kind's length below 0: any kind).
EMSCRIPTEN_KEEPALIVE int quendrel_roll(ModuleSession* session, int setting, int street, int light,
                                       const char* kind, int kindLength) {
  std::optional<quendrel::KindAsked> found;
  if (!quendrel::FindKind(*session, kind, kindLength, found)) return quendrel::kBadKind;
  session->line.clear();
  return quendrel::Wrote(*session, quendrel::RollLine(*session, {setting, street, light}, found));
}

// Rolls up to `count` encounters and leaves their JSON lines, each with its newline; gives
// how many were rolled: fewer than asked when a roll failed, whose message is left.
EMSCRIPTEN_KEEPALIVE int quendrel_roll_lines(ModuleSession* session, int count, int setting,
                                             int street, int light, const char* kind,
                                             int kindLength) {
  session->line.clear();
  std::optional<quendrel::KindAsked> found;
  if (!quendrel::FindKind(*session, kind, kindLength, found)) return 0;
  for (int rolled = 0; rolled < count; ++rolled) {
    if (quendrel::RollLine(*session, {setting, street, light}, found) != quendrel::kOk) {
      quendrel::Wrote(*session, quendrel::kOk);
      return rolled;
    }
  }
  quendrel::Wrote(*session, quendrel::kOk);
  return count;
}

// Rolls one encounter and leaves its compact record (quendrel_record).
EMSCRIPTEN_KEEPALIVE int quendrel_roll_record(ModuleSession* session, int setting, int street,
                                              int light, const char* kind, int kindLength) {
  std::optional<quendrel::KindAsked> found;
  if (!quendrel::FindKind(*session, kind, kindLength, found)) return quendrel::kBadKind;
  const quendrel::Encounter* encounter = nullptr;
  const quendrel::Status rolled =
      quendrel::Roll(*session, {setting, street, light}, found, encounter);
  if (rolled != quendrel::kOk) return rolled;
  return quendrel::WriteRecord(*session, *encounter);
}

// Where the session says where its JSON lines are after a roll: their place, their bytes,
// and 1 where all are ASCII (three ints).
EMSCRIPTEN_KEEPALIVE const std::int32_t* quendrel_out(ModuleSession* session) {
  return session->out;
}

// The JSON lines the last roll left, with their newlines.
EMSCRIPTEN_KEEPALIVE const char* quendrel_line(ModuleSession* session) {
  return session->line.data();
}
EMSCRIPTEN_KEEPALIVE int quendrel_line_length(ModuleSession* session) {
  return static_cast<int>(session->line.size());
}

// The record the last roll left, and the text of a name it gives by number.
EMSCRIPTEN_KEEPALIVE const double* quendrel_record(ModuleSession* session) {
  return session->record.data();
}
EMSCRIPTEN_KEEPALIVE const char* quendrel_name(int number) {
  return quendrel::names.Name(static_cast<std::size_t>(number)).data();
}
EMSCRIPTEN_KEEPALIVE int quendrel_name_length(int number) {
  return static_cast<int>(quendrel::names.Name(static_cast<std::size_t>(number)).size());
}
EMSCRIPTEN_KEEPALIVE const char* quendrel_message() { return quendrel::lastMessage.data(); }
EMSCRIPTEN_KEEPALIVE int quendrel_message_length() {
  return static_cast<int>(quendrel::lastMessage.size());
}
// What the last failure was (a Status), and its details: 0 the draw, 1 its sides, 2 the
// face, 3 a count.
EMSCRIPTEN_KEEPALIVE int quendrel_fault() { return quendrel::lastFault.status; }
EMSCRIPTEN_KEEPALIVE double quendrel_fault_detail(int which) {
  const quendrel::Fault& f = quendrel::lastFault;
  return which == 0 ? f.draw : which == 1 ? f.sides : which == 2 ? f.face : f.count;
}

// Ends a dice script's run as the roller ends it: faces left over are an error.
EMSCRIPTEN_KEEPALIVE int quendrel_finish(ModuleSession* session) {
  const quendrel::Session& rolls = session->session;
  if (rolls.FacesLeft() == 0) return quendrel::kOk;
  return quendrel::Failed(quendrel::kFacesLeftOver,
                          quendrel::FacesLeftOverMessage(rolls.FacesLeft(), rolls.FacesUsed()),
                          {quendrel::kOk, static_cast<double>(rolls.FacesUsed()), 0, 0,
                           static_cast<double>(rolls.FacesLeft())});
}

// The messages of the values JavaScript checks itself, with the roller's words: called
// only once a value has been refused, and each leaves its message for quendrel_message.
EMSCRIPTEN_KEEPALIVE void quendrel_bad_selection(int group, const char* text, int length) {
  const std::string_view value(text, static_cast<std::size_t>(length));
  quendrel::lastMessage =
      group == 0   ? quendrel::BadSelectionMessage("--setting", quendrel::kSettingNames, value)
      : group == 1 ? quendrel::BadSelectionMessage("--street", quendrel::kStreetNames, value)
                   : quendrel::BadSelectionMessage("--light", quendrel::kLightNames, value);
}
EMSCRIPTEN_KEEPALIVE void quendrel_bad_face(const char* text, int length) {
  quendrel::lastMessage =
      quendrel::BadFaceMessage(std::string_view(text, static_cast<std::size_t>(length)));
}
// Room for an encounter to be shaped: `draws` draws and `lines` lines, whose names and
// lines take `bytes` in all. JavaScript writes [sides, face, name's length] per draw,
// then each line's length, at the ints given, and the bytes at quendrel_handed_text.
EMSCRIPTEN_KEEPALIVE std::int32_t* quendrel_handed(ModuleSession* session, int draws, int lines,
                                                   int bytes) {
  quendrel::Handed& h = session->handed;
  h.draws.resize(3 * static_cast<std::size_t>(draws));
  h.lines.resize(static_cast<std::size_t>(lines));
  h.text.resize(static_cast<std::size_t>(bytes));
  return h.draws.data();
}
EMSCRIPTEN_KEEPALIVE std::int32_t* quendrel_handed_lines(ModuleSession* session) {
  return session->handed.lines.data();
}
EMSCRIPTEN_KEEPALIVE char* quendrel_handed_text(ModuleSession* session) {
  return session->handed.text.data();
}

// Draw `index` of the encounter handed in, rolled again (a status of 4: it decides
// nothing) or set to `face`; `n` the encounter's place, a kind as roll() took it. The
// index is checked by JavaScript, which has the draws.
EMSCRIPTEN_KEEPALIVE int quendrel_again(ModuleSession* session, int setting, int street, int light,
                                        double n, const char* kind, int kindLength, int index) {
  return quendrel::Shape(*session, {setting, street, light}, n, kind, kindLength, index,
                         std::nullopt);
}
EMSCRIPTEN_KEEPALIVE int quendrel_choose(ModuleSession* session, int setting, int street, int light,
                                         double n, const char* kind, int kindLength, int index,
                                         double face) {
  return quendrel::Shape(*session, {setting, street, light}, n, kind, kindLength, index, face);
}

// Each face of draw `index` of the encounter handed in and what it gives, as a JSON
// array (quendrel_line): the faces that read alike together, in the order of their
// first face.
EMSCRIPTEN_KEEPALIVE int quendrel_faces(ModuleSession* session, int setting, int street, int light,
                                        double n, const char* kind, int kindLength, int index) {
  return quendrel::Faces(*session, {setting, street, light}, n, kind, kindLength, index);
}

// What a street holds: the selections' location table as --odds --json gives it, in the
// message's room (read with quendrel_message).
EMSCRIPTEN_KEEPALIVE void quendrel_odds(int setting, int street, int light) {
  quendrel::lastMessage.clear();
  quendrel::AppendOddsJson(*quendrel::ChooseTable({setting, street, light}), quendrel::lastMessage);
}

// The messages of a place in encounter.draws that is none of its draws, and of a face
// its die lacks, with what was given as JavaScript writes it.
EMSCRIPTEN_KEEPALIVE void quendrel_bad_draw(const char* text, int length, int draws) {
  quendrel::lastMessage =
      quendrel::NoSuchDrawMessage(std::string_view(text, static_cast<std::size_t>(length)),
                                  static_cast<std::size_t>(draws), true);
}
EMSCRIPTEN_KEEPALIVE void quendrel_bad_chosen_face(int index, int sides, const char* what,
                                                   int whatLength, const char* face,
                                                   int faceLength) {
  const quendrel::DrawRecord die{sides, 0,
                                 std::string_view(what, static_cast<std::size_t>(whatLength))};
  quendrel::lastMessage = quendrel::ChosenFaceMessage(
      static_cast<std::size_t>(index), die,
      std::string_view(face, static_cast<std::size_t>(faceLength)), true);
}

EMSCRIPTEN_KEEPALIVE void quendrel_seed_and_dice() {
  quendrel::lastMessage = quendrel::TogetherMessage("--seed", "--dice", quendrel::kDiceSourcesWhy);
}

}  // extern "C"

// What a program asks of the module beyond rolling: the kinds it may ask for, and whether
// the C++ exception that just reached JavaScript was an allocation that failed.
namespace quendrel {
namespace {

// Set when operator new finds no memory, just before it throws: an exception that reaches
// JavaScript with it set is the module running out of memory, not a fault.
bool outOfMemory = false;

void NoteOutOfMemory() {
  outOfMemory = true;
  throw std::bad_alloc();
}

[[maybe_unused]] const bool handlerSet = (std::set_new_handler(NoteOutOfMemory), true);

// The selections' items, a line each (setting, street, light): the index of the item a
// selection starts on, then each item's name and caption, separated by tabs.
std::string ItemList() {
  std::string list;
  const Selections first;
  const auto group = [&list](int start, const auto& names, const auto& captions) {
    list.append(list.empty() ? "" : "\n").append(std::to_string(start));
    for (std::size_t i = 0; i < names.size(); ++i) {
      list.append("\t").append(names[i]).append("\t").append(captions[i]);
    }
  };
  group(first.Setting, kSettingNames, kSettingCaptions);
  group(first.Street, kStreetNames, kStreetCaptions);
  group(first.Light, kLightNames, kLightCaptions);
  return list;
}

// Each kind on a line of its own: its operation name, its heading, then every name it
// answers to, separated by tabs (no name holds a tab or a line break).
std::string KindList() {
  std::string list;
  for (const KindNames& entry : kKindNames) {
    list.append(list.empty() ? "" : "\n").append(entry.names[0]).append("\t").append(entry.heading);
    for (const char* name : entry.names) {
      if (name != nullptr) list.append("\t").append(name);
    }
  }
  return list;
}

}  // namespace
}  // namespace quendrel

extern "C" {

// The list of the kinds, built once.
EMSCRIPTEN_KEEPALIVE const char* quendrel_kinds() {
  static const std::string list = quendrel::KindList();
  return list.data();
}
EMSCRIPTEN_KEEPALIVE int quendrel_kinds_length() {
  return static_cast<int>(std::string_view(quendrel_kinds()).size());
}

// The list of the items, built once.
EMSCRIPTEN_KEEPALIVE const char* quendrel_items() {
  static const std::string list = quendrel::ItemList();
  return list.data();
}
EMSCRIPTEN_KEEPALIVE int quendrel_items_length() {
  return static_cast<int>(std::string_view(quendrel_items()).size());
}

// Whether memory ran out since the last call, which clears it.
EMSCRIPTEN_KEEPALIVE int quendrel_out_of_memory() {
  const bool was = quendrel::outOfMemory;
  quendrel::outOfMemory = false;
  return was ? 1 : 0;
}

}  // extern "C"
