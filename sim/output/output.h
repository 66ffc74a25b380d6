// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outputs that can be trusted: every write is checked and the reason of a failure kept, and a
// file appears under its name only once the run that writes it has succeeded.

#include "io/fd_stream.h"
#include "io/whole_file.h"

#include <memory>
#include <ostream>
#include <string>
#include <variant>

namespace marovel::sim {

using io::failureReason;
using io::FdStream;

// An output file, written whole (io::WholeFile): through links to the file they lead to, in
// place into pipes and devices, otherwise beside its target and renamed into place by commit(),
// so that a failed run leaves an existing file as it was.
class OutputFile {
  public:
    // The file is opened at once; an error message when it cannot be.
    static std::variant<std::unique_ptr<OutputFile>, std::string> open(const std::string& path);

    std::ostream& stream() { return file_->stream(); }
    const std::string& path() const { return path_; }
    // Flushes, syncs and closes; "" when all went well, else the reason.
    std::string finish();
    // Renames the finished file into place; "" or the reason.
    std::string commit();

  private:
    OutputFile() = default;
    std::string path_;
    std::unique_ptr<io::WholeFile> file_; // without a commit, its hidden file is removed
};

} // namespace marovel::sim
