// Counts the heap allocations of the benchmark program, so a benchmark can report how
// many its loop makes: a click that builds its text in place makes none.
#pragma once

#include <cstdint>

namespace quendrel {

std::uint64_t Allocations();

}  // namespace quendrel
