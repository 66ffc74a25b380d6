// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that an interrupted run (SIGINT, SIGTERM, SIGHUP) removes before it ends, so
// that only the outputs it had finished before, untouched, are left.

#include <string>

namespace marovel::sim {

// Blocks those signals in every thread made from now on and leaves them to a thread of their
// own, which removes what is registered and then ends the process by the signal. Called first
// thing in main(), before any other thread.
void removeTemporariesOnInterrupt();

// A file, or a folder with everything in it, to remove if the run is interrupted. Returns a
// ticket for forget() once the file has gone or become an output.
int registerTemporary(const std::string& path, bool folder);
void forgetTemporary(int ticket);

} // namespace marovel::sim
