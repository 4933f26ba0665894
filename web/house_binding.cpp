// The web module's entry points for house tables: quendrel.tables(text) reads a file's
// text into a set, or gives its problems as JSON for a QuendrelError; a set gives its
// digest, its text, its tables' names and the odds of a location table with it. One
// parser for every front end: the page reaches it here.
#include "web/house_binding.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "engine/location_tables.h"
#include "evening/writers.h"
#include "session/odds.h"

namespace quendrel {
namespace {

// What the last call gives JavaScript to read: a JSON text, kept until the next call.
std::string houseText;

}  // namespace
}  // namespace quendrel

using quendrel::HouseHandle;

extern "C" {

// Reads a house file's text (UTF-8, `length` bytes). A set: its handle, and the text
// holds nothing. Problems: null, and the text holds them as a JSON array of
// {"line","column","code","message"} in the order of their lines.
EMSCRIPTEN_KEEPALIVE HouseHandle* quendrel_tables_read(const char* text, int length) {
  using namespace quendrel;
  houseText.clear();
  const house::Parsed parsed =
      house::Parse(std::string_view(text, length < 0 ? 0 : static_cast<std::size_t>(length)));
  if (parsed.tables != nullptr) return new HouseHandle{parsed.tables};
  houseText += '[';
  for (const house::Problem& problem : parsed.problems) {
    if (houseText.size() > 1) houseText += ',';
    houseText.append(R"({"line":)").append(std::to_string(problem.line));
    houseText.append(R"(,"column":)").append(std::to_string(problem.column));
    houseText.append(R"(,"code":)");
    AppendJsonText(houseText, house::CodeName(problem.code));
    houseText.append(R"(,"message":)");
    AppendJsonText(houseText, problem.message);
    houseText += '}';
  }
  houseText += ']';
  return nullptr;
}

EMSCRIPTEN_KEEPALIVE void quendrel_tables_free(HouseHandle* handle) { delete handle; }

// {"digest":"...","tables":["Thieves' Guild",...]}: what the page shows of a set.
EMSCRIPTEN_KEEPALIVE void quendrel_tables_describe(const HouseHandle* handle) {
  using namespace quendrel;
  houseText.assign(R"({"digest":")").append(handle->tables->Digest()).append(R"(","tables":[)");
  bool first = true;
  for (const house::HouseTable& table : handle->tables->Tables()) {
    if (!first) houseText += ',';
    first = false;
    AppendJsonText(houseText, table.name);
  }
  houseText.append("]}");
}

// The text the digest is of (line ends as LF), for an evening to keep beside its
// encounters.
EMSCRIPTEN_KEEPALIVE void quendrel_tables_text(const HouseHandle* handle) {
  quendrel::houseText = handle->tables->Text();
}

// The odds of the selections' location table with the set's placings, as the roller's
// --odds --json prints them; nothing for a selection outside its items.
EMSCRIPTEN_KEEPALIVE void quendrel_tables_odds(const HouseHandle* handle, int setting, int street,
                                               int light) {
  using namespace quendrel;
  houseText.clear();
  const LocationTable* table = ChooseTable({setting, street, light});
  if (table != nullptr) AppendOddsJson(*table, handle->tables.get(), houseText);
}

EMSCRIPTEN_KEEPALIVE const char* quendrel_tables_result() { return quendrel::houseText.data(); }
EMSCRIPTEN_KEEPALIVE int quendrel_tables_result_length() {
  return static_cast<int>(quendrel::houseText.size());
}

}  // extern "C"
