#include <iostream>

#include "cli/roller.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return quendrel::RunRoller(argc, argv, std::cout, std::cerr);
}
