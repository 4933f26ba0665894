// An encounter and an evening in the forms they are copied and exported in: the notes apart
// from an encounter's own lines, Markdown for chat and notes apps, the evening's text, and
// its JSON Lines (docs/evening-format.md), written alike for the window and the page.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/desk.h"
#include "evening/evening.h"
#include "session/owned_encounter.h"

namespace quendrel {

// What was typed under an encounter: the text that follows its own lines where they stand
// unchanged at the top of `shown` (the empty lines between left out), else the whole of
// `shown`. Empty when nothing was typed.
std::string NotesOnly(std::span<const std::string> lines, std::string_view shown);

// The encounter as Markdown: the heading bold, every other line a paragraph of its own,
// and what was typed under it as a quote. Where the game master changed the encounter's
// own lines, the text shown is the encounter: its first line the heading, and no quote.
std::string EncounterMarkdown(std::span<const std::string> lines, std::string_view shown);

// A line as Markdown shows it as it reads, marks escaped.
std::string MarkdownEscaped(std::string_view line);

// A place as the window's radio groups name it: "Poor Quarter, Main Street, Day".
std::string PlaceName(const Selections& selections);

// Whether the bytes are UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text);
// A text of UTF-8 as a JSON string, escaped as the evening's lines escape it: the quote,
// the backslash and the five short escapes, other control characters as \u00xx.
void AppendJsonText(std::string& out, std::string_view text);

// A notes line naming its encounter, with its newline. Text that is not UTF-8 throws
// std::invalid_argument.
std::string NotesLine(std::string_view notes, const EncounterName& of);

// One encounter of an export: its JSON line as the file holds it, what it was rolled as,
// and the text the game master left for it (none: its lines as they are).
struct ExportedEncounter {
  std::string_view line;
  const OwnedEncounter* encounter = nullptr;
  std::optional<std::string_view> shown;
  // A reshaped one: the number in this export (from 1) of the one it came from, if known.
  std::optional<std::uint64_t> from;
};

// Where a part of an export written in parts stands: the encounters and lines written
// before it, and how many of those reshape each encounter. Each writer moves it on, so
// that the parts, one after another, are the export written whole.
struct ExportPlace {
  std::uint64_t encounters = 0;
  std::uint64_t lines = 0;
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings;
};

// The evening as a file ReadEvening and the window's --resume open: each encounter's line
// as written, and after it a notes line where the text left differs from its lines.
std::string EveningJsonLines(std::span<const ExportedEncounter> encounters);
// As text, each encounter under its number and place, notes and all, between "---" lines.
std::string EveningText(std::span<const ExportedEncounter> encounters);
// As Markdown, each encounter under its number and place, its notes quoted.
std::string EveningMarkdown(std::span<const ExportedEncounter> encounters);

// The same, for the next part of an export written in parts.
std::string EveningJsonLines(std::span<const ExportedEncounter> encounters, ExportPlace& place);
std::string EveningText(std::span<const ExportedEncounter> encounters, ExportPlace& place);
std::string EveningMarkdown(std::span<const ExportedEncounter> encounters, ExportPlace& place);

}  // namespace quendrel
