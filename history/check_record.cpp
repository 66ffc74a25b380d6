// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/check_record.h"

#include "io/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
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
         << ' ' << r.walDevice << ' ' << r.walInode << ' ' << (r.fileMayChange ? 1 : 0)
         << " end\n";
    const std::string bytes = text.str();
    // Only over a plain file or none: a pipe put there would hold the writer, a device take the
    // bytes.
    const std::string name = checkRecordPath(historyPath);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return false;
    const bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && whole;
}

bool recordOpenFile(const std::string& historyPath, bool fileMayChange) {
    const auto file = recordOfFile(historyPath, 0);
    const auto wal = recordOfFile(historyPath + "-wal", 0);
    if (!file || !wal) return false;
    return writeOpenRecord(historyPath,
                           OpenRecord{*file, wal->device, wal->inode, fileMayChange});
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
// a read lock on its byte 128 while it does. Locks of this process are not seen; its own
// connections are opened only after this look.
bool heldByAnotherProcess(const std::string& shm) {
    const int fd = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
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
    if (!now || now->device != record->file.device || now->inode != record->file.inode)
        return true;
    // The WAL's writer never made its file smaller (no vacuum), and changed it only by copying
    // the WAL into it, which it announced first.
    if (now->size < record->file.size) return true;
    return !record->fileMayChange && now->changedNs != record->file.changedNs;
}

} // namespace marovel::history
