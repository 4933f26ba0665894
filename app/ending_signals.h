// The signals that end a desktop program (TERM at logout or shutdown, HUP when its
// terminal closes, INT for Ctrl-C) end the window as Ctrl+Q does, its notes written.
#pragma once

class QObject;

namespace quendrel {

// Installs the handlers; at the very start, so that no such signal kills the window first.
void CatchEndingSignals();
// Once the application object exists: a signal caught closes every window and ends the
// event loop, under `owner`.
void WatchEndingSignals(QObject* owner);
// The signal that ended the window, or 0.
int EndingSignal();

}  // namespace quendrel
