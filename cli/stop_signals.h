// SIGINT, SIGTERM and SIGHUP ask the roller to stop between encounters, so that it ends
// on a whole line: it writes out the encounters it holds, then ends by the same signal
// for the caller's usual status.
#pragma once

namespace quendrel {

// Catches the three signals, except those the caller ignores (a job started in the
// background keeps ignoring SIGINT).
void CatchStopSignals();

// The signal that asked the run to stop, or 0.
int StopSignal();

// A stop was asked for again: the run ends at once, even inside an encounter.
bool StopAskedTwice();

// Ends the process by the signal that asked it to stop, as if it had not been caught.
[[noreturn]] void EndByStopSignal();

}  // namespace quendrel
