// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spill files: games that could not be written into the history (locked, disk full, read-only,
// a file from a newer Marovel) wait beside it in files of their own, and the next launch takes
// them in. A spill file is the trace's own format, one game a line, each line with the time the
// game ended added ("ended_at"), after a first line naming the launch and before a last line
// with the number of games and the SHA-256 of every byte before it. It appears under its name only
// once it is whole; one whose count or checksum disagrees (cut at a line's end, a line taken out
// or doubled, a value edited) is left where it is.

#include "history/store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marovel::history {

struct SpillLaunch {
    std::int64_t id = 0; // the launch's row in the history it was written to; 0 none yet
    std::int64_t startedAtMs = 0;
    std::string program;
    std::string seed;
    bool operator==(const SpillLaunch&) const = default;
};

// The names of the spill files of the history at `historyPath`, oldest first.
std::vector<std::string> spillFiles(const std::string& historyPath);

// Writes the games into a new spill file beside the history; returns its name. Throws
// std::runtime_error naming the file and the reason when it cannot be written whole.
std::string writeSpill(const std::string& historyPath, const SpillLaunch& launch,
                       const std::vector<PendingGame>& games);

struct SpillContents {
    SpillLaunch launch;
    std::vector<PendingGame> games;
};

// Reads a spill file. Throws std::runtime_error naming the file and the line that is wrong.
SpillContents readSpill(const std::string& path);

struct TakenIn {
    int files = 0;
    std::int64_t games = 0;   // added to the history
    std::int64_t already = 0; // there already (a file taken in before, whose removal failed)
    std::vector<std::string> problems; // files left where they are, and why
};

// Adds every spill file's games to the history, one transaction a file (each game once, keyed by
// its launch and number), and removes the files taken in. A file that cannot be read is left as
// it is and named in `problems`. Throws SqliteError when the history cannot be written.
TakenIn takeInSpills(HistoryStore& store);

} // namespace marovel::history
