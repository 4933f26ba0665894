#include "record/json_line.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "record/names.h"

namespace quendrel {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto in = [](unsigned char value, unsigned char low, unsigned char high) {
    return value >= low && value <= high;
  };
  const unsigned char lead = byte(0);
  if (in(lead, 0xC2, 0xDF)) return text.size() >= 2 && in(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (in(lead, 0xE0, 0xEF)) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    return text.size() >= 3 && in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(lead, 0xF0, 0xF4)) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    return text.size() >= 4 && in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) &&
                   in(byte(3), 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

// The bytes a JSON string cannot hold as they are: control characters, the quote, the
// backslash; and the bytes of UTF-8 sequences, which are checked.
constexpr std::array<bool, 256> kCare = [] {
  std::array<bool, 256> care{};
  for (std::size_t c = 0; c < 256; ++c) care[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
  return care;
}();

// Copies the text to `to` as it is and tells whether any of its bytes needs care: 16
// bytes at a time, in a vector of the compilers' own (SSE2 on x86, wasm's 128-bit
// vectors), the last block overlapping the one before it. As signed bytes, the control
// characters and every byte beyond ASCII are those below 0x20, so one comparison finds
// both. A loop of single bytes left the vectors to the compiler: g++ made them, but wasm's
// went four bytes at a time, widened to ints, 3.3x the time of this (docs/web.md). The
// texts are short, and most have nothing to escape.
using Bytes16 = signed char __attribute__((vector_size(16)));
bool CopyNeedsCare(char* to, std::string_view text) {
  const std::size_t size = text.size();
  const char* const from = text.data();
  if (size < 16) {
    // By the table, which no compiler turns into vectors, for a dozen bytes at most.
    bool care = false;
    for (std::size_t i = 0; i < size; ++i) {
      to[i] = from[i];
      care |= kCare[static_cast<unsigned char>(from[i])];
    }
    return care;
  }
  Bytes16 care{};
  const auto copy = [&care, from, to](std::size_t at) {
    Bytes16 block;
    std::memcpy(&block, from + at, sizeof block);
    std::memcpy(to + at, &block, sizeof block);
    care |= (block < 0x20) | (block == '"') | (block == '\\');
  };
  for (std::size_t at = 0; at + 16 < size; at += 16) copy(at);
  copy(size - 16);
  std::uint64_t lanes[2];
  std::memcpy(lanes, &care, sizeof lanes);
  return (lanes[0] | lanes[1]) != 0;
}

// Writes the text from `to` on, escaped as the roller has always written it: the five
// short escapes, other control characters as \u00xx in lower case, everything else
// (UTF-8 too) as it is; returns the end. Text that is not UTF-8 throws
// std::invalid_argument. Few texts come here (about one in two thousand), so it stays
// out of the way of the copy that serves the rest.
char* WriteEscaped(char* to, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const char* const run = p;
    while (p != end && !kCare[static_cast<unsigned char>(*p)]) ++p;
    std::memcpy(to, run, static_cast<std::size_t>(p - run));
    to += p - run;
    if (p == end) break;

    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) {
      const auto at = static_cast<std::size_t>(p - text.data());
      const std::size_t length = Utf8Length(text.substr(at));
      if (length == 0) {
        throw std::invalid_argument("an encounter line is not valid UTF-8 (byte " +
                                    std::to_string(c) + " at index " + std::to_string(at) + ")");
      }
      std::memcpy(to, p, length);
      to += length;
      p += length;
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
  return to;
}

// The digits of 0 to 999, worked out once: a die's sides and faces are nearly always
// below 1000, and copying three bytes from here is quicker than working out each digit.
struct SmallNumber {
  char digits[3];
  unsigned char size;
};
constexpr std::array<SmallNumber, 1000> kSmallNumbers = [] {
  std::array<SmallNumber, 1000> numbers{};
  for (int value = 0; value < 1000; ++value) {
    SmallNumber& number = numbers[static_cast<std::size_t>(value)];
    int size = 0;
    if (value >= 100) number.digits[size++] = static_cast<char>('0' + value / 100);
    if (value >= 10) number.digits[size++] = static_cast<char>('0' + value / 10 % 10);
    number.digits[size++] = static_cast<char>('0' + value % 10);
    number.size = static_cast<unsigned char>(size);
  }
  return numbers;
}();

// The schema is fixed, so a line is written straight into memory that has room for the
// worst case: no document, no bookkeeping of nesting, no check of room at every piece.
class LineWriter {
 public:
  explicit LineWriter(char* at) : at_(at) {}
  char* End() const { return at_; }

  // The most a text can take quoted and escaped, and a number.
  static constexpr std::size_t RoomFor(std::string_view text) { return 2 + 6 * text.size(); }
  static constexpr std::size_t kNumberRoom = 24;  // any 64-bit integer, with its sign

  LineWriter& Raw(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
    return *this;
  }
  LineWriter& Raw(char c) {
    *at_++ = c;
    return *this;
  }
  template <typename Integer>
  LineWriter& Number(Integer value) {
    at_ = std::to_chars(at_, at_ + kNumberRoom, value).ptr;
    return *this;
  }
  // A die's sides or face.
  LineWriter& Face(int value) {
    if (value < 0 || value >= 1000) return Number(value);
    const SmallNumber& number = kSmallNumbers[static_cast<std::size_t>(value)];
    std::memcpy(at_, number.digits, sizeof number.digits);  // room for a number, so whole
    at_ += number.size;
    return *this;
  }

  // A JSON string: copied as it is, unless a byte needs care (see WriteEscaped).
  LineWriter& Text(std::string_view text) {
    // A local pointer: a store through a char* may alias the member, which would then be
    // reloaded and stored again for every byte.
    char* to = at_;
    *to++ = '"';
    if (CopyNeedsCare(to, text)) [[unlikely]] {
      to = WriteEscaped(to, text);
    } else {
      to += text.size();
    }
    *to++ = '"';
    at_ = to;
    return *this;
  }

 private:
  char* at_;
};

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  // At most six bytes for one: \u00xx.
  out.resize(start + 2 + 6 * text.size());
  char* to = out.data() + start;
  *to++ = '"';
  to = WriteEscaped(to, text);
  *to++ = '"';
  out.resize(static_cast<std::size_t>(to - out.data()));
}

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
  const std::string_view kind = record.outcome.placed != nullptr ? record.outcome.placed->name
                                : record.outcome.kind != nullptr ? record.outcome.kind->name
                                                                 : std::string_view{};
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
  std::size_t room =
      160 + state.head.size() + LineWriter::RoomFor(kind) + LineWriter::RoomFor(record.tables);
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
  if (!record.tables.empty()) w.Raw(R"(,"tables":)").Text(record.tables);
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
    first = false;
    w.Raw('[').Face(draw.sides).Raw(',').Face(draw.face).Raw(']');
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
  if (record.reshapes.has_value()) w.Raw(R"(,"reshapes":)").Number(*record.reshapes);
  w.Raw("}\n");
  out.append(memory.data(), static_cast<std::size_t>(w.End() - memory.data()));
}

}  // namespace quendrel
