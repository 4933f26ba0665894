// The evening's JSON reader: one JSON text (RFC 8259) handed over event by event, so that a
// caller keeps what it needs and no document is built. Small on purpose: the module carries
// it, and a general library's parser cost some 100 KB of wasm there (docs/web.md).
//
// What it takes and refuses, as the JSON library the evening was read with before took and
// refused it (tests/evening/json_test.cpp holds the two side by side):
// - one value, with whitespace (space, tab, line feed, carriage return) around it, and no
//   text after it; a byte order mark at the very start is passed over;
// - strings of UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF), no control
//   character unescaped, the escapes \" \\ \/ \b \f \n \r \t and \uXXXX, a surrogate only as
//   a high one followed by its low one;
// - numbers of the grammar alone (no "+1", "01", "1.", ".5", "-"): an integer that fits
//   64 bits signed (a negative one) or unsigned (a positive one) is an integer, any other
//   number a float, refused where it is too large to be one;
// - true, false, null; arrays and objects nested at most kMaxDepth deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quendrel::json {

// What a reader is told, in the order of the text. Each returns false to stop the parse
// (Parse then gives false). A string's text may be moved from.
class Events {
 public:
  virtual ~Events() = default;
  virtual bool null() = 0;
  virtual bool boolean(bool value) = 0;
  virtual bool number_integer(std::int64_t value) = 0;  // a negative integer, or -0
  virtual bool number_unsigned(std::uint64_t value) = 0;
  virtual bool number_float(double value) = 0;
  virtual bool string(std::string& text) = 0;
  virtual bool key(std::string& name) = 0;
  virtual bool start_object() = 0;
  virtual bool end_object() = 0;
  virtual bool start_array() = 0;
  virtual bool end_array() = 0;
};

// Arrays and objects open at once, at most: deeper is refused, so that what a reader builds
// of a value stays shallow (an evening's line needs 3).
inline constexpr std::size_t kMaxDepth = 512;

// The length of the UTF-8 sequence at `at` (a byte from 0x80), or 0 where it is none: no
// overlong form, no surrogate, nothing past U+10FFFF.
std::size_t Utf8Length(const char* at, const char* end);

// Reads `text` as one JSON text; false where it is none (the events so far were told).
bool Parse(std::string_view text, Events& events);

// A float as JSON writes it: the shortest digits that read back as the same double (Grisu2),
// fixed from 1e-4 up to below 1e15 ("0.0001", "1.5", "100.0"), else with an exponent
// ("1e+15", "2.5e-07"); "-0.0" and "0.0" for zero, "null" for what is not finite.
void AppendFloat(std::string& out, double value);

}  // namespace quendrel::json
