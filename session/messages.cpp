/*
 * Builds the refusals the front ends show, as plain strings returned to the caller. Most functions
 * only word a finding the caller has already made and check nothing themselves. The two kind
 * messages do more: one searches the kind names for a near spelling, the other walks the
 * selections to find tables that hold the kind. Draw messages share one helper, so a draw is named
 * alike whether counted from 0 or from 1.
 */
#include "session/messages.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "encounters/registry.h"
#include "record/names.h"

namespace quendrel {

std::string BadSeedMessage(std::string_view text, std::uint64_t largest) {
  if (largest == kLargestSeed) {
    return std::string("--seed takes an unsigned 64-bit number (") + kSeedRange + "), not '" +
           std::string(text) + "'";
  }
  return "--seed takes a number from 0 to " + std::to_string(largest) + ", not '" +
         std::string(text) + "'";
}

// The names must be in item order and not empty, since the index range is taken from their count:
// for the two streets the text reads "main, lesser or 0-1".
std::string BadSelectionMessage(std::string_view option, std::span<const std::string_view> names,
                                std::string_view value) {
  std::string text = std::string(option) + " must be one of ";
  for (std::size_t i = 0; i < names.size(); ++i) text.append(i == 0 ? "" : ", ").append(names[i]);
  return text + " or 0-" + std::to_string(names.size() - 1) + ", not '" + std::string(value) + "'";
}

namespace {

// A name as SameName compares it: small letters, without spaces, hyphens, underscores or
// colons.
std::string Compared(std::string_view name) {
  // EditDistance ignores case but counts separators as letters, so they are dropped first;
  // otherwise a hyphen typed for a space would count as a mistake. The characters dropped must
  // stay those SameName ignores.
  std::string compared;
  for (char c : name) {
    if (c != ' ' && c != '-' && c != '_' && c != ':') compared += AsciiLower(c);
  }
  return compared;
}

// The heading of the kind whose name is nearest a name mistyped, where one is near
// enough to be what was meant: a letter or two off, more in a long name.
std::optional<std::string_view> NearestKind(std::string_view name) {
  const std::string typed = Compared(name);
  // One more than the largest distance accepted, as a candidate must come in strictly below it.
  // Six letters typed allow 2 edits, sixteen allow 4.
  std::size_t best = std::max<std::size_t>(2, typed.size() / 4) + 1;
  std::optional<std::string_view> nearest;
  const auto consider = [&](std::string_view candidate, std::string_view heading) {
    const std::size_t distance = EditDistance(typed, Compared(candidate));
    // On a tie the earlier candidate stays. The heading is kept rather than the name that matched,
    // so "gypsys", two edits from "Gypsies", suggests "Circus/carnival/gypsies", which KindByName
    // accepts as well.
    if (distance < best) best = distance, nearest = heading;
  };
  for (const KindNames& entry : kKindNames) {
    for (const char* known : entry.names) {
      if (known != nullptr) consider(known, entry.heading);
    }
  }
  for (const InnerKind& inner : InnerKinds()) consider(inner.heading, inner.heading);
  return nearest;
}

}  // namespace

std::string UnknownKindMessage(std::string_view name) {
  if (name.empty()) return std::string("--kind needs a value: ") + kKindWanted;
  std::string names;
  std::size_t lineLength = 0;
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    // The comma is part of the entry before wrapping is decided, so no line can begin with one.
    const std::string kind =
        std::string(kKindNames[k].heading) + (k + 1 < kKindNames.size() ? "," : "");
    // The length so far includes the indent and the spaces between entries. The first line reaches
    // 72 with "Slaver,"; "Magician," would add 9 and make 81, so it opens the next line.
    if (lineLength + kind.size() > 76) {
      names += '\n';
      lineLength = 0;
    }
    names.append(lineLength == 0 ? "  " : " ").append(kind);
    lineLength += kind.size() + (lineLength == 0 ? 2 : 1);
  }
  const std::optional<std::string_view> nearest = NearestKind(name);
  return "--kind: there is no kind '" + std::string(name) + "'" +
         (nearest ? "; did you mean \"" + std::string(*nearest) + "\"?" : ".") +
         "\nThe kinds, as --odds names them:\n" + names +
         "\nor a kind's name in the JSON's \"kind\", such as \"Town\", or a townsperson's\n"
         "whole heading, such as \"Townsperson: Peasant\" (any case)";
}

std::string KindNotOnTableMessage(Kind kind, const LocationTable& chosen) {
  // A line per setting and street that has the kind, naming its lights; the Town has one
  // street for us, as its tables do not depend on it.
  std::string where;
  // Gathers the lights of one setting and street until its line is written. This relies on
  // AllSelections giving the lights of each pair together, with night last.
  std::string lights;
  for (const Selections& selections : AllSelections()) {
    if (selections.Setting == 0 && selections.Street != 0) continue;
    if (ChooseTable(selections)->Holds(kind)) {
      lights.append(lights.empty() ? "" : ", ").append(LightName(selections.Light));
    }
    // Night, index 2, closes the pair, so the line is written only now. A pair where no light has
    // the kind gets no line.
    if (selections.Light != 2 || lights.empty()) continue;
    where.append("\n  --setting ").append(SettingName(selections.Setting));
    if (selections.Setting != 0) where.append(" --street ").append(StreetName(selections.Street));
    where.append(" --light ").append(lights);
    // Without this the next street's line would also list this one's lights.
    lights.clear();
  }
  return "--kind: the table " + std::string(chosen.name) + " has no " +
         std::string(KindName(kind)) +
         (where.empty() ? "; no table has one" : "; the tables that have one:" + where);
}

std::string BadFaceMessage(std::string_view token) {
  return "--dice takes die faces separated by commas, such as 45,6,2; '" + std::string(token) +
         "' is not a face";
}

std::string TogetherMessage(std::string_view option, std::string_view other, std::string_view why) {
  return std::string(option) + " and " + std::string(other) +
         " cannot be given together: " + std::string(why);
}

std::string FacesLeftOverMessage(std::size_t left, std::size_t used) {
  return "the dice script has " + std::to_string(left) + (left == 1 ? " face" : " faces") +
         " left over after the last encounter (it used " + std::to_string(used) + ")";
}

namespace {

// "draw 4 (townsfolk activity)", or "encounter.draws[3] (townsfolk activity)".
std::string DrawName(std::size_t draw, std::string_view what, bool fromZero) {
  std::string name =
      fromZero ? "encounter.draws[" + std::to_string(draw) + "]" : "draw " + std::to_string(draw);
  // A draw recorded without a description gets no empty brackets.
  if (!what.empty()) name.append(" (").append(what) += ')';
  return name;
}

}  // namespace

std::string NoSuchDrawMessage(std::uint64_t draw, std::size_t draws, bool fromZero) {
  // The number goes through the text overload, so both forms share one wording.
  return NoSuchDrawMessage(std::to_string(draw), draws, fromZero);
}

std::string NoSuchDrawMessage(std::string_view draw, std::size_t draws, bool fromZero) {
  // One draw needs its own wording in both countings: a range of 0 to 0 or 1 to 1 would say
  // nothing. With four draws the places run 0 to 3 from zero, and 1 to 4 otherwise.
  const std::string count = std::to_string(draws) + (draws == 1 ? " draw" : " draws");
  if (fromZero) {
    return "encounter.draws has no place " + std::string(draw) + "; it has " + count +
           (draws == 1 ? ", at 0" : ", at 0 to " + std::to_string(draws - 1));
  }
  return "this encounter has no draw " + std::string(draw) + "; it has " + count +
         (draws == 1 ? "" : ", 1 to " + std::to_string(draws));
}

std::string ChosenFaceMessage(std::size_t draw, const DrawRecord& die, std::int64_t face,
                              bool fromZero) {
  return ChosenFaceMessage(draw, die, std::to_string(face), fromZero);
}

std::string ChosenFaceMessage(std::size_t draw, const DrawRecord& die, std::string_view face,
                              bool fromZero) {
  // The range comes from the recorded die: a 7 asked of a d6 is answered with "its faces are 1 to
  // 6, not 7".
  return DrawName(draw, die.what, fromZero) + " is a d" + std::to_string(die.sides) +
         ": its faces are 1 to " + std::to_string(die.sides) + ", not " + std::string(face);
}

// Tries no faces itself; the caller must have found that none of them changes the lines.
std::string DecidesNothingMessage(std::size_t draw, const DrawRecord& die, bool fromZero) {
  return DrawName(draw, die.what, fromZero) + ", a d" + std::to_string(die.sides) +
         ", decides nothing in this encounter: no face of it changes the lines";
}

std::string NotItsDiceMessage(std::size_t draw, const DrawRecord& given, int sides) {
  const std::string has =
      "the encounter has [" + std::to_string(given.sides) + "," + std::to_string(given.face) + "]";
  // Zero sides means the roll stopped early, so there is no die to name. Otherwise both dice are
  // shown: a recorded d6 showing 3 where the roll takes a d10 at draw 2 gives "draw 2 is a d10,
  // where the encounter has [6,3]".
  return "the encounter's draws are not the dice its selections roll: " +
         (sides == 0 ? "the roll ends before draw " + std::to_string(draw) + ", where " + has
                     : "draw " + std::to_string(draw) + " is a d" + std::to_string(sides) +
                           ", where " + has);
}

}  // namespace quendrel
