// The engine as the web module sees it. A session is one run of the roller, held in
// wasm memory: its dice, its desk (the roll state carries over from one roll to the
// next, as in the roller) and the buffer of its last JSON line. Each roll writes that
// line or the message of its error, so JavaScript crosses into wasm a few times per roll
// and decodes one string.
//
// What the roller and the module share comes from record/: the items' and the kinds'
// names, the messages about a kind, the seed's parsing, the dice of one kind and the
// writer of the JSON line, so the line is the roller's byte for byte.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encounters/registry.h"
#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"
#include "record/dice_script.h"
#include "record/json_line.h"
#include "record/kind_dice.h"
#include "record/kind_names.h"
#include "record/names.h"
#include "record/seed.h"

namespace quendrel {
namespace {

// A call's result: done, or the message of the error is in `lastMessage`.
enum Status { kOk = 0, kError = 1 };

// The last error's message. The module runs on one thread and JavaScript reads the
// message straight after the call that failed.
std::string lastMessage;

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

// The desk's dice for the session's life: each roll points them at the recorder or, for
// a roll of one kind, at that kind's dice in front of it.
class RollDice final : public DiceSource {
 public:
  explicit RollDice(DiceSource& source) : source_(&source) {}
  void Use(DiceSource& source) { source_ = &source; }
  int Draw(int n, std::string_view what) override { return source_->Draw(n, what); }

 private:
  DiceSource* source_;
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
  RollDice dice{recorder};
  Desk desk{dice};
  std::uint64_t n = 0;  // encounters rolled so far
  JsonLineWriter writer;
  std::string line;  // the last roll's JSON line and its newline, in room that stays
};

namespace {

Status Roll(Session& s, const Selections& selections, std::optional<Kind> kind) {
  const LocationTable* table = ChooseTable(selections);
  if (kind && !TableHolds(*table, *kind)) {
    lastMessage = KindNotOnTableMessage(*kind, *table);
    return kError;
  }
  KindDice kindDice(s.recorder, *table, kind.value_or(Kind{}));
  kindDice.NextClick();
  s.dice.Use(kind ? static_cast<DiceSource&>(kindDice) : s.recorder);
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
      s.dice.Use(s.recorder);
      lastMessage = error.what();
      return kError;
    }
  }
  s.dice.Use(s.recorder);
  ++s.n;

  s.line.clear();
  s.writer.Append(s.line, {selections, outcome, s.desk.lines, s.recorder.Draws(), s.seed, s.n,
                           kind ? std::optional<int>(kindDice.Roll()) : std::nullopt});
  return kOk;
}

}  // namespace
}  // namespace quendrel

using quendrel::Session;

// The calls the module makes. Selections come checked and as item indexes; a seed and a
// kind come as the text given, since they are read here as the roller reads them.
extern "C" {

// A session on the seed, or null with the message. The seeds are those a JavaScript
// number holds exactly, 0 to 2^53 - 1, so that the session's seed is given back as it
// was given: one message, naming that range, for any other text.
EMSCRIPTEN_KEEPALIVE Session* quendrel_seeded(const char* text, int length) {
  const std::string_view seed(text, static_cast<std::size_t>(length));
  const std::optional<std::uint64_t> parsed = quendrel::ParseSeed(seed);
  if (!parsed || *parsed >= quendrel::kChosenSeedLimit) {
    quendrel::lastMessage = quendrel::BadSeedMessage(seed, quendrel::kChosenSeedLimit - 1);
    return nullptr;
  }
  return new Session(*parsed);
}

// Below 2^53, so a double holds it exactly.
EMSCRIPTEN_KEEPALIVE double quendrel_seed(Session* session) {
  return static_cast<double>(*session->seed);
}

// A session on the dice script, or null with the message: an empty script is refused at
// once, as the roller refuses an empty --dice, rather than at its first draw.
EMSCRIPTEN_KEEPALIVE Session* quendrel_scripted(const int* faces, int count) {
  if (count == 0) {
    quendrel::lastMessage = std::string("--dice needs a value: ") + quendrel::kDiceWanted;
    return nullptr;
  }
  return new Session(std::vector<int>(faces, faces + count));
}

EMSCRIPTEN_KEEPALIVE void quendrel_free(Session* session) { delete session; }

EMSCRIPTEN_KEEPALIVE int quendrel_roll(Session* session, int setting, int street, int light,
                                       const char* kind, int kindLength) {
  std::optional<quendrel::Kind> found;
  if (kindLength >= 0) {
    const std::string_view name(kind, static_cast<std::size_t>(kindLength));
    found = quendrel::KindByName(name);
    if (!found) {
      quendrel::lastMessage = quendrel::UnknownKindMessage(name);
      return quendrel::kError;
    }
  }
  return quendrel::Roll(*session, {setting, street, light}, found);
}

// The line without its newline.
EMSCRIPTEN_KEEPALIVE const char* quendrel_line(Session* session) { return session->line.data(); }
EMSCRIPTEN_KEEPALIVE int quendrel_line_length(Session* session) {
  return static_cast<int>(session->line.size()) - 1;
}
EMSCRIPTEN_KEEPALIVE const char* quendrel_message() { return quendrel::lastMessage.data(); }
EMSCRIPTEN_KEEPALIVE int quendrel_message_length() {
  return static_cast<int>(quendrel::lastMessage.size());
}

// Ends a dice script's run as the roller ends it: faces left over are an error.
EMSCRIPTEN_KEEPALIVE int quendrel_finish(Session* session) {
  if (session->seed || session->scripted.Left() == 0) return quendrel::kOk;
  quendrel::lastMessage =
      quendrel::FacesLeftOverMessage(session->scripted.Left(), session->scripted.Used());
  return quendrel::kError;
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

// Each kind on a line of its own: its operation name, its heading, then every name it
// answers to, separated by tabs (no name holds a tab or a line break).
std::string KindList() {
  std::string list;
  for (const KindNames& entry : KindNameTable()) {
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

// Whether memory ran out since the last call, which clears it.
EMSCRIPTEN_KEEPALIVE int quendrel_out_of_memory() {
  const bool was = quendrel::outOfMemory;
  quendrel::outOfMemory = false;
  return was ? 1 : 0;
}

}  // extern "C"
