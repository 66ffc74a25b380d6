// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mounts.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <system_error>
#include <unistd.h>

namespace marovel::history::testing {
namespace {

// Stays false until enterMountNamespace() has gone through every step, so haveMounts() is false
// after a failure too.
bool mountsAvailable = false;

void writeFile(const char* path, const std::string& text) {
    std::ofstream f(path);
    f << text;
}

} // namespace

// Call it before any thread starts: the kernel refuses CLONE_NEWUSER to a process with several
// threads.
bool enterMountNamespace() {
    // Read before unshare: in a new user namespace with no mapping yet, getuid() gives the
    // overflow id.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // Not root: a user namespace of our own maps us to root within it.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // Without privilege outside, the kernel refuses the gid_map write until setgroups is
        // denied.
        writeFile("/proc/self/setgroups", "deny");
        // Inside id, outside id, count: uid 1000 gives "0 1000 1".
        writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Our mounts stay ours.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    mountsAvailable = true;
    return true;
}

bool haveMounts() {
    return mountsAvailable;
}

void mountTmpfs(const std::string& dir, std::size_t bytes) {
    const std::string opts = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "mount tmpfs on " + dir);
}

// Shrinking below what the files already take up fails, and throws.
void remount(const std::string& dir, bool readOnly, std::size_t bytes) {
    const std::string opts = "size=" + std::to_string(bytes);
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", flags, opts.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "remount " + dir);
}

// MNT_DETACH takes the mount off the path even while files on it are open.
void unmount(const std::string& dir) {
    ::umount2(dir.c_str(), MNT_DETACH);
}

} // namespace marovel::history::testing
