/*
 * Builds the export text of encounters as strings, without touching files. The span-level writers
 * walk the encounters in order and advance a shared ExportPlace, whose counts decide numbering and
 * separators, so parts must be written in sequence with the same place. For JSON Lines the stored
 * line is copied and a notes line follows where the shown text differs. Text and Markdown share
 * one heading, and Markdown goes on through EncounterMarkdown, which splits off typed notes with
 * NotesOnly. Both compare the shown text with the encounter's own lines joined by newlines.
 */
#include "evening/writers.h"

#include <array>
#include <cctype>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "evening/json.h"

namespace quendrel {
namespace {

// No newline follows the last line, which the prefix tests below rely on. Addresses are compared
// rather than contents, so a line equal to the first still gets its separator.
std::string Joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (&line != &lines.front()) text += '\n';
    text += line;
  }
  return text;
}

// Empty lines are kept: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty line.
// The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

// The carriage return counts as blank, so lines from CRLF text come out without it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Escaped(std::string_view line) { return MarkdownEscaped(line); }

// The blank line before each paragraph keeps Markdown from running neighbouring lines together.
void Paragraphs(std::string& out, const std::vector<std::string_view>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string_view line = Trimmed(lines[i]);
    if (!line.empty()) out += "\n\n" + Escaped(line);
  }
}

}  // namespace

// The characters that would start emphasis, code, a link or raw HTML are escaped, and so
// is whatever at its start would make it a heading, a quote, a list or a rule ("3. ",
// "- ", "# ").
std::string MarkdownEscaped(std::string_view line) {
  std::string out;
  // The length of the leading run of digits, which is where a list number's mark would stand. For
  // "12) Guards" it is 2, so the parenthesis at index 2 is escaped and the line becomes "12\)
  // Guards".
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool inline_mark = c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' ||
                             c == ']' || c == '<' || c == '>' || c == '~';
    const bool block_mark = (i == 0 && (c == '#' || c == '-' || c == '+' || c == '=')) ||
                            (i == digits && digits > 0 && (c == '.' || c == ')'));
    if (inline_mark || block_mark) out += '\\';
    out += c;
  }
  return out;
}

std::string NotesOnly(std::span<const std::string> lines, std::string_view shown) {
  const std::string own = Joined(lines);
  // A matching prefix is not enough: the own text must end where `shown` ends or at a newline.
  // With own text "Guard", a shown "Guards" counts as changed. The size test comes first, so the
  // index is read only when there is a character there.
  const bool standing = shown.substr(0, own.size()) == own &&
                        (shown.size() == own.size() || shown[own.size()] == '\n');
  const std::string_view rest = standing ? shown.substr(own.size()) : shown;
  const std::size_t first = rest.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = rest.find_last_not_of(" \t\r\n");
  // From the start of the line the notes begin on, so their own indent stays.
  const std::size_t lineStart = rest.rfind('\n', first);
  // For a rest of "\n\n  foo" the first visible character is at 4 and the newline before it at 1,
  // so the notes start at 2 and keep their two spaces.
  const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  return std::string(rest.substr(from, last - from + 1));
}

std::string EncounterMarkdown(std::span<const std::string> lines, std::string_view shown) {
  const std::string own = Joined(lines);
  // Without own lines the joined text is empty and would match a `shown` that opens with a
  // newline; the text would then be lost, as there would be no line to take a heading from.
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
        // A blank line still carries its mark, so the quote is not broken in two.
        out += text.empty() ? "\n>" : "\n> " + Escaped(text);
      }
    }
  }
  return out + "\n";
}

std::string PlaceName(const Selections& selections) {
  static constexpr std::array<std::string_view, 4> kSettings{"Town", "Poor Quarter",
                                                             "Merchant Quarter", "Wealthy Quarter"};
  static constexpr std::array<std::string_view, 2> kStreets{"Main Street", "Lesser Street"};
  static constexpr std::array<std::string_view, 3> kLights{"Day", "Evening", "Night"};
  // An index outside its list reads "?" instead of failing, as in "?, Main Street, Day" for a
  // Setting of 4.
  const auto name = [](auto& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < names.size()
               ? std::string(names[static_cast<std::size_t>(index)])
               : std::string("?");
  };
  return name(kSettings, selections.Setting) + ", " + name(kStreets, selections.Street) + ", " +
         name(kLights, selections.Light);
}

bool IsUtf8(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    if (static_cast<unsigned char>(*at) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = json::Utf8Length(at, end);
    // A length of 0 marks a malformed sequence; it must end the loop, as `at` would otherwise stop
    // advancing.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void AppendJsonText(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[static_cast<unsigned char>(c) >> 4];
          out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string NotesLine(std::string_view notes, const EncounterName& of) {
  // Checked here because AppendJsonText copies bytes from 0x80 up unchanged.
  if (!IsUtf8(notes)) throw std::invalid_argument("the notes are not valid UTF-8");
  std::string line = R"({"notes":)";
  AppendJsonText(line, notes);
  line += R"(,"of":{)";
  // A line number wins over the other fields, giving "of":{"line":4}; otherwise the form is
  // "of":{"seed":7,"n":2,"reshape":1}, with seed and reshape left out when unset.
  if (of.line) {
    line += R"("line":)" + std::to_string(*of.line);
  } else {
    if (of.seed) line += R"("seed":)" + std::to_string(*of.seed) + ",";
    line += R"("n":)" + std::to_string(of.n.value_or(0));
    if (of.reshape) line += R"(,"reshape":)" + std::to_string(*of.reshape);
  }
  return line + "}}\n";
}

namespace {

std::string ShownOf(const ExportedEncounter& e) {
  return e.shown ? std::string(*e.shown) : Joined(e.encounter->lines);
}

// "No. 3: Poor Quarter, Main Street, Day", and what it was reshaped from.
std::string Heading(const ExportedEncounter& e, std::size_t number) {
  std::string heading = "No. ";
  heading.append(std::to_string(number)).append(": ").append(PlaceName(e.encounter->selections));
  if (e.from) {
    heading += " \u00b7 reshaped from No. " + std::to_string(*e.from);
  } else if (e.encounter->reshapes) {
    heading += " \u00b7 reshaped";
  }
  return heading;
}

}  // namespace

std::string EveningJsonLines(std::span<const ExportedEncounter> encounters, ExportPlace& place) {
  std::string out;
  std::uint64_t& number = place.lines;
  auto& reshapings = place.reshapings;
  for (const ExportedEncounter& e : encounters) {
    out.append(e.line).append(1, '\n');
    ++number;
    ++place.encounters;
    const OwnedEncounter& encounter = *e.encounter;
    std::optional<std::uint64_t> reshape;
    // Counted before the skip below, since reshapings without notes count too: if only the third
    // reshaping of an encounter has notes, it must be named 3.
    if (encounter.reshapes) reshape = ++reshapings[{encounter.seed, *encounter.reshapes}];
    // An emptied text differs from non-empty lines, so it still gets a notes line, with "" as its
    // notes.
    if (!e.shown || *e.shown == Joined(encounter.lines)) continue;
    EncounterName of{std::nullopt, std::nullopt, number};
    if (encounter.reshapes) {
      of = {encounter.seed, encounter.reshapes, std::nullopt, reshape};
    } else if (encounter.n) {
      of = {encounter.seed, encounter.n, std::nullopt};
    }
    // NotesLine throws on text that is not UTF-8, and by then `place` has already counted this
    // encounter.
    out += NotesLine(*e.shown, of);
    ++number;
  }
  return out;
}

std::string EveningText(std::span<const ExportedEncounter> encounters, ExportPlace& place) {
  std::string out;
  for (const ExportedEncounter& e : encounters) {
    // Tested on the place, not the loop, so a later part opens with the separator that the part
    // before it left off.
    if (place.encounters > 0) out += "---\n";
    std::string shown = ShownOf(e);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
    out.append(Heading(e, ++place.encounters)).append("\n\n").append(shown).append(1, '\n');
  }
  return out;
}

std::string EveningMarkdown(std::span<const ExportedEncounter> encounters, ExportPlace& place) {
  std::string out;
  for (const ExportedEncounter& e : encounters) {
    // The leading newline leaves a blank line above the rule; "---" directly under a line of text
    // would turn that text into a heading.
    if (place.encounters > 0) out += "\n---\n\n";
    out.append(1, '*').append(MarkdownEscaped(Heading(e, ++place.encounters))).append("*\n\n");
    out.append(EncounterMarkdown(e.encounter->lines, ShownOf(e)));
  }
  return out;
}

std::string EveningJsonLines(std::span<const ExportedEncounter> encounters) {
  // A fresh place starts the numbering at 1 and writes no separator before the first encounter.
  ExportPlace place;
  return EveningJsonLines(encounters, place);
}

std::string EveningText(std::span<const ExportedEncounter> encounters) {
  ExportPlace place;
  return EveningText(encounters, place);
}

std::string EveningMarkdown(std::span<const ExportedEncounter> encounters) {
  ExportPlace place;
  return EveningMarkdown(encounters, place);
}

}  // namespace quendrel
