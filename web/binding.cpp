// The engine as the web module sees it. A session is one run of the roller, held in
// wasm memory: the roller's own Session (its dice, its desk, whose roll state carries
// over from one roll to the next, and its JSON writer) and the buffer of its last JSON
// line. Each roll writes that line or the message of its error, so JavaScript crosses
// into wasm a few times per roll and decodes one string.
//
// What the roller and the module share comes from session/ and record/: the session
// itself, the items' and the kinds' names, the messages, and the seed's parsing, so the
// line is the roller's byte for byte.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dice.h"
#include "record/names.h"
#include "record/seed.h"
#include "session/messages.h"
#include "session/session.h"

namespace quendrel {
namespace {

// A call's result: done, or the message of the error is in `lastMessage`.
enum Status { kOk = 0, kError = 1 };

// The last error's message. The module runs on one thread and JavaScript reads the
// message straight after the call that failed.
std::string lastMessage;

}  // namespace

struct ModuleSession {
  explicit ModuleSession(Session session_) : session(std::move(session_)) {}

  Session session;
  std::string line;  // the last roll's JSON line and its newline, in room that stays
};

namespace {

// A roll that fails (a kind the table lacks, a script that does not fit) leaves the
// session as it was, for the next roll.
Status Roll(ModuleSession& s, const Selections& selections, std::optional<Kind> kind) {
  try {
    const Encounter& encounter = s.session.Roll(selections, kind);
    s.line.clear();
    s.session.AppendJsonLine(s.line, encounter);
  } catch (const DiceScriptError& error) {
    lastMessage = error.what();
    return kError;
  } catch (const std::invalid_argument& error) {
    lastMessage = error.what();
    return kError;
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

EMSCRIPTEN_KEEPALIVE int quendrel_roll(ModuleSession* session, int setting, int street, int light,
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
EMSCRIPTEN_KEEPALIVE const char* quendrel_line(ModuleSession* session) {
  return session->line.data();
}
EMSCRIPTEN_KEEPALIVE int quendrel_line_length(ModuleSession* session) {
  return static_cast<int>(session->line.size()) - 1;
}
EMSCRIPTEN_KEEPALIVE const char* quendrel_message() { return quendrel::lastMessage.data(); }
EMSCRIPTEN_KEEPALIVE int quendrel_message_length() {
  return static_cast<int>(quendrel::lastMessage.size());
}

// Ends a dice script's run as the roller ends it: faces left over are an error.
EMSCRIPTEN_KEEPALIVE int quendrel_finish(ModuleSession* session) {
  const quendrel::Session& rolls = session->session;
  if (rolls.FacesLeft() == 0) return quendrel::kOk;
  quendrel::lastMessage = quendrel::FacesLeftOverMessage(rolls.FacesLeft(), rolls.FacesUsed());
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

// Whether memory ran out since the last call, which clears it.
EMSCRIPTEN_KEEPALIVE int quendrel_out_of_memory() {
  const bool was = quendrel::outOfMemory;
  quendrel::outOfMemory = false;
  return was ? 1 : 0;
}

}  // extern "C"
