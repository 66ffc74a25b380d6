// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/fd_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace marovel::io {

// Collects output in a 64 KiB buffer and passes it to a descriptor when the buffer fills, on a
// flush and at destruction. The first errno is kept and stops all later writing, and failureReason
// turns it into text. The descriptor is not closed here.
class FdStream::Buffer : public std::streambuf {
  public:
    explicit Buffer(int fd) : fd_(fd), data_(1 << 16) {
        setp(data_.data(), data_.data() + data_.size());
    }
    int error() const { return error_; }

  protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

  private:
    // Writes out what the buffer holds; after a failure nothing more is written.
    bool drain() {
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && error_ == 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
            } else {
                // write() may take only a part: if 4096 of 65536 bytes go, 61440 remain for the
                // next turn.
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        // Emptied even after a failure: the unwritten rest is dropped, as no later call would
        // write it.
        setp(data_.data(), data_.data() + data_.size());
        return error_ == 0;
    }

    int fd_;
    std::vector<char> data_;
    int error_ = 0;
};

FdStream::FdStream(int fd) : std::ostream(nullptr), buffer_(std::make_unique<Buffer>(fd)) {
    // Set here because the base is built before the buffer exists; rdbuf also clears the badbit a
    // null buffer left.
    rdbuf(buffer_.get());
}

FdStream::~FdStream() {
    if (buffer_) buffer_->pubsync();
}

int FdStream::error() const {
    return buffer_->error();
}

std::string failureReason(const std::ostream& stream) {
    if (const auto* fd = dynamic_cast<const FdStream*>(&stream); fd && fd->error() != 0)
        return std::string(": ") + std::strerror(fd->error());
    return "";
}

} // namespace marovel::io
