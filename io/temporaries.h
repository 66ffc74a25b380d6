// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that a process ended by a signal (SIGINT, SIGTERM, SIGHUP) removes before it
// ends, so that only the outputs it had finished before, untouched, are left. A reader that goes
// away (SIGPIPE) ends no process: the write fails with EPIPE, the program says so, and its
// temporaries go with it as after any failed write.

#include <functional>
#include <string>

namespace marovel::io {

// Blocks those signals in every thread made from now on and leaves them to a thread of their
// own, which removes what is registered and then ends the process by the signal; SIGPIPE is
// ignored. Called first thing in main(), before any other thread.
void removeTemporariesOnSignals();

// A file, or a folder with everything in it, to remove if the run is interrupted. Returns a
// ticket for forget() once the file has gone or become an output.
int registerTemporary(const std::string& path, bool folder);
void forgetTemporary(int ticket);

// Work to do before such a signal ends the process, on the signal thread and before the files
// are removed: what a run that does not finish must take back (a history's unfinished launch).
// The work may block the process's other threads for good; it is the last thing they see. It
// must not register or forget anything. Returns a ticket for forgetOnSignal(), which waits
// for the work if it is running.
int registerOnSignal(std::function<void()> work);
void forgetOnSignal(int ticket);

} // namespace marovel::io
