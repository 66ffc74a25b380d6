// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/check_record.h"

#include "io/whole_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::history {
namespace {

constexpr const char* kFirstLine = "marovel-check 1";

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

} // namespace marovel::history
