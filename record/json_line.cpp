#include "record/json_line.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "record/names.h"

namespace quendrel {
namespace {

// The length of the well-formed UTF-8 sequence that starts at `p`, or 0.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
  const auto left = static_cast<std::size_t>(end - p);
  const auto in = [](unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
  };
  const unsigned char lead = p[0];
  if (in(lead, 0xC2, 0xDF)) return left >= 2 && in(p[1], 0x80, 0xBF) ? 2 : 0;
  if (in(lead, 0xE0, 0xEF)) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    return left >= 3 && in(p[1], low, high) && in(p[2], 0x80, 0xBF) ? 3 : 0;
  }
  if (in(lead, 0xF0, 0xF4)) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    return left >= 4 && in(p[1], low, high) && in(p[2], 0x80, 0xBF) && in(p[3], 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Whether any of the eight bytes of `word` is a control character, a quote, a
// backslash or not ASCII, by the classic bit tricks. A borrow runs on only from a byte
// that is itself one of those, so the answer for the word is exact.
constexpr bool NeedsCare(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::uint64_t quote = word ^ (kOnes * '"');
  const std::uint64_t backslash = word ^ (kOnes * '\\');
  const std::uint64_t found = (word - kOnes * 0x20) | (quote - kOnes) | (backslash - kOnes) | word;
  return (found & kHigh) != 0;
}

// The bytes a JSON string cannot hold as they are: control characters, the quote, the
// backslash; and the bytes of UTF-8 sequences, which are checked.
constexpr std::array<bool, 256> kCare = [] {
  std::array<bool, 256> care{};
  for (std::size_t c = 0; c < 256; ++c) care[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
  return care;
}();

// A JSON string as the roller has always written it: the five short escapes, other
// control characters as \u00xx in lower case, everything else (UTF-8 too) as it is.
// Writes at `to`, which has room for 2 + 6 * text.size() bytes; gives the end.
char* WriteQuoted(char* to, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  *to++ = '"';
  while (true) {
    // Eight plain bytes at a time: most text has nothing to escape.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (NeedsCare(word)) break;
      std::memcpy(to, &word, 8);
      p += 8;
      to += 8;
    }
    if (p == end) break;
    // A tail shorter than eight bytes, in a text of eight or more: the text's last
    // eight bytes as one word, overlapping bytes already written the same way, rather
    // than a loop whose length no branch predictor can guess.
    if (end - p < 8 && end - reinterpret_cast<const unsigned char*>(text.data()) >= 8) {
      std::uint64_t word;
      std::memcpy(&word, end - 8, 8);
      if (!NeedsCare(word)) {
        std::memcpy(to + (end - p) - 8, &word, 8);
        to += end - p;
        break;
      }
    }
    const unsigned char c = *p;
    if (!kCare[c]) {
      *to++ = static_cast<char>(c);
      ++p;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(p, end);
      if (length == 0) {
        throw std::invalid_argument(
            "an encounter line is not valid UTF-8 (byte " + std::to_string(c) + " at index " +
            std::to_string(p - reinterpret_cast<const unsigned char*>(text.data())) + ")");
      }
      std::memcpy(to, p, length);
      p += length;
      to += length;
      continue;
    }
    *to++ = '\\';
    switch (c) {
      case '"': *to++ = '"'; break;
      case '\\': *to++ = '\\'; break;
      case '\b': *to++ = 'b'; break;
      case '\f': *to++ = 'f'; break;
      case '\n': *to++ = 'n'; break;
      case '\r': *to++ = 'r'; break;
      case '\t': *to++ = 't'; break;
      default:
        *to++ = 'u';
        *to++ = '0';
        *to++ = '0';
        *to++ = kHex[c >> 4];
        *to++ = kHex[c & 0xF];
    }
    ++p;
  }
  *to++ = '"';
  return to;
}

// The schema is fixed, so the line is written with raw writes into memory that has room
// for the worst case: no document, no bookkeeping of nesting.
class LineWriter {
 public:
  explicit LineWriter(char* at) : at_(at) {}
  char* End() const { return at_; }

  LineWriter& Raw(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
    return *this;
  }
  LineWriter& Raw(char c) {
    *at_++ = c;
    return *this;
  }
  LineWriter& Text(std::string_view text) {
    at_ = WriteQuoted(at_, text);
    return *this;
  }
  template <typename Integer>
  LineWriter& Number(Integer value) {
    at_ = std::to_chars(at_, at_ + 20, value).ptr;
    return *this;
  }
  // A die's sides or face: most are below 1000, and those are written with no branch
  // on their count of digits. The three digits are put together in a register, the
  // leading zeros shifted out, and stored as four bytes: the bytes past the number's
  // end are room that the next write covers. (Built in memory byte by byte instead, the
  // store would wait on the bytes just written.)
  LineWriter& Face(int value) {
    if constexpr (std::endian::native == std::endian::little) {
      if (value >= 0 && value < 1000) {
        const auto hundreds = static_cast<std::uint32_t>(value / 100);
        const auto tens = static_cast<std::uint32_t>(value / 10 % 10);
        const auto ones = static_cast<std::uint32_t>(value % 10);
        const std::uint32_t digits = 0x303030u + hundreds + (tens << 8) + (ones << 16);
        const int leading = (value < 100 ? 1 : 0) + (value < 10 ? 1 : 0);
        const std::uint32_t shown = digits >> (8 * leading);
        std::memcpy(at_, &shown, sizeof shown);
        at_ += 3 - leading;
        return *this;
      }
    }
    return Number(value);
  }

  // The most a text can take quoted and escaped, and a number.
  static constexpr std::size_t RoomFor(std::string_view text) { return 2 + 6 * text.size(); }
  static constexpr std::size_t kNumberRoom = 20;

 private:
  char* at_;
};

}  // namespace

struct JsonLineWriter::State {
  std::vector<char> line;  // grows to the longest line so far, and stays
  // The line's start up to "roll": the same for every encounter of a run, so written
  // once for the place and table it names.
  std::string head;
  Selections headSelections{-1, -1, -1};
  const LocationTable* headTable = nullptr;
};

JsonLineWriter::JsonLineWriter() : state_(std::make_unique<State>()) {}
JsonLineWriter::~JsonLineWriter() = default;

void JsonLineWriter::Append(std::string& out, const EncounterRecord& record) {
  const std::string_view kind =
      record.outcome.kind != nullptr ? record.outcome.kind->name : std::string_view{};
  const int roll = record.roll.value_or(record.draws.empty() ? 0 : record.draws.front().face);

  State& state = *state_;
  const Selections& selections = record.selections;
  if (state.head.empty() || selections.Setting != state.headSelections.Setting ||
      selections.Street != state.headSelections.Street ||
      selections.Light != state.headSelections.Light || record.outcome.table != state.headTable) {
    const std::string_view setting = SettingName(selections.Setting);
    const std::string_view street = StreetName(selections.Street);
    const std::string_view light = LightName(selections.Light);
    const std::string_view table =
        record.outcome.table != nullptr ? record.outcome.table->name : std::string_view{};
    std::vector<char> head(64 + LineWriter::RoomFor(setting) + LineWriter::RoomFor(street) +
                           LineWriter::RoomFor(light) + LineWriter::RoomFor(table));
    LineWriter w(head.data());
    w.Raw(R"({"setting":)").Text(setting);
    w.Raw(R"(,"street":)").Text(street);
    w.Raw(R"(,"light":)").Text(light);
    w.Raw(R"(,"table":)").Text(table);
    state.head.assign(head.data(), w.End());
    state.headSelections = selections;
    state.headTable = record.outcome.table;
  }

  // Keys, punctuation and numbers take less than this fixed room, whatever the counts.
  std::size_t room = 128 + state.head.size() + LineWriter::RoomFor(kind);
  for (const std::string& line : record.lines) room += 1 + LineWriter::RoomFor(line);
  for (const DrawRecord& draw : record.draws) {
    room += 4 + 2 * LineWriter::kNumberRoom + 1 + LineWriter::RoomFor(draw.what);
  }

  std::vector<char>& memory = state.line;
  if (memory.size() < room) memory.resize(room);
  // Text that is not UTF-8 throws before anything reaches `out`.
  LineWriter w(memory.data());
  w.Raw(state.head);
  w.Raw(R"(,"roll":)").Face(roll);
  w.Raw(R"(,"kind":)").Text(kind);
  w.Raw(R"(,"lines":[)");
  bool first = true;
  for (const std::string& line : record.lines) {
    if (!first) w.Raw(',');
    first = false;
    w.Text(line);
  }
  w.Raw(R"(],"draws":[)");
  first = true;
  for (const DrawRecord& draw : record.draws) {
    if (!first) w.Raw(',');
    w.Raw('[').Face(draw.sides).Raw(',').Face(draw.face).Raw(']');
    first = false;
  }
  // What each die was read for, in the order of "draws".
  w.Raw(R"(],"what":[)");
  first = true;
  for (const DrawRecord& draw : record.draws) {
    if (!first) w.Raw(',');
    first = false;
    w.Text(draw.what);
  }
  w.Raw(']');
  if (record.seed.has_value()) {
    w.Raw(R"(,"seed":)").Number(*record.seed).Raw(R"(,"n":)").Number(record.n);
  }
  w.Raw("}\n");
  out.append(memory.data(), static_cast<std::size_t>(w.End() - memory.data()));
}

void AppendJsonLine(std::string& out, const EncounterRecord& record) {
  JsonLineWriter().Append(out, record);
}

}  // namespace quendrel
