#include "cli/dice_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace quendrel {
namespace {

bool Separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

DiceFile ParseDiceScript(const std::string& text, const std::string& name) {
  DiceFile script;
  std::size_t line = 1, lineStart = 0, i = 0;
  while (i < text.size()) {
    if (Separator(text[i])) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !Separator(text[end])) ++end;
    int face = 0;
    const auto [stop, error] = std::from_chars(text.data() + i, text.data() + end, face);
    if (error != std::errc{} || stop != text.data() + end) {
      script.faces.clear();
      script.problem = name + ", line " + std::to_string(line) + ", column " +
                       std::to_string(i - lineStart + 1) + ": '" + text.substr(i, end - i) +
                       "' is not a die face";
      return script;
    }
    script.faces.push_back(face);
    i = end;
  }
  if (script.faces.empty()) script.problem = name + " holds no die faces";
  return script;
}

DiceFile ReadDiceFile(const std::string& name) {
  const bool standardInput = name == "-";
  const std::string shown = standardInput ? std::string("standard input") : name;
  const int fd = standardInput ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, "cannot read " + shown + ": " + std::strerror(errno)};
  std::string text;
  char piece[64 * 1024];
  while (true) {
    const ssize_t got = read(fd, piece, sizeof piece);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const std::string problem = "cannot read " + shown + ": " + std::strerror(errno);
      if (!standardInput) close(fd);
      return {{}, problem};
    }
    text.append(piece, static_cast<std::size_t>(got));
  }
  if (!standardInput) close(fd);
  return ParseDiceScript(text, shown);
}

}  // namespace quendrel
