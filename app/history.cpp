#include "app/history.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/session_log.h"
#include "evening/words.h"
#include "evening/writers.h"
#include "house/house_tables.h"
#include "record/seed.h"

namespace quendrel {
namespace {

// An encounter of a file as the history keeps it. Its draws are kept only where the line
// says what each was read for, as shaping names them.
OwnedEncounter RolledAs(const EveningEntry& entry) {
  OwnedEncounter rolled = entry.encounter;
  if (!std::all_of(rolled.draws.begin(), rolled.draws.end(),
                   [](const OwnedEncounter::Draw& draw) { return !draw.what.empty(); }))
    rolled.draws.clear();
  return rolled;
}

std::string Joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (&line != lines.data()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

std::string DrawName(const OwnedEncounter::Draw& draw) {
  return draw.what + ": d" + std::to_string(draw.sides) + " = " + std::to_string(draw.face);
}

History::History(DiceSource* dice, std::optional<std::uint64_t> seed, SessionLog* log)
    : dice_(dice), log_(log) {
  // A source of the caller's own is rolled as it is, with the seed it said it stands
  // for, if any; the history's own dice take the clock's seed, told so it can replay.
  if (dice_ != nullptr) {
    rolls_.emplace(Session::WithDice(*dice_, seed));
  } else {
    rolls_.emplace(Session::Seeded(seed.value_or(ClockSeed())));
  }
}

void History::Report(const std::string& problem) const {
  if (report_) report_(problem);
}

void History::Roll(const Selections& selections) {
  // A roll that fails keeps its number all the same (the session counts it), so that
  // encounter n of the log stays encounter n of quendrel-roll --seed. A fault in a
  // generator ends this roll, not the evening: it is said where the encounter would
  // stand. Such a roll is not logged.
  const Encounter* encounter = nullptr;
  std::string failure;
  try {
    encounter = &rolls_->Roll(selections);
  } catch (const std::exception& fault) {
    failure = std::string("The encounter could not be rolled: ") + fault.what();
  }
  KeepRolled(encounter, failure);
}

std::uint64_t History::KeepRolled(const Encounter* encounter, const std::string& failure) {
  std::string text = failure;
  std::optional<OwnedEncounter> as;
  if (encounter != nullptr) {
    try {
      as.emplace(*encounter, Seed());
      text = Joined(as->lines);
      // The log's failure, if any, is told below the encounter, which stands as rolled.
      const std::string logFailure = LogEncounter(*rolls_, *encounter);
      if (!logFailure.empty()) text += "\n\n" + logFailure;
    } catch (const std::exception& fault) {
      as.reset();
      text = std::string("The encounter could not be rolled: ") + fault.what();
    }
  }
  if (!as.has_value()) Report(text);
  // What was typed under the one left goes with it into the log.
  WriteNotes();
  current_ = Keep(text, std::move(as));
  return PlaceOf(current_);
}

void History::UseTables(std::shared_ptr<const house::TableSet> tables) {
  tables_ = std::move(tables);
  rolls_->UseTables(tables_);
  for (auto& [seed, shaper] : shapers_) shaper.UseTables(tables_);
}

std::string History::LogTables(const house::TableSet* tables) {
  const std::string digest = tables != nullptr ? tables->Digest() : std::string();
  if (digest == tablesLogged_) return {};
  std::string line;
  if (tables == nullptr) {
    // Closed: a reader rolls what follows without them and goes on with none.
    line = "{\"house\":null}\n";
  } else {
    // Escaped as the evening's writers escape a text; a text that is not UTF-8 throws, to
    // be said as a line that could not be written.
    if (!IsUtf8(tables->Text())) throw std::invalid_argument("the house tables are not UTF-8");
    line = R"({"house":{"digest":)";
    AppendJsonText(line, digest);
    line += R"(,"text":)";
    AppendJsonText(line, tables->Text());
    line += "}}\n";
  }
  std::string problem = log_->Append(line, "The house tables");
  if (log_->Took()) tablesLogged_ = digest;
  return problem;
}

// Appends an encounter to the log, in the roller's schema with its session's seed and
// place. Gives what to tell the game master when the log did not take it, or nothing.
std::string History::LogEncounter(const Session& session, const Encounter& encounter) {
  if (log_ == nullptr) return {};
  std::string line;
  std::string problem;
  try {
    session.AppendJsonLine(line, encounter);
    // The tables come before the first encounter rolled with them, so a reader has them,
    // and their closing before the first rolled without.
    problem = LogTables(session.Tables());
    const std::string own = log_->Append(line);
    if (problem.empty()) problem = own;
    if (log_->Took()) {
      if (encounter.reshapes) {
        // A reshaped encounter is named by its count among those that reshape the same one.
        const std::uint64_t count = ++reshapings_[{session.Seed(), *encounter.reshapes}];
        logging_ = EncounterName{session.Seed(), *encounter.reshapes, std::nullopt, count};
      } else {
        logging_ = EncounterName{session.Seed(), encounter.n, std::nullopt};
      }
    }
  } catch (const std::exception& fault) {  // a line that cannot be made is not written either
    problem =
        "This encounter could not be written to the log " + log_->Path() + ": " + fault.what();
  }
  if (!problem.empty()) Report(problem);
  return problem;
}

std::size_t History::Keep(const std::string& text, std::optional<OwnedEncounter> rolled,
                          std::optional<std::size_t> after, std::optional<std::uint64_t> from) {
  Kept kept{text, text, logging_, std::move(rolled), nextId_++, false, from};
  logging_.reset();
  std::size_t at = after.has_value() ? *after + 1 : kept_.size();
  kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(at), std::move(kept));
  if (kept_.size() > kBound) {
    kept_.pop_front();
    ++firstKept_;
    if (current_ > 0) --current_;
    --at;
  }
  return at;
}

std::optional<std::uint64_t> History::PlaceOfId(std::uint64_t id) const {
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (kept_[i].id == id) return PlaceOf(i);
  }
  return std::nullopt;
}

void History::SetText(std::string text) {
  if (!kept_.empty()) kept_[current_].text = std::move(text);
}

// The whole text left under an encounter goes to the log when it differs from what the
// log holds for it, so the log has the notes as they were last left.
void History::WriteNotes() {
  if (kept_.empty()) return;
  Kept& kept = kept_[current_];
  if (log_ == nullptr || kept.text == kept.logged) return;
  if (!kept.name.has_value()) {
    // Its own line never reached the log, so nothing there can name it: said, once.
    if (!kept.toldUnlogged && kept.rolled.has_value())
      Report("The notes of this encounter cannot be written to the log " + log_->Path() +
             ": its own line could not be written");
    kept.toldUnlogged = true;
    return;
  }
  const EncounterName& name = *kept.name;
  const std::string what = name.n.has_value()
                               ? "The notes of encounter " + std::to_string(*name.n)
                               : "The notes of the encounter on line " + std::to_string(*name.line);
  std::string problem;
  try {
    problem = log_->Append(NotesLine(kept.text, name), what);
  } catch (const std::exception& fault) {
    problem = what + " could not be written to the log " + log_->Path() + ": " + fault.what();
  }
  // Taken, or waiting in the log's queue to be written in order; else tried again when
  // the encounter is next left, or the window closes.
  if (log_->Took()) kept.logged = kept.text;
  if (!problem.empty()) Report(problem);
}

bool History::Browse(std::size_t index) {
  if (kept_.empty() || index >= kept_.size() || index == current_) return false;
  WriteNotes();
  current_ = index;
  return true;
}

Shaped History::Reshape(std::size_t k, std::optional<int> face) {
  if (kept_.empty() || !kept_[current_].rolled.has_value()) return {};
  const std::size_t index = current_;
  if (k < 1 || k > kept_[index].rolled->draws.size()) return {};
  const OwnedEncounter& from = *kept_[index].rolled;
  const std::vector<DrawRecord> records = from.Records();
  Session& shaper = ShaperFor(from.seed);
  const Encounter* shaped = nullptr;
  try {
    const Encounter given = from.View(records);
    shaped = face.has_value() ? &shaper.Choose(given, k, *face) : shaper.Again(given, k);
  } catch (const std::exception& fault) {
    // A log line changed by hand may hold draws its selections do not roll.
    return {Shaped::Outcome::kRefused, fault.what()};
  }
  if (shaped == nullptr) return {Shaped::Outcome::kDecidesNothing, {}};
  if (std::equal(shaped->lines.begin(), shaped->lines.end(), from.lines.begin(), from.lines.end()))
    return {Shaped::Outcome::kUnchanged, {}};
  OwnedEncounter as(*shaped, shaper.Seed());
  std::string text = Joined(as.lines);
  const std::string logFailure = LogEncounter(shaper, *shaped);
  if (!logFailure.empty()) text += "\n\n" + logFailure;
  // The one shaped keeps its notes; the new one comes after it, so that going back finds it.
  WriteNotes();
  current_ = Keep(text, std::move(as), index, kept_[index].id);
  return {Shaped::Outcome::kKept, {}};
}

std::vector<FaceOutcome> History::Faces(std::size_t k) {
  if (kept_.empty() || !kept_[current_].rolled.has_value()) return {};
  const OwnedEncounter& from = *kept_[current_].rolled;
  if (k < 1 || k > from.draws.size()) return {};
  const std::vector<DrawRecord> records = from.Records();
  return ShaperFor(from.seed).Faces(from.View(records), k);
}

// The session that shapes an encounter of the session with this seed: the history's
// own, or one for an earlier session of a resumed log, so that its line names that one.
Session& History::ShaperFor(std::optional<std::uint64_t> seed) {
  if (seed == rolls_->Seed()) return *rolls_;
  auto found = shapers_.find(seed);
  if (found == shapers_.end()) {
    found =
        shapers_.emplace(seed, seed.has_value() ? Session::Seeded(*seed) : Session::Scripted({}))
            .first;
    found->second.UseTables(tables_);
  }
  return found->second;
}

void History::Reseed(std::uint64_t seed) {
  if (dice_ != nullptr) {
    rolls_.emplace(Session::WithDice(*dice_, seed));
  } else {
    rolls_.emplace(Session::Seeded(seed));
  }
  rolls_->UseTables(tables_);
}

std::vector<std::string> History::Resume(const Evening& evening,
                                         const std::function<void(double)>& progress) {
  if (rolls_->Rolled() != 0 || !kept_.empty())
    throw std::logic_error("an evening is resumed before anything is rolled");
  const ResumePlan& plan = evening.plan;
  const std::uint64_t ownSeed = Seed().value_or(0);
  // The history's own dice take the seed of the session it goes on with; dice of the
  // caller's own are the caller's to seed.
  if (plan.seed.has_value()) Reseed(*plan.seed);
  // Reshapings logged from here on count on from those the log holds.
  for (const auto& [of, count] : evening.reshapings) reshapings_[of] = count;
  const ResumeResult result = plan.seed.has_value() ? Replay(plan, *rolls_, ownSeed, progress)
                                                    : StartOver(evening, ownSeed);
  if (plan.seed.has_value() && result.newSession) Reseed(ownSeed);
  KeepResumed(evening);
  std::vector<std::string> said;
  for (const EveningFact& fact : evening.facts) said.push_back(Worded(fact));
  for (const EveningFact& fact : result.facts) said.push_back(Worded(fact));
  // The log's own house tables go on: its encounters name them.
  if (result.tables != nullptr) {
    if (tables_ != nullptr && tables_->Digest() != result.tables->Digest()) {
      said.push_back(
          "The house tables given are not those the log was rolled with: it goes "
          "on with the log's own.");
    }
    tablesLogged_ = result.tables->Digest();  // the log has them
  }
  // The session goes on with the log's own tables, else with those the window was given.
  UseTables(result.tables != nullptr ? result.tables : tables_);
  return said;
}

// The newest of the file's encounters, with their notes, the last one current; their
// places in the evening count the encounters read past.
void History::KeepResumed(const Evening& evening) {
  const std::size_t size = evening.entries.size();
  const std::size_t first = size > kBound ? size - kBound : 0;
  firstKept_ = evening.encounters - size + first + 1;
  std::map<std::uint64_t, std::uint64_t> idOfLine;
  for (std::size_t i = first; i < size; ++i) {
    const EveningEntry& entry = evening.entries[i];
    std::string text = entry.notes.value_or(Joined(entry.encounter.lines));
    std::optional<std::uint64_t> from;
    if (entry.from.has_value() && idOfLine.count(*entry.from) != 0) from = idOfLine[*entry.from];
    idOfLine[entry.line] = nextId_;
    kept_.push_back({text, text, entry.Name(), RolledAs(entry), nextId_++, false, from});
  }
  if (!kept_.empty()) current_ = kept_.size() - 1;
}

}  // namespace quendrel
