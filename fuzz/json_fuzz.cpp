// Arbitrary bytes as one JSON text, read by the evening's JSON reader and by nlohmann/json's
// SAX parser, which the evening was read with before: both take it or both refuse it, and
// where both take it they tell the same events, numbers of the same class and floats
// written alike. A text nested past the reader's bound, and one with text after a NUL byte
// (which the library took for the end), are the ones it alone refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "evening/json.h"

namespace {

using namespace quendrel;

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "invariant broken: " << why << '\n';
  std::abort();
}

// The events as one text, with the deepest nesting seen.
struct Told {
  std::string out;
  std::size_t depth = 0, deepest = 0;
  void Add(char kind, std::string_view text = {}) {
    out += kind;
    out += text;
    out += '\x1F';
  }
  bool Open(char kind) {
    Add(kind);
    if (++depth > deepest) deepest = depth;
    return true;
  }
  bool Close(char kind) {
    Add(kind);
    --depth;
    return true;
  }
};

struct Ours final : json::Events, Told {
  bool null() override { return Add('n'), true; }
  bool boolean(bool value) override { return Add(value ? 't' : 'f'), true; }
  bool number_integer(std::int64_t value) override { return Add('i', std::to_string(value)), true; }
  bool number_unsigned(std::uint64_t value) override {
    return Add('u', std::to_string(value)), true;
  }
  bool number_float(double value) override {
    std::string text;
    json::AppendFloat(text, value);
    return Add('d', text), true;
  }
  bool string(std::string& text) override { return Add('s', text), true; }
  bool key(std::string& name) override { return Add('k', name), true; }
  bool start_object() override { return Open('{'); }
  bool end_object() override { return Close('}'); }
  bool start_array() override { return Open('['); }
  bool end_array() override { return Close(']'); }
};

struct Theirs : Told {
  bool null() { return Add('n'), true; }
  bool boolean(bool value) { return Add(value ? 't' : 'f'), true; }
  bool number_integer(std::int64_t value) { return Add('i', std::to_string(value)), true; }
  bool number_unsigned(std::uint64_t value) { return Add('u', std::to_string(value)), true; }
  bool number_float(double value, const std::string& /*text*/) {
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    return Add('d', std::string_view(buffer, static_cast<std::size_t>(end - buffer))), true;
  }
  bool string(std::string& text) { return Add('s', text), true; }
  bool binary(nlohmann::json::binary_t& /*bytes*/) { return false; }
  bool key(std::string& name) { return Add('k', name), true; }
  bool start_object(std::size_t /*size*/) { return Open('{'); }
  bool end_object() { return Close('}'); }
  bool start_array(std::size_t /*size*/) { return Open('['); }
  bool end_array() { return Close(']'); }
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/,
                   const nlohmann::detail::exception& /*fault*/) {
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Ours ours;
  Theirs theirs;
  const bool took = json::Parse(text, ours);
  const bool tookBefore = nlohmann::json::sax_parse(text.begin(), text.end(), &theirs);
  if (tookBefore && !took && theirs.deepest > json::kMaxDepth) return 0;  // past the bound
  // The library before took a NUL byte outside a string for the end of the text, whatever
  // followed; the reader reads the whole text, so it takes what comes before the NUL.
  const std::size_t nul = text.find('\0');
  if (tookBefore && !took && nul != std::string_view::npos) {
    Ours cut;
    if (!json::Parse(text.substr(0, nul), cut) || cut.out != theirs.out)
      Fail("the text before a NUL byte told otherwise than before");
    return 0;
  }
  if (took != tookBefore) Fail(took ? "taken, refused before" : "refused, taken before");
  if (took && ours.out != theirs.out) Fail("told otherwise than before");
  if (took && ours.deepest > json::kMaxDepth) Fail("nested past the bound");
  return 0;
}
