// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outputs that can be trusted: every write is checked and the reason of a failure kept, and a
// file appears under its name only once the run that writes it has succeeded.

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <variant>

namespace marovel::sim {

// A buffered stream over a file descriptor that keeps the errno of its first failed write.
class FdStream : public std::ostream {
  public:
    explicit FdStream(int fd);
    ~FdStream() override;
    int error() const;

  private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
};

// Why a stream failed, as far as it is known: ": No space left on device", or "".
std::string failureReason(const std::ostream& stream);

// An output file: written to a temporary file beside it and renamed into place by commit(),
// so that a failed run leaves an existing file as it was. Devices and pipes (/dev/stdout, a
// FIFO) are written to directly.
class OutputFile {
  public:
    // The file is opened at once; an error message when it cannot be.
    static std::variant<std::unique_ptr<OutputFile>, std::string> open(const std::string& path);
    ~OutputFile(); // without a commit, the temporary file is removed

    std::ostream& stream() { return *stream_; }
    const std::string& path() const { return path_; }
    // Flushes and closes; "" when all went well, else the reason.
    std::string finish();
    // Renames the finished file into place; "" or the reason.
    std::string commit();

  private:
    OutputFile() = default;
    std::string path_, temp_;
    int fd_ = -1;
    std::unique_ptr<FdStream> stream_;
    bool committed_ = false;
    int ticket_ = -1; // the temporary file, removed if the run is interrupted
};

} // namespace marovel::sim
