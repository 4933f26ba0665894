// What the front ends say of the values and dice they are given, in the roller's words
// and without the program's name in front or the hint to --help after it: the roller,
// the window and the web module refuse alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"
#include "record/seed.h"

namespace quendrel {

// A text that is no seed from 0 to `largest`: with the default, the roller's message; a
// front end that takes fewer seeds (the web module takes those below kChosenSeedLimit)
// names its own range.
std::string BadSeedMessage(std::string_view text, std::uint64_t largest = kLargestSeed);

// A value of `option` (--setting, --street, --light) that is none of its items' names or
// indexes.
std::string BadSelectionMessage(std::string_view option, std::span<const std::string_view> names,
                                std::string_view value);

// What --kind wants, as the message for a name left empty says.
inline constexpr char kKindWanted[] = "the name of a kind, such as aristocrat or town-watch";

// A name that is no kind: it lists the kinds, so it runs to several lines. An empty name
// is taken as none given, as the roller takes `--kind ''`.
std::string UnknownKindMessage(std::string_view name);

// A kind the chosen table never reaches: where it can be met, a line per street, in the
// options that choose it.
std::string KindNotOnTableMessage(Kind kind, const LocationTable& chosen);

// What --dice wants, as the message for a script left empty says.
inline constexpr char kDiceWanted[] = "die faces separated by commas, such as 45,6,2";

// Why --seed, --dice and --dice-file exclude each other.
inline constexpr char kDiceSourcesWhy[] = "each says where the dice come from";

// A --dice token that is no face: not a whole number that fits an int.
std::string BadFaceMessage(std::string_view token);

// Two options given together that exclude each other, and why.
std::string TogetherMessage(std::string_view option, std::string_view other, std::string_view why);

// A dice script with faces left over after the last encounter.
std::string FacesLeftOverMessage(std::size_t left, std::size_t used);

// Shaping an encounter. A draw is named as the front end counts them: from 1, as the
// roller's messages count draws, or `fromZero`, as the places of the web module's
// `encounter.draws` are counted.

// A draw the encounter does not have; it has `draws`. The draw as a number, or as the
// text a caller gave (the module's places may be negative, or beyond any integer type).
std::string NoSuchDrawMessage(std::uint64_t draw, std::size_t draws, bool fromZero = false);
std::string NoSuchDrawMessage(std::string_view draw, std::size_t draws, bool fromZero);

// A face chosen for a draw that its die does not have; the face as a number or as text.
std::string ChosenFaceMessage(std::size_t draw, const DrawRecord& die, std::int64_t face,
                              bool fromZero = false);
std::string ChosenFaceMessage(std::size_t draw, const DrawRecord& die, std::string_view face,
                              bool fromZero);

// What a front end shows where a die's faces, every one tried, leave the lines as they
// are: the die is drawn, but this encounter's path does not read it.
inline constexpr char kDecidesNothing[] = "this die decides nothing in this encounter";

// The same, naming the draw.
std::string DecidesNothingMessage(std::size_t draw, const DrawRecord& die, bool fromZero = false);

// An encounter given to be reshaped whose draws are not the dice its selections roll:
// the die drawn at `draw` (from 1) has `sides`, the encounter's has other sides or a
// face off it; `sides` 0: the roll ended before that draw.
std::string NotItsDiceMessage(std::size_t draw, const DrawRecord& given, int sides);

}  // namespace quendrel
