// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that appears under its name only once it is whole: written to a hidden file beside its
// target, synced, and renamed into place. Without a commit the hidden file is removed again (by
// the destructor, or by the signal thread of io/temporaries.h when the process is ended), so a
// failed write leaves what was at the target as it was. A name that is a link is followed to its
// end and the file there is written: the link stays a link. A name that leads to a pipe or a
// device (/dev/null, a terminal, a FIFO) is written in place: replacing it would destroy it.

#include "io/fd_stream.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace marovel::io {

// Why a whole-file write failed: what() is "name: why".
class WriteError : public std::runtime_error {
  public:
    WriteError(const std::string& name, const std::string& why)
        : std::runtime_error(name + ": " + why), why_(why) {}
    const std::string& why() const { return why_; }

  private:
    std::string why_;
};

class WholeFile {
  public:
    // Makes the hidden file beside the end of `target`'s links. Throws WriteError.
    explicit WholeFile(const std::string& target);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    std::ostream& stream() { return *out_; }
    // Where the bytes go: the name given, its links followed.
    const std::string& target() const { return target_; }
    // Flushes, syncs and closes, without giving the file its name yet: several outputs can be
    // finished first and named only once all of them are whole. Throws WriteError.
    void finish();
    // Finishes (if not yet) and renames the file to its target, replacing what is there.
    // Throws WriteError.
    void commit();
    // The same, but to `name` and never over an existing file: false when `name` is taken.
    bool commitNoReplace(const std::string& name);

  private:
    void named(const std::string& name);

    std::string target_, temp_;
    int fd_ = -1;
    std::unique_ptr<FdStream> out_;
    bool finished_ = false, done_ = false;
    bool direct_ = false; // written to the target itself
    int ticket_ = -1;     // the hidden file, removed if a signal ends the process
};

// Renames without ever replacing an existing file: false when `to` is taken. Throws
// std::system_error on any other failure.
bool renameNoReplace(const std::string& from, const std::string& to);

} // namespace marovel::io
