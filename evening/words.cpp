/*
 * Turns an EveningFact, a code with the values that go with it, into English text for the front
 * end. Worded picks a sentence by the code and fills in numbers from the fact. Codes it has no
 * case for go through its default to Why, which gives the reason a line was skipped, with Listed
 * and Described helping where names or an encounter must be spelled out. Nothing is kept between
 * calls, and what a field such as count or n means depends on the code.
 */
#include "evening/words.h"

#include <span>
#include <string_view>

#include "record/names.h"

namespace quendrel {
namespace {

// The separator goes in before a name once the list has text, so none leads or trails; an empty
// span gives an empty string.
std::string Listed(std::span<const std::string_view> names) {
  std::string list;
  for (const std::string_view name : names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// A line number wins over the other fields. Without one, seed and reshape appear only where set,
// as in "seed 7, n 3, reshape 2", while n is always written, as 0 where it is missing.
std::string Described(const EncounterName& name) {
  if (name.line) return "line " + std::to_string(*name.line);
  std::string text;
  if (name.seed) text = "seed " + std::to_string(*name.seed) + ", ";
  text += "n " + std::to_string(name.n.value_or(0));
  if (name.reshape) text += ", reshape " + std::to_string(*name.reshape);
  return text;
}

// Why a line was skipped, after "line N cannot be read: ".
std::string Why(const EveningFact& fact) {
  using Code = EveningFactCode;
  switch (fact.code) {
    case Code::kNotJson: return "it is not JSON";
    case Code::kCutShort: return "it is cut short (the file ends inside it)";
    case Code::kNotAnObject: return "it is not a JSON object";
    case Code::kBrokenUtf8: return "it is not UTF-8 text";
    // Here and in the next case count is the limit that was passed, not the size the line had.
    case Code::kLineTooLong: return "it is longer than " + std::to_string(fact.count) + " bytes";
    case Code::kTooManyDraws: return "it has more than " + std::to_string(fact.count) + " draws";
    case Code::kNeither:
      return "it is neither an encounter (with \"lines\", \"setting\", \"street\" and \"light\") "
             "nor notes (with \"notes\" and \"of\")";
    case Code::kBadLines: return "its \"lines\" are not a list of texts";
    case Code::kBadItem: {
      // The key picks the table of allowed names, and any key but "setting" and "street" gets the
      // light names. The conversions to span give the arms one type, whatever the lengths of the
      // tables.
      const std::span<const std::string_view> names =
          fact.key == "setting"  ? std::span<const std::string_view>(kSettingNames)
          : fact.key == "street" ? std::span<const std::string_view>(kStreetNames)
                                 : std::span<const std::string_view>(kLightNames);
      return "its \"" + fact.key + "\" is " + fact.value + ", none of " + Listed(names);
    }
    case Code::kBadSeed: return "its \"seed\" is not a whole number from 0 to 2^64 - 1";
    case Code::kBadN: return "its \"n\" is not a place in a session, from 1";
    case Code::kBadNotes: return "its \"notes\" are not a text";
    case Code::kBadOf:
      return "its \"of\" does not name an encounter by \"seed\" and \"n\", by \"n\", or by "
             "\"line\"";
    case Code::kNotesNameNone:
      return "its notes name no encounter of this log (" + Described(fact.name) + ")";
    case Code::kBadHouse: return "its \"house\" has no \"digest\" and \"text\" that are texts";
    case Code::kHouseDigest:
      return "its house tables are not those of its \"digest\": the encounters that name "
             "them are rolled without them";
    case Code::kHouseProblems:
      // Here n is a line within the house tables; the log's own line is fact.line, which Worded
      // puts in front.
      return "its house tables cannot be read (" + std::to_string(fact.count) + " problems; line " +
             std::to_string(fact.n) + " of them: " + fact.value + ")";
    // A code worded in neither switch ends here, and its text stops after "cannot be read: ". A
    // new code therefore needs a case here or in Worded.
    default: return {};
  }
}

}  // namespace

std::string Worded(const EveningFact& fact) {
  using Code = EveningFactCode;
  const std::string seed = std::to_string(fact.seed);
  switch (fact.code) {
    case Code::kNoEveningLine:
      return "not one line of it is a line of JSON: it is no evening's log, and it is left as it "
             "is.";
    case Code::kMoreSkipped:
      return std::to_string(fact.count) + " more lines cannot be read, the last of them line " +
             std::to_string(fact.line) + ".";
    case Code::kNoEncounters:
      return "The log holds no encounters: a new session starts, seed " + seed + ".";
    case Code::kNoSeed:
      return "No encounter of this log has a seed (a dice script's have none): its " +
             std::to_string(fact.count) +
             " encounters are in the history, and a new session "
             "starts, seed " +
             seed + ".";
    case Code::kGap:
      return "Encounter " + std::to_string(fact.n) + " of seed " + seed + " is not in the log.";
    case Code::kUnknownKind:
      return "Encounter " + std::to_string(fact.n) + " of seed " + seed +
             " was rolled for a kind this program does not know.";
    case Code::kOtherwise:
      // One encounter is named by its line with "comes"; for more, count is given with the first
      // line and "come". The parentheses are needed because ?: binds more loosely than +.
      return "Rolled again, " +
             (fact.count == 1 ? "the encounter of line " + std::to_string(fact.line) + " comes"
                              : std::to_string(fact.count) + " encounters (the first on line " +
                                    std::to_string(fact.line) + ") come") +
             " out otherwise than the log has it: the log was changed, or written by another "
             "version. The session goes on as this version rolls those selections.";
    case Code::kSessions:
      return std::to_string(fact.count) + " sessions in this log; the last, seed " + seed +
             ", goes on.";
    // Here count is the encounter the session has reached, 0 for none, and n is the next one. Seed
    // 7 with count 4 and n 5 reads "after encounter 4: the next roll is encounter 5".
    case Code::kContinuing: {
      std::string where = "Continuing the session of seed " + seed + " " +
                          (fact.count == 0 ? std::string("from its start")
                                           : "after encounter " + std::to_string(fact.count));
      if (fact.oneSelection) {
        return where + ": the next roll is encounter " + std::to_string(fact.n) +
               " of quendrel-roll --seed " + seed + ".";
      }
      return where + ": the next roll is its encounter " + std::to_string(fact.n) +
             " (its encounters were rolled on more than one selection, so quendrel-roll "
             "--seed " +
             seed + " gives them only with each one's own).";
    }
    case Code::kNewSession:
      // With seed 7, count 3 and n 5 it reads "only up to encounter 3 of the 5 the log holds". The
      // new session's seed comes from newSeed, as seed is still the old one.
      return (fact.count == 0 ? "Seed " + seed +
                                    " cannot be rolled again from its start (the log holds it "
                                    "up to encounter " +
                                    std::to_string(fact.n) + ")"
                              : "Seed " + seed + " can be rolled again only up to encounter " +
                                    std::to_string(fact.count) + " of the " +
                                    std::to_string(fact.n) + " the log holds") +
             "; so that no number of the log comes twice, a new session starts, seed " +
             std::to_string(fact.newSeed) + ".";
    // Skipped lines arrive here, worded as a fragment with no full stop, unlike the sentences
    // above.
    default: return "line " + std::to_string(fact.line) + " cannot be read: " + Why(fact);
  }
}

}  // namespace quendrel
