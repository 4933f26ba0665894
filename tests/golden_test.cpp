// Today's output, page by page, against the catalogue kept in tests/golden/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/golden_catalogue.h"

namespace quendrel {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GoldenCatalogue, EveryPageIsAsRecorded) {
  for (const golden::Page& page : golden::Catalogue()) {
    SCOPED_TRACE(page.file);
    const std::string kept = FileText(std::string(QUENDREL_GOLDEN_DIR) + "/" + page.file);
    if (kept == page.text) continue;
    // Point at the first line that differs; `make golden` rewrites the catalogue on purpose.
    std::istringstream want(kept), got(page.text);
    std::string wantLine, gotLine;
    int number = 1;
    while (std::getline(want, wantLine) && std::getline(got, gotLine) && wantLine == gotLine)
      ++number;
    ADD_FAILURE() << "line " << number << " differs (run `make golden` if the change is meant)\n"
                  << "  kept: " << wantLine << "\n  now:  " << gotLine;
  }
}

}  // namespace
}  // namespace quendrel
