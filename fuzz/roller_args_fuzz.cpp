// Arbitrary argument vectors through the roller: it either runs, or exits 2 (usage), 3
// (dice script) or 4 (a die to roll again that decides nothing) with a message, and never
// prints part of an encounter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/roller.h"

namespace {

[[noreturn]] void Fail(const std::string& why, const std::vector<std::string>& args) {
  std::cerr << "invariant broken: " << why << "\nargs:";
  for (const std::string& arg : args) std::cerr << " [" << arg << "]";
  std::cerr << '\n';
  std::abort();
}

// A count large enough to make one input run for minutes says nothing new.
bool TooLong(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    std::size_t digits = 0;
    for (char c : arg) digits += (c >= '0' && c <= '9') ? 1 : 0;
    if (digits >= 4 && arg.find_first_not_of("0123456789") == std::string::npos &&
        std::stoull(arg.substr(0, 18)) > 500) {
      return true;
    }
    if (arg.rfind("--count=", 0) == 0 && arg.size() > 11) return true;
  }
  return false;
}

// --dice-file and --tables read what they name: standard input or a device would wait or
// never end. Names that cannot exist still run the reading and its message.
bool ReadsAFile(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    for (const std::string option : {"--dice-file", "--tables"}) {
      if (arg.rfind(option, 0) != 0) continue;
      const std::size_t length = option.size();
      const std::string name = arg.size() > length && arg[length] == '='
                                   ? arg.substr(length + 1)
                                   : (i + 1 < args.size() ? args[i + 1] : std::string());
      if (name.rfind("/nonexistent/", 0) != 0) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Arguments are separated by NUL bytes; argv[0] is the program's name.
  std::vector<std::string> args{"quendrel-roll"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 24; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(current);
  if (TooLong(args) || ReadsAFile(args)) return 0;

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = quendrel::RunRoller(static_cast<int>(argv.size()), argv.data(), out, err);

  const std::string printed = out.str();
  if (status != 0 && status != 2 && status != 3 && status != 4) {
    Fail("exit " + std::to_string(status), args);
  }
  if (status != 0 && err.str().empty()) Fail("an error exit without a message", args);
  if (status == 2 && !printed.empty()) Fail("a usage error that printed output", args);
  if (status == 4 && !printed.empty()) Fail("a die that decides nothing, yet output", args);
  if (!printed.empty() && printed.back() != '\n') Fail("output ends inside a line", args);
  return 0;
}
