// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/output.h"

#include "sim/run/interrupt.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marovel::sim {

// Writes output through streams that remember the errno of a failed write, and replaces regular
// files only by renaming a finished temporary. FdStream puts a Buffer over a descriptor, and
// overflow and sync both write through its drain. OutputFile writes through an FdStream to a
// temporary beside the target, or straight to a path that exists and is not a regular file. finish
// flushes and closes, commit also renames, and destruction without a commit unlinks the temporary.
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
        // write may take only part: of 65,536 bytes it may accept 40,000, and the next round
        // offers the remaining 25,536.
        while (left > 0 && error_ == 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                error_ = errno;
            } else {
                p += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        // The buffer is emptied after a failure too, and what was left in it is dropped.
        setp(data_.data(), data_.data() + data_.size());
        return error_ == 0;
    }

    int fd_;
    std::vector<char> data_;
    int error_ = 0;
};

// The base is built before buffer_ exists, so it starts with no buffer; rdbuf then attaches one
// and clears the error state that the null buffer had set.
FdStream::FdStream(int fd) : std::ostream(nullptr), buffer_(std::make_unique<Buffer>(fd)) {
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

std::variant<std::unique_ptr<OutputFile>, std::string> OutputFile::open(const std::string& path) {
    std::unique_ptr<OutputFile> f(new OutputFile);
    f->path_ = path;
    struct stat st {};
    // A device such as /dev/null is opened and written directly, since a rename would put a
    // regular file in its place.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return std::string("it is a folder");
        f->fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        const std::filesystem::path target(path);
        const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
        // "out/plot.svg" gives "out/.plot.svg.tmp-XXXXXX", with the X's filled in by mkostemp. The
        // same folder keeps the rename within one file system.
        f->temp_ = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
        f->fd_ = ::mkostemp(f->temp_.data(), O_CLOEXEC);
        if (f->fd_ >= 0) f->ticket_ = registerTemporary(f->temp_, false);
        if (f->fd_ < 0) f->temp_.clear();
        // A new file gets the usual permissions, not mkstemp's owner-only ones.
        else if (::stat(path.c_str(), &st) == 0)
            ::fchmod(f->fd_, st.st_mode & 07777);
        else {
            // The mask can be read only by setting it, so it is put back at once; a mask of 022
            // gives 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(f->fd_, 0666 & ~mask);
        }
    }
    if (f->fd_ < 0) return std::string(std::strerror(errno));
    f->stream_ = std::make_unique<FdStream>(f->fd_);
    return f;
}

OutputFile::~OutputFile() {
    // The stream goes first because its destructor flushes to the descriptor, which must still be
    // open.
    stream_.reset();
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    if (ticket_ >= 0) forgetTemporary(ticket_);
}

std::string OutputFile::finish() {
    if (fd_ < 0) return "";
    stream_->flush();
    if (!*stream_)
        return failureReason(*stream_).empty() ? "a write failed" : std::strerror(stream_->error());
    if (::close(fd_) != 0) {
        fd_ = -1;
        return std::strerror(errno);
    }
    fd_ = -1;
    return "";
}

std::string OutputFile::commit() {
    if (const std::string reason = finish(); !reason.empty()) return reason;
    if (!temp_.empty() && ::rename(temp_.c_str(), path_.c_str()) != 0) return std::strerror(errno);
    committed_ = true;
    if (ticket_ >= 0) forgetTemporary(ticket_);
    ticket_ = -1;
    return "";
}

} // namespace marovel::sim
