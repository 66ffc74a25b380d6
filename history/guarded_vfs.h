// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's writer copies its WAL into the file page by page. A copy into the file by
// another program (cp backup.sqlite history.sqlite, which takes no lock) begun during that copy
// would get this run's pages over its own. So, while the writer copies, every page it writes
// into the file is written only after looking that the file is still as the writer's own last
// write left it (its size and change time): the first page after another program's write fails
// instead, and the copy with it, and the writer then finds the file copied over.
//
// A thin SQLite VFS over the system's: every call goes to it unchanged, but for the writes and
// truncations of a main database file whose path is guarded.

#include <string>

namespace marovel::history {

// The name of the VFS the writer's connections open with; registered on first use.
const char* guardedVfs();

// While a guard stands, writes into `path` (as a main database file of a connection opened with
// guardedVfs()) go in only while the file stands as this program last left it, starting from
// how it stands now. Not nested: one guard per path at a time.
class WriteGuard {
  public:
    explicit WriteGuard(std::string path);
    ~WriteGuard();
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
    // A write was refused: the file had been changed by another program.
    bool tripped() const;

  private:
    std::string path_;
};

} // namespace marovel::history
