// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/guarded_vfs.h"

#include <cstring>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>

namespace marovel::history {
namespace {

// An SQLite VFS that hands every call on to the system's own VFS, but checks each write and
// truncation of a main database file that has a live WriteGuard. The guard records the file's size
// and change time; a write goes through only if the file still looks that way, and the record is
// then renewed. Once a difference is found, the guard stays tripped and refuses every further
// write until it is destroyed. The guards sit in one map under one mutex, keyed by the full path,
// which is how a WriteGuard and the files SQLite opens find each other.
struct Look {
    off_t size = 0;
    struct timespec changed {};
};

bool lookAt(const char* path, Look& look) {
    struct stat st {};
    if (::stat(path, &st) != 0) return false;
    look.size = st.st_size;
    // The change time moves with every write, even one that leaves the size as it was, so a page
    // overwritten in place is noticed too.
    look.changed = st.st_ctim;
    return true;
}

bool same(const Look& a, const Look& b) {
    return a.size == b.size && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec;
}

// Once set, `tripped` is never cleared in a guard: a file that comes to look right again is still
// refused.
struct Guard {
    Look left; // the file as this program's last write into it left it
    bool tripped = false;
};

std::mutex guardsMutex;
std::map<std::string, Guard> guards;

// Null until registerOnce() has run, so whatever uses it must call guardedVfs() first.
sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs{};
sqlite3_io_methods methods{};

// Our file: the system's file follows it in the same block.
struct File {
    // Must stay the first member: SQLite holds only a sqlite3_file*, and outer() casts that back
    // to File*.
    sqlite3_file head;
    const char* path; // of a main database file, else nullptr
    // `this + 1` is the first byte after File, room that szOsFile in registerOnce() asks SQLite
    // for.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* outer(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}
sqlite3_file* inner(sqlite3_file* f) {
    return outer(f)->inner();
}

// A write or truncation into a guarded file: refused when the file changed since this program
// last left it; else done, and the file as it then stands remembered.
template <class Change> int guarded(sqlite3_file* f, Change change) {
    const char* path = outer(f)->path;
    if (!path) return change();
    // Held over the look, the change and the second look. Otherwise another thread's write through
    // this VFS could fall between them and be taken for a foreign one.
    const std::lock_guard lock(guardsMutex);
    const auto it = guards.find(path);
    if (it == guards.end()) return change();
    Guard& g = it->second;
    Look now;
    // For example, the guard left 8192 bytes and another process appended a page: the file now has
    // 12288, so this write is refused and so are all later ones. A file that can no longer be
    // looked at counts as changed.
    if (g.tripped || !lookAt(path, now) || !same(now, g.left)) {
        g.tripped = true;
        return SQLITE_IOERR_WRITE;
    }
    const int rc = change();
    // After a failed change `left` stays as it was, so if part of it reached the file, the next
    // write finds a difference and trips.
    if (rc == SQLITE_OK && !lookAt(path, g.left)) g.tripped = true;
    return rc;
}

int xClose(sqlite3_file* f) {
    // The inner file has no methods if its open failed early; there is nothing to close then.
    const int rc = inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    // Reads are not checked, so they go on even when the guard has tripped.
    return inner(f)->pMethods->xRead(inner(f), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return guarded(f, [&] { return inner(f)->pMethods->xWrite(inner(f), buf, n, at); });
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return guarded(f, [&] { return inner(f)->pMethods->xTruncate(inner(f), size); });
}
int xSync(sqlite3_file* f, int flags) {
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return inner(f)->pMethods->xUnfetch(inner(f), at, p);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = outer(f);
    // SQLite calls xClose after a failed open too if pMethods is set, so it is cleared first and
    // set below only when the inner file has methods to close.
    file->head.pMethods = nullptr;
    // Journals, WAL and temporary files get no path, and guarded() lets their writes straight
    // through.
    file->path = (flags & SQLITE_OPEN_MAIN_DB) ? name : nullptr; // SQLite keeps it while open
    const int rc = base->xOpen(base, name, file->inner(), flags, outFlags);
    // The system's files offer every method of version 3, as ours do.
    if (file->inner()->pMethods) file->head.pMethods = &methods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // The system's methods are given `base`, not our VFS, since they may read fields of their own
    // object.
    return base->xDelete(base, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return base->xFullPathname(base, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return base->xDlOpen(base, name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    base->xDlError(base, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return base->xDlSym(base, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h) {
    base->xDlClose(base, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return base->xRandomness(base, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return base->xSleep(base, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return base->xGetLastError(base, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}

void registerOnce() {
    base = sqlite3_vfs_find(nullptr);
    methods = sqlite3_io_methods{3,
                                 xClose,
                                 xRead,
                                 xWrite,
                                 xTruncate,
                                 xSync,
                                 xFileSize,
                                 xLock,
                                 xUnlock,
                                 xCheckReservedLock,
                                 xFileControl,
                                 xSectorSize,
                                 xDeviceCharacteristics,
                                 xShmMap,
                                 xShmLock,
                                 xShmBarrier,
                                 xShmUnmap,
                                 xFetch,
                                 xUnfetch};
    vfs.iVersion = 2;
    // SQLite allocates this much per open file. With a File of 16 bytes and a system file of 120,
    // it is 136, and inner() starts at byte 16.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = "marovel-guarded";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 0 keeps the system's VFS the default: only connections that ask for this one by name are
    // guarded.
    sqlite3_vfs_register(&vfs, 0);
}

} // namespace

const char* guardedVfs() {
    static std::once_flag once;
    std::call_once(once, registerOnce);
    return vfs.zName;
}

WriteGuard::WriteGuard(std::string path) {
    // Sets `base`, which the next lines use.
    guardedVfs();
    // The name SQLite gives the file it opens: the system VFS's full name of it.
    std::string full(static_cast<std::size_t>(base->mxPathname) + 1, '\0');
    path_ = base->xFullPathname(base, path.c_str(), base->mxPathname + 1, full.data()) == SQLITE_OK
                ? std::string(full.c_str())
                : path;
    Guard g;
    // A file that cannot be looked at, such as one not yet created, starts out tripped: there is
    // no state to compare a write with.
    if (!lookAt(path_.c_str(), g.left)) g.tripped = true;
    const std::lock_guard lock(guardsMutex);
    guards[path_] = g;
}

WriteGuard::~WriteGuard() {
    const std::lock_guard lock(guardsMutex);
    // From here on guarded() finds no entry, and writes to the file pass unchecked.
    guards.erase(path_);
}

// Looks only at the flag, not at the file: a foreign change shows here once a write or truncation
// has met it.
bool WriteGuard::tripped() const {
    const std::lock_guard lock(guardsMutex);
    const auto it = guards.find(path_);
    return it != guards.end() && it->second.tripped;
}

} // namespace marovel::history
