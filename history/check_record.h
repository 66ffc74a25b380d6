// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the last clean close knew of the history: the file as it stood then (device, inode, size,
// change time) and when the whole file was last checked. A launch that finds the file exactly so,
// with no WAL left beside it, need not read every page of it again; any change made since by
// another program (a copy into it, a tool's write, bytes zeroed), a crash, or a week since the
// last whole check sends it through the check before a game is written into it.

#include <cstdint>
#include <optional>
#include <string>

namespace marovel::history {

struct CheckRecord {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    std::int64_t changedNs = 0;   // st_mtim and st_ctim, the later of the two
    std::int64_t checkedAtMs = 0; // wall clock of the last whole check
    bool operator==(const CheckRecord&) const = default;
};

// The whole file is checked again at least this often, for damage no write announces (a disk
// that loses bits, a tool that sets the times back).
inline constexpr std::int64_t kWholeCheckEveryMs = 7LL * 24 * 3'600'000;

// history.sqlite -> history.sqlite.checked
std::string checkRecordPath(const std::string& historyPath);

// The record, or nothing when there is none or it cannot be read whole.
std::optional<CheckRecord> readCheckRecord(const std::string& historyPath);

// The file as it stands now, checked whole at `checkedAtMs`; nothing when it cannot be looked at.
std::optional<CheckRecord> recordOfFile(const std::string& historyPath, std::int64_t checkedAtMs);

// Writes the record beside the history (whole or not at all); false when that fails: the next
// launch then checks the file.
bool writeCheckRecord(const std::string& historyPath, const CheckRecord& record);

// Removes the record: damage was met, or the file is being written by a run that will not record
// its close.
void forgetCheckRecord(const std::string& historyPath);

// The file stands as the last clean close left it, its WAL empty or gone, and its whole check is
// younger than kWholeCheckEveryMs at `nowMs` (a clock set back counts as old): the time of that
// check, else nothing.
std::optional<std::int64_t> unchangedSinceCheck(const std::string& historyPath, std::int64_t nowMs);

} // namespace marovel::history
