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

// While a writer has the history open the same file holds, instead, what the writer knows of it:
// the file as its last write into it left it and the WAL it writes beside it. A launch after a
// crash (kill -9, a power cut) then tells that WAL from one left beside another file: a file
// renamed or copied in while no window ran must never be read with the dead launch's pages.
struct OpenRecord {
    CheckRecord file; // checkedAtMs unused
    std::uint64_t walDevice = 0, walInode = 0;
    bool fileMayChange = false; // the WAL is being copied into the file: only its identity holds
    bool operator==(const OpenRecord&) const = default;
};

// Written in place, without a sync: it speaks only for the WAL, which a crash of the process
// leaves in the page cache all the same. False when it cannot be written.
bool writeOpenRecord(const std::string& historyPath, const OpenRecord& record);
// The file and its WAL as they stand now recorded as the writer's; false when either cannot be
// looked at or the record cannot be written.
bool recordOpenFile(const std::string& historyPath, bool fileMayChange);
// The record, or nothing when there is none (a clean close left its check record) or it cannot
// be read whole.
std::optional<OpenRecord> readOpenRecord(const std::string& historyPath);

// The WAL beside the history holds frames written by a launch of this program for another file
// than the one now at the path (renamed in, copied in, or removed), and no live connection holds
// it: it must not be read with that file. A WAL no record speaks for is SQLite's to read.
bool walOfAnotherFile(const std::string& historyPath);

// Another process (another window, the simulator) has the history's WAL open: it may copy the
// WAL into the file at any moment.
bool walHeldElsewhere(const std::string& historyPath);

} // namespace marovel::history
