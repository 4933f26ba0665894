// quendrel-golden DIR: writes the golden catalogue into DIR, for `make golden`.
#include <fstream>
#include <iostream>

#include "tests/golden_catalogue.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quendrel-golden DIR\n";
    return 2;
  }
  for (const quendrel::golden::Page& page : quendrel::golden::Catalogue()) {
    const std::string path = std::string(argv[1]) + "/" + page.file;
    std::ofstream out(path, std::ios::binary);
    out << page.text;
    if (!out) {
      std::cerr << "quendrel-golden: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
