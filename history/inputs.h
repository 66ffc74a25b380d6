// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything a history is read with, so that no output is ever written over it by any name: the
// file, its -wal, -shm and -journal, the record of its last check, and its spill files, those
// waiting and any name one could take.

#include <string>

namespace marovel::history {

// What of the history at `historyPath` writing to `output` would destroy, in words ("the
// history", "its WAL", "a spill file of it" ...), or "" when nothing.
std::string historyInputAt(const std::string& output, const std::string& historyPath);

} // namespace marovel::history
