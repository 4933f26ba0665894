// Where the window keeps its evenings when it is told no log: one file an evening under
// the user's data folder, named by its start and its seed, so that none is ever lost and
// the last can be gone on with.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace quendrel {

// $XDG_DATA_HOME/quendrel/evenings, or ~/.local/share/quendrel/evenings where that is
// unset or not absolute (as the XDG rules say); none when neither is known.
std::optional<std::string> EveningsFolder();

// Makes the folder and those above it, private to the user; gives why not, or nothing.
std::string MakeFolder(const std::string& folder);

// A name for an evening started at `start` (UTC) with `seed` that no file in the folder
// has yet: "2027-01-04T19-30-05Z-seed-12345.jsonl", sorted by its start.
std::string NewEveningPath(const std::string& folder, std::time_t start, std::uint64_t seed);

// The evening last written to: the file of the folder modified last that holds anything
// (a window that rolled nothing leaves an empty one), other than `besides`.
std::optional<std::string> LastEvening(const std::string& folder, const std::string& besides = {});

}  // namespace quendrel
