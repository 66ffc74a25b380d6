// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that appears under its name only once it is whole: written to a hidden file beside its
// target and renamed into place. Without a commit the hidden file is removed again, so a failed
// write leaves what was at the target as it was. A name that is not a plain file (a pipe, a
// device, a link to neither) is written to as it is; a link to a plain file stays a link.

#include <fstream>
#include <string>

namespace marovel::history {

class WholeFile {
  public:
    // Makes the hidden file beside `target`. Throws std::runtime_error with the reason.
    explicit WholeFile(const std::string& target);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    std::ostream& stream() { return out_; }
    // Flushes, syncs and renames the file to `name` (the target by default), replacing what is
    // there. Throws std::runtime_error with the reason.
    void commit();
    // The same, but never over an existing file: false when `name` is taken.
    bool commitNoReplace(const std::string& name);

  private:
    void flushAndClose();
    void finish();
    void synced(const std::string& name);

    std::string target_, temp_;
    std::ofstream out_;
    bool done_ = false;
    bool direct_ = false; // written to the target itself
};

// Two names for one file, or for the same place for a file to be.
bool sameFile(const std::string& a, const std::string& b);
// Writing to `output` would write over the history at `historyPath` or a companion of it.
bool namesHistory(const std::string& output, const std::string& historyPath);

} // namespace marovel::history
