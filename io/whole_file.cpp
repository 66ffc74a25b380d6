// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/whole_file.h"

#include "io/temporaries.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace marovel::io {
namespace {

namespace fs = std::filesystem;

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The end of a chain of links: each link's text read as the kernel reads it (relative to the
// link's own folder), so that the file written is the one the name leads to, even where that
// file does not exist yet.
std::string endOfLinks(const std::string& name) {
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0) throw WriteError(name, std::strerror(errno));
        text.resize(static_cast<std::size_t>(n));
        path = text.starts_with('/') ? text : (fs::path(folderOf(path)) / text).string();
    }
    throw WriteError(name, std::strerror(ELOOP));
}

} // namespace

WholeFile::WholeFile(const std::string& target) : target_(endOfLinks(target)) {
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw WriteError(target, "it is a folder");
    if (exists && !S_ISREG(st.st_mode)) {
        direct_ = true;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw WriteError(target, std::strerror(errno));
        out_ = std::make_unique<FdStream>(fd_);
        return;
    }
    temp_ = (fs::path(folderOf(target_)) /
             ("." + fs::path(target_).filename().string() + ".tmp-XXXXXX"))
                .string();
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) throw WriteError(target, std::strerror(errno));
    ticket_ = registerTemporary(temp_, false);
    // The file keeps the permissions of the one it replaces; a new one gets the usual ones,
    // not mkstemp's owner-only ones.
    if (exists) {
        ::fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    out_ = std::make_unique<FdStream>(fd_);
}

WholeFile::~WholeFile() {
    out_.reset();
    if (fd_ >= 0) ::close(fd_);
    if (!done_ && !temp_.empty()) ::unlink(temp_.c_str());
    if (ticket_ >= 0) forgetTemporary(ticket_);
}

void WholeFile::finish() {
    if (finished_) return;
    out_->flush();
    if (!*out_)
        throw WriteError(target_, out_->error() ? std::strerror(out_->error()) : "a write failed");
    // Whole on the disk before it has its name; a pipe or a device has nothing to sync.
    if (!direct_ && ::fsync(fd_) != 0) throw WriteError(target_, std::strerror(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw WriteError(target_, std::strerror(errno));
    finished_ = true;
}

void WholeFile::named(const std::string& name) {
    done_ = true;
    if (ticket_ >= 0) forgetTemporary(ticket_);
    ticket_ = -1;
    if (const int dir = ::open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WholeFile::commit() {
    finish();
    if (direct_) {
        done_ = true;
        return;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throw WriteError(target_, std::strerror(errno));
    named(target_);
}

bool WholeFile::commitNoReplace(const std::string& name) {
    finish();
    try {
        if (!renameNoReplace(temp_, name)) return false;
    } catch (const std::system_error& e) {
        throw WriteError(name, e.code().message());
    }
    named(name);
    return true;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) throw std::system_error(errno, std::generic_category());
    // A file system without RENAME_NOREPLACE: a hard link fails on a taken name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throw std::system_error(errno, std::generic_category());
    }
    ::unlink(from.c_str());
    return true;
}

} // namespace marovel::io
