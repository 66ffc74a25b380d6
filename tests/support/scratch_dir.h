// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of its own for a test, under the system's temporary folder, removed afterwards.

#include <filesystem>
#include <string>

namespace marovel::testing {

class ScratchDir {
  public:
    // Named after the running test where there is one (two builds' tests may run at once, and
    // a folder left behind says whose it was).
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes `text` to the file `name` in the folder, and gives its path.
    std::string write(const std::string& name, const std::string& text) const;
    // The whole of a file, or nothing where it cannot be read.
    static std::string read(const std::string& path);

  private:
    std::filesystem::path path_;
};

} // namespace marovel::testing
