// The evening a file holds: its encounters, their notes, and how its seeded session goes
// on. The one reader of the evening's JSON Lines (docs/evening-format.md) for the window and,
// through the module, the page. It knows no front end: what it finds is a list of facts
// with codes, which each front end words in its own terms.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/desk.h"
#include "house/house_tables.h"
#include "session/owned_encounter.h"
#include "session/session.h"

namespace quendrel {

// How a notes line names its encounter: by the seed and place the encounter's line has,
// by its place alone (an encounter of a dice script in the window), or, for a line with
// neither, by its line number in the file. A reshaped encounter is named by the seed and
// place of the one it reshapes (its "reshapes") and `reshape`, its count among the lines
// that reshape that one in the file, from 1: so it is never taken for the original.
struct EncounterName {
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> n;
  std::optional<std::uint64_t> line;  // from 1
  std::optional<std::uint64_t> reshape = std::nullopt;
  friend bool operator==(const EncounterName&, const EncounterName&) = default;
};

// What the reader or the resume says of a file. The front ends word each code.
enum class EveningFactCode {
  // A line skipped; `line` is its number.
  kNotJson,
  kCutShort,  // the last line, without its newline, is not JSON
  kNotAnObject,
  kBrokenUtf8,    // not UTF-8 (written by no writer of the evening)
  kLineTooLong,   // `count`: the bound in bytes
  kTooManyDraws,  // `count`: the bound
  kNeither,       // neither an encounter nor notes
  kBadLines,      // "lines" is not a list of texts
  kBadItem,       // `key` ("setting", "street", "light") is `value` (as JSON), none of its names
  kBadSeed,
  kBadN,
  kBadNotes,       // "notes" is not a text
  kBadOf,          // "of" names no encounter by seed and n, by n, or by line
  kNotesNameNone,  // `name`: the encounter they name, which the file lacks
  kBadHouse,       // a "house" line without a "digest" and a "text" that are texts
  kHouseDigest,    // a "house" line whose text is not of its digest
  kHouseProblems,  // a "house" line whose text has problems: `count` of them, the first on
                   // line `n` of the text, its words in `value`
  // The file as a whole.
  kNoEveningLine,  // not one line of it is a JSON object: no evening, refused, left untouched
  kMoreSkipped,    // `count` lines more skipped past those told, the last of them `line`
  // Going on with the session.
  kNoEncounters,  // a new session starts, seed `seed`
  kNoSeed,        // `count` encounters, none seeded: a new session starts, seed `seed`
  kGap,           // encounter `n` of seed `seed` is not in the file
  kUnknownKind,   // encounter `n` of seed `seed` was rolled for a kind this program lacks
  kOtherwise,     // `count` encounters come out otherwise, the first on line `line`
  kSessions,      // `count` sessions in the file; the last goes on
  kContinuing,    // seed `seed` goes on after encounter `count`: the next is `n`
  kNewSession,    // seed `seed` stops at `count` of its `n`: a new session, seed `newSeed`
};

// The code's name as the module gives it to the page ("not-json", "gap").
std::string_view FactCodeName(EveningFactCode code);

struct EveningFact {
  EveningFactCode code;
  std::uint64_t line = 0;  // the line it is about, from 1; 0 for none
  std::uint64_t seed = 0;
  std::uint64_t n = 0;
  std::uint64_t count = 0;
  std::uint64_t newSeed = 0;
  std::string key = {};     // kBadItem
  std::string value = {};   // kBadItem: the value as JSON
  EncounterName name = {};  // kNotesNameNone
  // kContinuing: every encounter of the session was rolled on the same selections, so
  // that quendrel-roll --seed S --count N with those gives the same encounters.
  bool oneSelection = false;
  friend bool operator==(const EveningFact&, const EveningFact&) = default;
};

// One encounter line of the file.
struct EveningEntry {
  std::uint64_t line = 0;  // its line number in the file, from 1
  std::string text;        // the line as the file has it, without its "\r"
  OwnedEncounter encounter;
  std::string kindName;  // its "kind", as the line has it
  std::string table;     // its "table", as the line has it
  // Reshaped from another encounter ("reshapes" present): no step of its session's stream.
  bool reshaped = false;
  // Its count among the lines of the file that reshape the same encounter, from 1.
  std::optional<std::uint64_t> reshape;
  // The line of the encounter it reshapes: its seed's line of that place, the nearest
  // before it, where that one is still kept.
  std::optional<std::uint64_t> from;
  // The last notes line naming it: the whole text left under it, its lines included.
  std::optional<std::string> notes;
  // Its "tables": the digest of the house tables that placed it, where a house file did.
  std::optional<std::string> tables;
  // The house tables in force where it stands: the last house line read before it, as
  // its index in the evening's `houses`.
  std::optional<std::size_t> house;

  EncounterName Name() const;
};

// One encounter of the session to go on with, as little of it as a replay needs.
struct ResumeStep {
  std::uint64_t line = 0;
  Selections selections;
  std::optional<KindAsked> asked;
  bool unknownKind = false;  // rolled for a kind whose name this program does not know
  std::uint64_t digest = 0;  // of its lines and draws (those where the line has them)
  bool hasDraws = false;
  std::string tables;  // the digest of the house tables that placed it, if any
};

// The session rolled again while the file was read (ReadOptions::replay): where it stands
// and what its rolls came to, which Replay hands over.
struct ReplayedSession {
  std::optional<Session> session;  // taken by Replay
  std::uint64_t rolled = 0;        // steps rolled again
  std::uint64_t otherwise = 0;     // of those, the ones that came out otherwise
  std::uint64_t firstOtherwise = 0;
  std::optional<EveningFact> stop;  // a gap or a kind this program lacks
};

struct ResumePlan {
  std::optional<std::uint64_t> seed;  // none: the file holds no seeded session
  // Step i is encounter i + 1 of the session. Empty where the session was rolled again as
  // the file was read (ReadOptions::replay): `replayed` holds it then.
  std::vector<ResumeStep> steps;
  std::shared_ptr<ReplayedSession> replayed;
  // With ReadOptions::replay, where one pass could not follow the session (its places out
  // of order or given again, a house line after the encounters it placed, a session left
  // for several others and taken up again): the file is to be read once more, without
  // replay, for the steps of its plan. ReadEvening does so itself.
  bool stepsNeeded = false;
  std::uint64_t lastN = 0;           // the largest n of the session in the file
  std::optional<std::uint64_t> gap;  // the first n the file lacks, if the steps stop short
  std::size_t sessions = 0;          // sessions in the file, seeded or not
  bool oneSelection = true;          // the steps were all rolled on one selection
  // The house tables of the file, by digest: those its steps were rolled with.
  std::map<std::string, std::shared_ptr<const house::TableSet>> tables;
  // The house tables in force at the end of the file (its last house line), or null.
  std::shared_ptr<const house::TableSet> lastTables;
};

// A house line of the file that was read: the tables the encounters after it roll with.
struct EveningHouse {
  std::uint64_t line = 0;  // from 1
  std::string digest;
  std::shared_ptr<const house::TableSet> tables;  // its text parsed; Text() is the text
};

struct Evening {
  // The encounters in the order of the file; with a bound on what is kept, its newest.
  std::vector<EveningEntry> entries;
  std::uint64_t encounters = 0;      // encounter lines read, kept or not
  std::vector<EveningFact> facts;    // the lines skipped, in the order of the file
  std::vector<EveningHouse> houses;  // the house lines read, in the order of the file
  bool refused = false;              // the file is no evening (kNoEveningLine): leave it as it is
  ResumePlan plan;
  // How many lines of the whole file reshape each encounter, by its seed (if any) and
  // place: a writer appending to the file counts on from there.
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings;
};

// A line longer than this, or an encounter of more draws, is refused: no writer of the
// evening comes near (an encounter of the built-in kinds draws a few dozen dice).
inline constexpr std::size_t kMaxEveningLineBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxEncounterDraws = 10000;

struct ReadOptions {
  // The newest encounters kept in `entries`; the notes of older ones are read and dropped.
  std::size_t keep = static_cast<std::size_t>(-1);
  // Told now and then of the share read, from 0 to 1, of a file of `size` bytes.
  std::function<void(double)> progress;
  std::uint64_t size = 0;
  // Roll the seeded session again as the file is read, so that what is held is the
  // session's position, not a step for each of its encounters: the plan then has no
  // steps, and Replay goes on from where the read left the session (one of the seed's
  // own dice). Where one pass cannot follow it, see ResumePlan::stepsNeeded.
  bool replay = false;
};

// What a reader holds beside the line being read, in counts of things, for a test that
// it does not grow with the file: the entries kept and their names, notes waiting for
// their encounter, the sessions being rolled again and the steps waiting for their turn,
// the seeds of sessions read past or let go (one each), the runs of places read past, the
// bits of the lines read past (one a line).
struct ReaderHolding {
  std::size_t kept = 0;
  std::size_t names = 0;
  std::size_t pending = 0;
  std::size_t sessions = 0;
  std::size_t steps = 0;
  std::size_t seeds = 0;
  std::size_t runs = 0;
  std::size_t lineBits = 0;
  std::size_t takenLines = 0;  // the lines of the encounters handed over (Take)
};

// The encounters an EveningReader hands over as it goes (Take), and the notes read since
// for those it handed over before.
struct TakenEntries {
  std::uint64_t first = 0;  // the place of the first among the file's encounters, from 0
  std::vector<EveningEntry> entries;
  // Each by the place of its encounter, in the order of the file: the whole text now under
  // it, replacing what it had (a later one replaces an earlier).
  std::vector<std::pair<std::uint64_t, std::string>> notes;
};

// Reads a whole file in one pass. Never fails: a line that cannot be read is a fact and
// is skipped, every other line kept. Blank lines, and a "\r" before the "\n", pass unsaid.
// A notes line goes to the nearest encounter before it that it names, else the first
// after it; a later notes line for the same encounter replaces an earlier one.
Evening ReadEvening(std::string_view text, ReadOptions options = {});

// The same reader for a file read in pieces, as they come: it holds the line being read
// and what it keeps, never the whole file.
class EveningReader {
 public:
  explicit EveningReader(ReadOptions options = {});
  EveningReader(EveningReader&&) noexcept;
  EveningReader& operator=(EveningReader&&) noexcept;
  ~EveningReader();
  // The next bytes of the file; a line may run over several pieces.
  void Feed(std::string_view bytes);
  // The evening, once the file has ended.
  Evening Finish();
  // The encounters read so far, oldest first, handed over: the reader then keeps only their
  // names (a few bytes each, fewer where a session's come in order), so that a front end
  // that keeps them its own way does not hold a big file twice. Finish gives the rest; a
  // notes line read later for one handed over comes with the next Take, which may follow
  // Finish. Not for a reader with a bound on what it keeps.
  TakenEntries Take();
  // Lines and encounter lines read so far, for a front end's progress.
  std::uint64_t Lines() const;
  std::uint64_t Encounters() const;
  ReaderHolding Holding() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

struct ResumeResult {
  std::uint64_t rolled = 0;  // encounters of the plan rolled again
  // Where the session cannot go on without repeating a place of the file, the caller
  // starts a new session of `newSeed` (the one given to Replay).
  bool newSession = false;
  std::vector<EveningFact> facts;  // what the resume says, after the file's facts
  // The house tables the session goes on with, those of the file's last house line; null
  // where the file has none (the session keeps what it had).
  std::shared_ptr<const house::TableSet> tables;
};

// Rolls the plan's steps again on `session` (a new session of the plan's seed, with the
// front end's own dice), comparing each with its line: the session then stands where the
// file leaves it. A plan rolled again while read (`replayed`) puts that session in
// `session`'s place instead, once. Where the steps stop short of the largest n of the seed in the
// file, going on would give places the file already holds: `newSession` is set, and the caller goes
// on with a new session of `newSeed`. `progress` is told the share of steps rolled.
ResumeResult Replay(const ResumePlan& plan, Session& session, std::uint64_t newSeed,
                    const std::function<void(double)>& progress = {});
// Where the plan has no seed: what to say of the file's encounters and the new session.
ResumeResult StartOver(const Evening& evening, std::uint64_t newSeed);

}  // namespace quendrel
