/*
 * Builds the texts that tell a user why an option, a kind, a die face or a draw cannot be taken.
 * Each function only returns a string, which its caller must show. The two kind messages walk the
 * name table and the selections, so their lists follow the data. Several draw messages share
 * fromZero, which picks between naming a draw by its number and by its place in encounter.draws,
 * and the numeric overloads hand on to the text ones.
 */
#include "session/messages.h"

#include "record/names.h"

namespace quendrel {

std::string BadSeedMessage(std::string_view text, std::uint64_t largest) {
  // Only the full range is worded as 64-bit; a caller with a lower limit, say 100, gets "from 0 to
  // 100".
  if (largest == kLargestSeed) {
    return std::string("--seed takes an unsigned 64-bit number (") + kSeedRange + "), not '" +
           std::string(text) + "'";
  }
  return "--seed takes a number from 0 to " + std::to_string(largest) + ", not '" +
         std::string(text) + "'";
}

std::string BadSelectionMessage(std::string_view option, std::span<const std::string_view> names,
                                std::string_view value) {
  std::string text = std::string(option) + " must be one of ";
  for (std::size_t i = 0; i < names.size(); ++i) text.append(i == 0 ? "" : ", ").append(names[i]);
  // The last index is one less than the count, so names must not be empty: the three lights give
  // "day, evening, night or 0-2".
  return text + " or 0-" + std::to_string(names.size() - 1) + ", not '" + std::string(value) + "'";
}

std::string UnknownKindMessage(std::string_view name) {
  if (name.empty()) return std::string("--kind needs a value: ") + kKindWanted;
  std::string names;
  std::size_t lineLength = 0;
  for (const KindNames& entry : kKindNames) {
    const std::string_view kind = KindName(entry.kind);
    // The first line is 74 long after Beggar; Soldier's 7 would make 81, so it opens the next
    // line.
    if (lineLength + kind.size() > 76) {
      names += '\n';
      lineLength = 0;
    }
    names.append(lineLength == 0 ? "  " : " ").append(kind);
    // Zero still marks a fresh line here, so the two-space indent is counted before lineLength
    // grows.
    lineLength += kind.size() + (lineLength == 0 ? 2 : 1);
  }
  return "--kind: there is no kind '" + std::string(name) +
         "'. The kinds, as --odds names them:\n" + names +
         "\nor a kind's heading as the output shows it, such as \"town watch\", \"non-human\" "
         "or \"Townsperson: Peasant\" (any case)";
}

std::string KindNotOnTableMessage(Kind kind, const LocationTable& chosen) {
  // A line per setting and street that has the kind, naming its lights; the Town has one
  // street for us, as its tables do not depend on it.
  std::string where;
  std::string lights;
  // lights gathers over one street's turns, so AllSelections must give its three lights in a row
  // with night, 2, last.
  for (const Selections& selections : AllSelections()) {
    if (selections.Setting == 0 && selections.Street != 0) continue;
    if (ChooseTable(selections)->Holds(kind)) {
      lights.append(lights.empty() ? "" : ", ").append(LightName(selections.Light));
    }
    // Before night the list may be incomplete, and a street without the kind gets no line.
    if (selections.Light != 2 || lights.empty()) continue;
    where.append("\n  --setting ").append(SettingName(selections.Setting));
    if (selections.Setting != 0) where.append(" --street ").append(StreetName(selections.Street));
    where.append(" --light ").append(lights);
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
  // draw is already counted the caller's way: the fourth draw comes as 3 with fromZero and as 4
  // without, and nothing is converted here.
  std::string name =
      fromZero ? "encounter.draws[" + std::to_string(draw) + "]" : "draw " + std::to_string(draw);
  if (!what.empty()) name.append(" (").append(what) += ')';
  return name;
}

}  // namespace

std::string NoSuchDrawMessage(std::uint64_t draw, std::size_t draws, bool fromZero) {
  // The text overload prints what it is given, so it can also show a number too large for an
  // integer.
  return NoSuchDrawMessage(std::to_string(draw), draws, fromZero);
}

std::string NoSuchDrawMessage(std::string_view draw, std::size_t draws, bool fromZero) {
  const std::string count = std::to_string(draws) + (draws == 1 ? " draw" : " draws");
  // draws must be at least 1, as draws - 1 would wrap round at 0. Five draws read "at 0 to 4" here
  // and "1 to 5" below.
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
  return DrawName(draw, die.what, fromZero) + " is a d" + std::to_string(die.sides) +
         ": its faces are 1 to " + std::to_string(die.sides) + ", not " + std::string(face);
}

std::string DecidesNothingMessage(std::size_t draw, const DrawRecord& die, bool fromZero) {
  return DrawName(draw, die.what, fromZero) + ", a d" + std::to_string(die.sides) +
         ", decides nothing in this encounter: no face of it changes the lines";
}

std::string NotItsDiceMessage(std::size_t draw, const DrawRecord& given, int sides) {
  const std::string has =
      "the encounter has [" + std::to_string(given.sides) + "," + std::to_string(given.face) + "]";
  // A sides of 0 is no die but the mark that the roll ended early, leaving the given draw without
  // a counterpart.
  return "the encounter's draws are not the dice its selections roll: " +
         (sides == 0 ? "the roll ends before draw " + std::to_string(draw) + ", where " + has
                     : "draw " + std::to_string(draw) + " is a d" + std::to_string(sides) +
                           ", where " + has);
}

}  // namespace quendrel
