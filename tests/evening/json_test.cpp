// The evening's JSON reader (evening/json.h): a table of texts and what the reader is told
// of each, or that it is refused; every row is held to nlohmann/json's SAX parser too, which
// the evening was read with before, so that a file reads as it did.
#include "evening/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace quendrel::testing {
namespace {

using namespace std::string_view_literals;

// What a reader is told, as one text: "{ k:a u:1 }".
template <typename Print>
struct Told {
  std::string out;
  void Add(std::string_view event) {
    if (!out.empty()) out += ' ';
    out += event;
  }
  bool null() { return Add("n"), true; }
  bool boolean(bool value) { return Add(value ? "t" : "f"), true; }
  bool number_integer(std::int64_t value) { return Add("i:" + std::to_string(value)), true; }
  bool number_unsigned(std::uint64_t value) { return Add("u:" + std::to_string(value)), true; }
  bool number_float(double value) { return Add("d:" + Print{}(value)), true; }
  bool string(std::string& text) { return Add("s:" + text), true; }
  bool key(std::string& name) { return Add("k:" + name), true; }
  bool start_object() { return Add("{"), true; }
  bool end_object() { return Add("}"), true; }
  bool start_array() { return Add("["), true; }
  bool end_array() { return Add("]"), true; }
};

struct OurFloat {
  std::string operator()(double value) const {
    std::string out;
    json::AppendFloat(out, value);
    return out;
  }
};
struct TheirFloat {
  std::string operator()(double value) const {
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, end};
  }
};

struct Ours final : json::Events, Told<OurFloat> {
  bool null() override { return Told::null(); }
  bool boolean(bool value) override { return Told::boolean(value); }
  bool number_integer(std::int64_t value) override { return Told::number_integer(value); }
  bool number_unsigned(std::uint64_t value) override { return Told::number_unsigned(value); }
  bool number_float(double value) override { return Told::number_float(value); }
  bool string(std::string& text) override { return Told::string(text); }
  bool key(std::string& name) override { return Told::key(name); }
  bool start_object() override { return Told::start_object(); }
  bool end_object() override { return Told::end_object(); }
  bool start_array() override { return Told::start_array(); }
  bool end_array() override { return Told::end_array(); }
};

struct Theirs : Told<TheirFloat> {
  bool number_float(double value, const std::string& /*text*/) { return Told::number_float(value); }
  bool binary(nlohmann::json::binary_t& /*bytes*/) { return false; }
  bool start_object(std::size_t /*size*/) { return Told::start_object(); }
  bool start_array(std::size_t /*size*/) { return Told::start_array(); }
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*fault*/) {
    return false;
  }
  using Told::end_array;
  using Told::end_object;
};

// What the reader makes of a text: its events, or "refused".
std::string Read(std::string_view text) {
  Ours ours;
  return json::Parse(text, ours) ? ours.out : "refused";
}
std::string ReadAsBefore(std::string_view text) {
  Theirs theirs;
  return nlohmann::json::sax_parse(text.begin(), text.end(), &theirs) ? theirs.out : "refused";
}

struct Case {
  std::string_view text;
  std::string_view told;  // or "refused"
};

constexpr Case kCases[] = {
    // Structure.
    {"{}", "{ }"},
    {"[]", "[ ]"},
    {R"({"a":{"b":[null,true,false]},"c":[]})", "{ k:a { k:b [ n t f ] } k:c [ ] }"},
    {R"({"a":1,"a":2})", "{ k:a u:1 k:a u:2 }"},  // a key twice: the reader chooses
    {R"({"":""})", "{ k: s: }"},
    {"{\"a\":1,}", "refused"},
    {"[1,]", "refused"},
    {"[,1]", "refused"},
    {"{,}", "refused"},
    {R"({"a" 1})", "refused"},
    {R"({"a":})", "refused"},
    {"{1:2}", "refused"},
    {"{a:1}", "refused"},
    {"[1 2]", "refused"},
    {"[", "refused"},
    {"[]]", "refused"},
    {"{}{}", "refused"},
    {"1 x", "refused"},
    {"", "refused"},
    {" ", "refused"},
    // Whitespace as JSON defines it, and nothing else; a byte order mark at the start only.
    {" \t\r\n[ 1 ,\n2 ] \n", "[ u:1 u:2 ]"},
    {"\f1", "refused"},
    {"\v1", "refused"},
    {"\u00A01", "refused"},  // a no-break space
    {"\xEF\xBB\xBF{}", "{ }"},
    {" \xEF\xBB\xBF{}", "refused"},
    {"\xEF\xBB{}", "refused"},
    // Literals.
    {"true", "t"},
    {"null", "n"},
    {"tru", "refused"},
    {"nulll", "refused"},
    {"True", "refused"},
    {"[truefalse]", "refused"},
    {"NaN", "refused"},
    {"Infinity", "refused"},
    // Numbers: an integer that fits 64 bits stays one, any other a float.
    {"0", "u:0"},
    {"-0", "i:0"},
    {"7", "u:7"},
    {"-7", "i:-7"},
    {"18446744073709551615", "u:18446744073709551615"},
    {"18446744073709551616", "d:1.8446744073709552e+19"},
    {"-9223372036854775808", "i:-9223372036854775808"},
    {"-9223372036854775809", "d:-9.223372036854776e+18"},
    {"123456789012345678901234567890", "d:1.2345678901234568e+29"},
    {"1.0", "d:1.0"},
    {"-0.0", "d:-0.0"},
    {"1e2", "d:100.0"},
    {"1E-2", "d:0.01"},
    {"2.5e+3", "d:2500.0"},
    {"0.1", "d:0.1"},
    {"0.0001", "d:0.0001"},
    {"0.00001", "d:1e-05"},
    {"1e15", "d:1e+15"},
    {"123456789012345.6", "d:123456789012345.6"},
    {"5e-324", "d:5e-324"},
    {"1.7976931348623157e308", "d:1.7976931348623157e+308"},
    {"1e-400", "d:0.0"},                   // too small for a double: zero, as strtod gives
    {"2.4703282292062327e-324", "d:0.0"},  // under half the smallest double
    {"2.4703282292062328e-324", "d:5e-324"},
    {"9007199254740993.0", "d:9.007199254740992e+15"},  // halfway: to the even one
    {"9007199254740995.0", "d:9.007199254740996e+15"},
    {"1.7976931348623158e308", "d:1.7976931348623157e+308"},
    {"1.7976931348623159e308", "refused"},  // rounds past the largest
    {"1e23", "d:9.999999999999999e+22"},    // the digits as before, not always the fewest
    {"1e400", "refused"},                   // too large for one
    {"-1e400", "refused"},
    {"01", "refused"},
    {"-01", "refused"},
    {"1.", "refused"},
    {".5", "refused"},
    {"+1", "refused"},
    {"-", "refused"},
    {"1e", "refused"},
    {"1e+", "refused"},
    {"1.e5", "refused"},
    {"0x10", "refused"},
    // Strings and their escapes.
    {R"("\" \\ \/ \b \f \n \r \t")", "s:\" \\ / \b \f \n \r \t"},
    {R"("\u0041\u00e9\u20AC")", "s:A\xC3\xA9\xE2\x82\xAC"},
    {R"("\ud83d\ude00")", "s:\xF0\x9F\x98\x80"},
    {R"("\uDBFF\uDFFF")", "s:\xF4\x8F\xBF\xBF"},
    {R"(["\u0000"])", "[ s:\0 ]"sv},
    {R"("\ud83d")", "refused"},  // a high surrogate alone
    {R"("\ud83dx")", "refused"},
    {R"("\ud83d\u0041")", "refused"},
    {R"("\ud83d\ud83d")", "refused"},
    {R"("\ude00")", "refused"},  // a low one alone
    {R"("\x")", "refused"},
    {R"("\u12")", "refused"},
    {R"("\u12G4")", "refused"},
    {"\"a\tb\"", "refused"},  // a control character unescaped
    {"\"a\nb\"", "refused"},
    {"\"\x01\"", "refused"},
    {"\"abc", "refused"},
    {"'a'", "refused"},
    // UTF-8: well formed, else refused, and only inside strings.
    {"\"\xC3\xA9\"", "s:\xC3\xA9"},
    {"\"\xF0\x9F\x98\x80\"", "s:\xF0\x9F\x98\x80"},
    {"\"\x7F\"", "s:\x7F"},
    {"\"\xC3\"", "refused"},              // cut short
    {"\"\xC0\xAF\"", "refused"},          // overlong
    {"\"\xE0\x80\xAF\"", "refused"},      // overlong
    {"\"\xED\xA0\x80\"", "refused"},      // a surrogate
    {"\"\xF4\x90\x80\x80\"", "refused"},  // past U+10FFFF
    {"\"\xF5\x80\x80\x80\"", "refused"},
    {"\"\x80\"", "refused"},  // a continuation byte alone
    {"[\xC3\xA9]", "refused"},
};

TEST(Json, EachTextIsToldOrRefusedAsBefore) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Read(c.text), c.told);
    EXPECT_EQ(ReadAsBefore(c.text), c.told);
  }
}

// Past the digits the reader keeps, a digit that is not 0 still decides a number halfway
// between two doubles.
TEST(Json, ALongNumberIsReadToItsLastDigit) {
  const std::string zeros(900, '0');
  for (const auto& [text, told] : std::initializer_list<std::pair<std::string, std::string>>{
           {"9007199254740993." + zeros, "d:9.007199254740992e+15"},
           {"9007199254740993." + zeros + "1", "d:9.007199254740994e+15"},
           {"1" + zeros + "1e-901", "d:1.0"},
           {"0." + zeros + "1e900", "d:0.1"},
       }) {
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_EQ(Read(text), told);
    EXPECT_EQ(ReadAsBefore(text), told);
  }
}

// Nesting is bounded, so that what a reader builds of a value stays shallow; the library
// before had no bound.
TEST(Json, NestingPastTheBoundIsRefused) {
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_NE(Read(nested(json::kMaxDepth)), "refused");
  EXPECT_EQ(Read(nested(json::kMaxDepth + 1)), "refused");
  std::string objects;
  for (std::size_t i = 0; i <= json::kMaxDepth; ++i) objects += R"({"a":)";
  objects += '1';
  objects.append(json::kMaxDepth + 1, '}');
  EXPECT_EQ(Read(objects), "refused");
}

// Text after the value is refused, after a NUL byte too, which the library before took for
// the end of the text (a line "{...}\0junk" was an encounter there).
TEST(Json, ANulByteEndsNothing) {
  EXPECT_EQ(Read("{}\0junk"sv), "refused");
  EXPECT_EQ(Read("{}\0"sv), "refused");
  EXPECT_EQ(ReadAsBefore("{}\0junk"sv), "{ }");
}

// A reader that says stop ends the parse there, and the parse fails.
TEST(Json, AReaderStopsTheParse) {
  struct Stop final : json::Events {
    int told = 0;
    bool null() override { return ++told, true; }
    bool boolean(bool /*value*/) override { return ++told, false; }
    bool number_integer(std::int64_t /*value*/) override { return ++told, true; }
    bool number_unsigned(std::uint64_t /*value*/) override { return ++told, true; }
    bool number_float(double /*value*/) override { return ++told, true; }
    bool string(std::string& /*text*/) override { return ++told, true; }
    bool key(std::string& /*name*/) override { return ++told, true; }
    bool start_object() override { return ++told, true; }
    bool end_object() override { return ++told, true; }
    bool start_array() override { return ++told, true; }
    bool end_array() override { return ++told, true; }
  } stop;
  EXPECT_FALSE(json::Parse("[null,true,null]", stop));
  EXPECT_EQ(stop.told, 3);
}

// A float is written as the library before wrote it, digit for digit: over random bits
// (every exponent) and over short decimals, the common case.
TEST(Json, FloatsAreWrittenAsBefore) {
  std::mt19937_64 random(20270104);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(OurFloat{}(value), TheirFloat{}(value)) << bits;
  }
  for (int i = 0; i < 100000; ++i) {
    const double value = static_cast<double>(random() % 2000000) / 1000.0 - 1000.0;
    ASSERT_EQ(OurFloat{}(value), TheirFloat{}(value)) << value;
  }
  std::string out;
  json::AppendFloat(out, std::nan(""));
  EXPECT_EQ(out, "null");
}

}  // namespace
}  // namespace quendrel::testing
