// The roller's run: the encounters one after the other into the output, in constant
// memory whatever the count.
#pragma once

#include <span>
#include <string>

#include "cli/options.h"
#include "cli/output.h"

namespace quendrel {

// Rolls what the options ask for and gives the exit code.
int RollEncounters(const Options& options, Output& out, Output& err);

// Writes out what is left and gives the exit code: `code`, unless an output failed.
// A closed pipe ends the run quietly; any other failure is named on stderr.
int Finish(Output& out, Output& err, int code);

// One encounter as text mode prints it: its lines, after a "---" line unless it is
// the first of the run.
void AppendTextEncounter(std::string& out, std::span<const std::string> lines, bool first);

}  // namespace quendrel
