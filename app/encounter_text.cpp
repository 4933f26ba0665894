/*
 * Decides what of a shown text is the encounter and what was typed under it, by joining the
 * encounter's lines and comparing them with the top of that text. Where they match up to a line's
 * end, the rest is notes; otherwise the shown text is taken whole. The Markdown form uses the same
 * test, then trims and escapes line by line and takes its quote from NotesOnly. The helpers pass
 * views, so the strings behind them must outlive the lists made from them.
 */
#include "app/encounter_text.h"

#include <cctype>
#include <vector>

namespace quendrel {
namespace {

std::string Joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    // Told by address, not by whether the text is still empty, so an empty first line keeps its
    // newline.
    if (&line != &lines.front()) text += '\n';
    text += line;
  }
  return text;
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    // Empty pieces are kept: "a\n" gives "a" and "", and an empty text gives one empty line.
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A line as Markdown shows it as it reads: the characters that would start emphasis,
// code, a link or raw HTML are escaped, and so is whatever at its start would make it a
// heading, a quote, a list or a rule ("3. ", "- ", "# ").
std::string Escaped(std::string_view line) {
  std::string out;
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool inline_mark = c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' ||
                             c == ']' || c == '<' || c == '>' || c == '~';
    // The mark after leading digits is escaped, not the digits: "12. Rats" has digits = 2 and
    // becomes "12\. Rats".
    const bool block_mark = (i == 0 && (c == '#' || c == '-' || c == '+' || c == '=')) ||
                            (i == digits && digits > 0 && (c == '.' || c == ')'));
    if (inline_mark || block_mark) out += '\\';
    out += c;
  }
  return out;
}

void Paragraphs(std::string& out, const std::vector<std::string_view>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (!line.empty()) out += "\n\n" + Escaped(line);
  }
}

}  // namespace

std::string NotesOnly(std::span<const std::string> lines, std::string_view shown) {
  const std::string own = Joined(lines);
  // The match must end where a line ends, or "A rat" would be found standing in "A rats' nest".
  const bool standing = shown.substr(0, own.size()) == own &&
                        (shown.size() == own.size() || shown[own.size()] == '\n');
  const std::string_view rest = standing ? shown.substr(own.size()) : shown;
  const std::size_t first = rest.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = rest.find_last_not_of(" \t\r\n");
  // From the start of the line the notes begin on, so their own indent stays.
  const std::size_t lineStart = rest.rfind('\n', first);
  // For "\n\n  hide\n", first is 4 and lineStart 1, so the result is "  hide".
  const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  return std::string(rest.substr(from, last - from + 1));
}

std::string EncounterMarkdown(std::span<const std::string> lines, std::string_view shown) {
  const std::string own = Joined(lines);
  // With no lines the joined text is empty and would match a text starting with a newline, leaving
  // no heading to find.
  const bool standing = !lines.empty() && shown.substr(0, own.size()) == own &&
                        (shown.size() == own.size() || shown[own.size()] == '\n');
  std::vector<std::string_view> encounter;
  if (standing) {
    for (const std::string& line : lines) encounter.push_back(line);
  } else {
    encounter = Split(shown);
  }
  std::size_t heading = 0;
  while (heading < encounter.size() && Trimmed(encounter[heading]).empty()) ++heading;
  if (heading == encounter.size()) return {};
  std::string out = "**" + Escaped(Trimmed(encounter[heading])) + "**";
  Paragraphs(out, encounter, heading + 1);
  if (standing) {
    const std::string notes = NotesOnly(lines, shown);
    if (!notes.empty()) {
      out += "\n";
      for (const std::string_view line : Split(notes)) {
        const std::string_view text = Trimmed(line);
        // A blank line inside the notes keeps a bare ">", so the quote stays in one piece.
        out += text.empty() ? "\n>" : "\n> " + Escaped(text);
      }
    }
  }
  return out + "\n";
}

}  // namespace quendrel
