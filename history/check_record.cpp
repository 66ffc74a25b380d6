// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/check_record.h"

#include "io/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace marovel::history {
namespace {

constexpr const char* kFirstLine = "marovel-check 1";
constexpr const char* kOpenLine = "marovel-open 1";

std::int64_t nanos(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

std::string checkRecordPath(const std::string& historyPath) {
    return historyPath + ".checked";
}

std::optional<CheckRecord> readCheckRecord(const std::string& historyPath) {
    const std::string name = checkRecordPath(historyPath);
    struct stat st {};
    // Only a small plain file: a pipe or a device put there would hang or flood the launch.
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 4096) return {};
    std::ifstream in(name, std::ios::binary);
    std::string first, rest;
    if (!std::getline(in, first) || first != kFirstLine || !std::getline(in, rest)) return {};
    std::istringstream fields(rest);
    CheckRecord r;
    std::string end;
    if (!(fields >> r.device >> r.inode >> r.size >> r.changedNs >> r.checkedAtMs >> end) ||
        end != "end")
        return {};
    return r;
}

std::optional<CheckRecord> recordOfFile(const std::string& historyPath, std::int64_t checkedAtMs) {
    struct stat st {};
    if (::stat(historyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    CheckRecord r;
    r.device = st.st_dev;
    r.inode = st.st_ino;
    r.size = st.st_size;
    // The change time cannot be set back by a user's tool (touch -r sets only the others).
    r.changedNs = std::max(nanos(st.st_mtim), nanos(st.st_ctim));
    r.checkedAtMs = checkedAtMs;
    return r;
}

bool writeCheckRecord(const std::string& historyPath, const CheckRecord& r) {
    try {
        io::WholeFile file(checkRecordPath(historyPath));
        file.stream() << kFirstLine << "\n"
                      << r.device << ' ' << r.inode << ' ' << r.size << ' ' << r.changedNs << ' '
                      << r.checkedAtMs << " end\n";
        file.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void forgetCheckRecord(const std::string& historyPath) {
    ::unlink(checkRecordPath(historyPath).c_str());
}

std::optional<std::int64_t> unchangedSinceCheck(const std::string& historyPath,
                                                std::int64_t nowMs) {
    const auto recorded = readCheckRecord(historyPath);
    if (!recorded) return {};
    const auto now = recordOfFile(historyPath, recorded->checkedAtMs);
    if (!now || *now != *recorded) return {};
    // A WAL with frames: a writer died, or another is at work; either way pages changed.
    struct stat wal {};
    if (::stat((historyPath + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) return {};
    const std::int64_t age = nowMs - recorded->checkedAtMs;
    if (age < 0 || age >= kWholeCheckEveryMs) return {};
    return recorded->checkedAtMs;
}

bool writeOpenRecord(const std::string& historyPath, const OpenRecord& r) {
    std::ostringstream text;
    text << kOpenLine << "\n"
         << r.file.device << ' ' << r.file.inode << ' ' << r.file.size << ' ' << r.file.changedNs
         << ' ' << r.walDevice << ' ' << r.walInode << ' ' << (r.fileMayChange ? 1 : 0) << " end\n";
    const std::string bytes = text.str();
    // Only over a plain file or none: a pipe put there would hold the writer, a device take the
    // bytes.
    const std::string name = checkRecordPath(historyPath);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(name.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    const bool whole =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && whole;
}

bool recordOpenFile(const std::string& historyPath, bool fileMayChange) {
    const auto file = recordOfFile(historyPath, 0);
    const auto wal = recordOfFile(historyPath + "-wal", 0);
    if (!file || !wal) return false;
    return writeOpenRecord(historyPath, OpenRecord{*file, wal->device, wal->inode, fileMayChange});
}

std::optional<OpenRecord> readOpenRecord(const std::string& historyPath) {
    const std::string name = checkRecordPath(historyPath);
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 4096) return {};
    std::ifstream in(name, std::ios::binary);
    std::string first, rest;
    if (!std::getline(in, first) || first != kOpenLine || !std::getline(in, rest)) return {};
    std::istringstream fields(rest);
    OpenRecord r;
    int mayChange = 0;
    std::string end;
    if (!(fields >> r.file.device >> r.file.inode >> r.file.size >> r.file.changedNs >>
          r.walDevice >> r.walInode >> mayChange >> end) ||
        end != "end" || (mayChange != 0 && mayChange != 1))
        return {};
    r.fileMayChange = mayChange == 1;
    return r;
}

namespace {

// Another process has the WAL's shared memory mapped: every SQLite connection in WAL mode holds
// a read lock on its byte 128 while it does. Locks of this process are not counted.
// Read from the kernel's table of locks, never through a descriptor of the file: closing any
// descriptor of a file drops every lock this process holds on it, those of SQLite's connections
// here too, and an outside reader then takes the shared memory for unused and rebuilds it (or
// cuts it short) under them.
bool heldByAnotherProcess(const std::string& shm) {
    struct stat st {};
    if (::stat(shm.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    if (!locks) return false;
    const long self = static_cast<long>(::getpid());
    std::string line;
    while (std::getline(locks, line)) {
        // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 128 128"; a waiter's line has "->".
        if (line.find("->") != std::string::npos) continue;
        std::istringstream fields(line);
        std::string id, kind, mode, type, where, start, end;
        long pid = 0;
        if (!(fields >> id >> kind >> mode >> type >> pid >> where >> start >> end)) continue;
        if (kind != "POSIX" || pid == self) continue;
        unsigned maj = 0, min = 0;
        unsigned long long ino = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &maj, &min, &ino) != 3) continue;
        if (ino != st.st_ino || maj != major(st.st_dev) || min != minor(st.st_dev)) continue;
        const long long from = std::atoll(start.c_str());
        const long long to = end == "EOF" ? -1 : std::atoll(end.c_str());
        if (from <= 128 && (to < 0 || to >= 128)) return true;
    }
    return false;
}

} // namespace

bool walHeldElsewhere(const std::string& historyPath) {
    return heldByAnotherProcess(historyPath + "-shm");
}

bool walOfAnotherFile(const std::string& historyPath) {
    struct stat wal {};
    // 32 bytes are the header alone: no frame to read.
    if (::lstat((historyPath + "-wal").c_str(), &wal) != 0 || !S_ISREG(wal.st_mode) ||
        wal.st_size <= 32)
        return false;
    const auto record = readOpenRecord(historyPath);
    if (!record || record->walDevice != wal.st_dev || record->walInode != wal.st_ino) return false;
    if (walHeldElsewhere(historyPath)) return false;
    const auto now = recordOfFile(historyPath, 0);
    if (!now || now->device != record->file.device || now->inode != record->file.inode) return true;
    // The WAL's writer never made its file smaller (no vacuum), and changed it only by copying
    // the WAL into it, which it announced first.
    if (now->size < record->file.size) return true;
    return !record->fileMayChange && now->changedNs != record->file.changedNs;
}

} // namespace marovel::history
