// Arbitrary bytes as a house file: the reader gives tables or problems, never both and
// never neither; every problem has a line of the file, a column and a message, in line
// order, at most the limit; and a file that loads rolls every table it places within its
// bounds, each encounter a valid JSON line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "house/house_tables.h"
#include "session/session.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "invariant broken: " << why << '\n';
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendrel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const house::Parsed parsed = house::Parse(text);
  if ((parsed.tables != nullptr) == !parsed.problems.empty()) {
    Fail("tables and problems, or neither");
  }
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n' || c == '\r' ? 1 : 0;
  if (parsed.problems.size() > house::kMaxProblems + 1) Fail("more problems than the limit");
  int lastLine = 0;
  for (std::size_t i = 0; i < parsed.problems.size(); ++i) {
    const house::Problem& p = parsed.problems[i];
    if (p.line < 1 || static_cast<std::size_t>(p.line) > lines || p.column < 1) {
      Fail("a problem outside the file: " + std::to_string(p.line) + ":" +
           std::to_string(p.column));
    }
    if (p.line < lastLine) Fail("problems out of line order");
    lastLine = p.line;
    if (p.message.empty()) Fail("a problem without a message");
    if ((p.code == house::Code::kTooManyProblems) != (i == house::kMaxProblems)) {
      Fail("the limit said where it is not reached");
    }
  }
  if (parsed.tables == nullptr) return 0;

  Session session = Session::Seeded(size, parsed.tables);
  std::string out;
  for (const Selections& selections : AllSelections()) {
    if (!parsed.tables->PlacesOn(*ChooseTable(selections))) continue;
    for (int n = 0; n < 4; ++n) {
      const Encounter& e = session.Roll(selections);
      if (e.draws.size() > house::kMaxDrawsPerEncounter + 1) Fail("more draws than the bound");
      out.clear();
      session.AppendJsonLine(out, e);  // throws on text that is not UTF-8
    }
  }
  return 0;
}
