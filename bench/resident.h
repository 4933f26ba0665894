// The resident memory of this process, for the soaks.
#pragma once

#include <fstream>

namespace quendrel {

// In KiB, from /proc (Linux).
inline double ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4.0;
}

}  // namespace quendrel
