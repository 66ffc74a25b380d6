// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/whole_file.h"

#include "history/store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::history {
namespace {

namespace fs = std::filesystem;

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

[[noreturn]] void fail(const std::string& name, const std::string& why) {
    throw std::runtime_error(name + ": " + why);
}

} // namespace

WholeFile::WholeFile(const std::string& target) : target_(target) {
    // A name that leads to something else than a plain file (a pipe, a device such as /dev/null
    // or /dev/stdout, a link that leads nowhere yet) is written to as it is: replacing it would
    // destroy it. A link to a plain file has its file replaced, and stays a link.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        const bool link = S_ISLNK(st.st_mode);
        if (link && ::stat(target.c_str(), &st) != 0) st.st_mode = 0;
        if (S_ISDIR(st.st_mode)) fail(target, "is a folder");
        if (!S_ISREG(st.st_mode)) {
            direct_ = true;
            out_.open(target, std::ios::binary | std::ios::trunc);
            if (!out_) fail(target, std::strerror(errno));
            return;
        }
        if (link) target_ = fs::canonical(target).string();
    }
    temp_ = (fs::path(folderOf(target_)) /
             ("." + fs::path(target_).filename().string() + ".tmp-XXXXXX"))
                .string();
    const int fd = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd < 0) fail(target, std::strerror(errno));
    // A new file gets the usual permissions, not mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        ::unlink(temp_.c_str());
        fail(target, std::strerror(errno));
    }
}

WholeFile::~WholeFile() {
    if (!done_ && !direct_) {
        out_.close();
        ::unlink(temp_.c_str());
    }
}

void WholeFile::flushAndClose() {
    errno = 0;
    out_.flush();
    const int flushError = errno;
    if (!out_) fail(target_, flushError ? std::strerror(flushError) : "a write failed");
    out_.close();
    if (!out_) fail(target_, "closing it failed");
}

void WholeFile::finish() {
    flushAndClose();
    // Whole on the disk before it has its name.
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int e = errno;
        if (fd >= 0) ::close(fd);
        fail(target_, std::strerror(e));
    }
    ::close(fd);
}

void WholeFile::synced(const std::string& name) {
    done_ = true;
    if (const int dir = ::open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WholeFile::commit() {
    if (direct_) {
        flushAndClose();
        done_ = true;
        return;
    }
    finish();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(target_, std::strerror(errno));
    synced(target_);
}

bool WholeFile::commitNoReplace(const std::string& name) {
    if (out_.is_open()) finish();
    try {
        if (!renameNoReplace(temp_, name)) return false;
    } catch (const std::system_error& e) {
        fail(name, e.code().message());
    }
    synced(name);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    const auto ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const auto cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

bool namesHistory(const std::string& output, const std::string& historyPath) {
    if (sameFile(output, historyPath)) return true;
    for (const char* suffix : kCompanions)
        if (sameFile(output, historyPath + suffix)) return true;
    return false;
}

} // namespace marovel::history
