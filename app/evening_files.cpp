/*
 * Finds, creates and names the places where evenings are kept, holding no state between calls. For
 * a new evening the caller gets the folder, makes it, then asks for an unused path; creating the
 * file is left to the caller. The search for the last evening reads the folder afresh each time.
 */
#include "app/evening_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace quendrel {
namespace {

bool IsEveningName(const std::string& name) {
  const std::string suffix = ".jsonl";
  // The length test comes first, so the subtraction below cannot wrap round.
  return name.size() > suffix.size() && name[0] != '.' &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<std::string> EveningsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/quendrel/evenings";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::string(home) + "/.local/share/quendrel/evenings";
  return std::nullopt;
}

std::string MakeFolder(const std::string& folder) {
  // Parents come first: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the empty part before
  // a leading slash.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  // EEXIST is also what mkdir gives for a plain file of that name, so the end result is checked.
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return "it is not a folder";
  return {};
}

std::string NewEveningPath(const std::string& folder, std::time_t start, std::uint64_t seed) {
  std::tm utc{};
  ::gmtime_r(&start, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &utc);
  const std::string base = folder + "/" + stamp + "-seed-" + std::to_string(seed);
  std::string path = base + ".jsonl";
  struct stat status {};
  // lstat counts even a dangling link as taken; the first clash gives "-2".
  for (int again = 2; ::lstat(path.c_str(), &status) == 0; ++again)
    path = base + "-" + std::to_string(again) + ".jsonl";
  return path;
}

std::optional<std::string> LastEvening(const std::string& folder, const std::string& besides) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> last;
  std::tuple<std::time_t, long, std::string> newest{};
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const std::string path = std::string(folder).append("/").append(name);
    struct stat status {};
    // `besides` is compared as text, so it must be spelled with the same folder prefix.
    if (!IsEveningName(name) || path == besides || ::stat(path.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode) || status.st_size == 0)
      continue;
    // Equal times fall back to the greater name, whatever order readdir gives.
    const auto when = std::tuple(status.st_mtim.tv_sec, status.st_mtim.tv_nsec, name);
    if (!last.has_value() || when > newest) {
      newest = when;
      last = path;
    }
  }
  ::closedir(dir);
  return last;
}

}  // namespace quendrel
