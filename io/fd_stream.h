// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A buffered stream over a file descriptor that keeps the errno of its first failed write, so
// that whoever finds the stream failed can say why (a full disk, a broken pipe).

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace marovel::io {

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

} // namespace marovel::io
