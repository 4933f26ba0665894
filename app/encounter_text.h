// An encounter as the game master left it, in the forms it is copied in: its notes apart
// from its own lines, and Markdown for chat and notes apps. Free of Qt, as the page's
// own copy of these rules is of the window.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quendrel {

// What was typed under an encounter: the text that follows its own lines where they stand
// unchanged at the top of `shown` (the empty lines between left out), else the whole of
// `shown`. Empty when nothing was typed.
std::string NotesOnly(std::span<const std::string> lines, std::string_view shown);

// The encounter as Markdown: the heading bold, every other line a paragraph of its own,
// and what was typed under it as a quote. Where the game master changed the encounter's
// own lines, the text shown is the encounter: its first line the heading, and no quote.
std::string EncounterMarkdown(std::span<const std::string> lines, std::string_view shown);

}  // namespace quendrel
