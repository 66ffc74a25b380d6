// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that a process ended by a signal (SIGINT, SIGTERM, SIGHUP) removes before it
// ends, so that only the outputs it had finished before, untouched, are left. A reader that goes
// away (SIGPIPE) ends no process: the write fails with EPIPE, the program says so, and its
// temporaries go with it as after any failed write.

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

} // namespace marovel::io
