// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/trace_output.h"

#include "io/temporaries.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdlib.h>

namespace marovel::sim {
namespace {

// Writes the trace of many machines as one stream in machine order, even when they finish in
// another order. begin() sets up a slot per machine, machineBegins() hands out a Writer that
// gathers lines in memory, machineEnds() closes it and marks the machine done, and poll() copies
// finished files into the output. Only the done marks are guarded by the mutex. A failure is
// thrown as TraceFailed, which tells the output's failures from those of temporary files.
[[noreturn]] void tempFailed(const std::string& doing, const std::string& path, int error) {
    throw TraceFailed(doing + " the trace's temporary file " + path +
                          " failed: " + std::strerror(error ? error : EIO),
                      false);
}

// Copies a machine's temporary trace into the output and removes it.
void copyInto(const std::string& path, std::ostream& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) tempFailed("reading", path, errno);
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) {
        out.write(buf, static_cast<std::streamsize>(n));
        if (!out) {
            std::fclose(file);
            throw TraceFailed("the trace could not be written", true);
        }
    }
    // A read of 0 bytes means the end or an error. Both answers are taken before fclose, which may
    // change errno.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) tempFailed("reading", path, error);
    std::remove(path.c_str());
}

} // namespace

// A folder of temporary files, removed with everything in it.
class TraceOutput::TempDir {
  public:
    TempDir() {
        std::string name =
            (std::filesystem::temp_directory_path() / "marovel-sim-trace-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's, so it needs the string's own buffer.
        if (!::mkdtemp(name.data()))
            throw TraceFailed("cannot make a temporary folder for the trace in " +
                                  std::filesystem::temp_directory_path().string() + ": " +
                                  std::strerror(errno),
                              false);
        path_ = name;
        ticket_ = io::registerTemporary(name, true);
    }
    // The error code form keeps the destructor from throwing. The ticket is given back last, so an
    // interrupt during the removal still finds the folder registered.
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        io::forgetTemporary(ticket_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(int machine) const {
        return (path_ / ("machine-" + std::to_string(machine))).string();
    }

  private:
    std::filesystem::path path_;
    int ticket_;
};

// Trace lines of one machine, to the output itself or to its temporary file.
class TraceOutput::Writer final : public GameSink {
  public:
    // Exactly one of out_ and file_ is set by each constructor, and flush() goes by that.
    Writer(std::ostream* out, TraceLineWriter line) : out_(out), line_(line) {}
    Writer(std::string path, TraceLineWriter line) : path_(std::move(path)), line_(line) {
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_) tempFailed("opening", path_, errno);
    }
    // Closes the file after a failure but does not flush: lines still in the buffer are written
    // only by close().
    ~Writer() override {
        if (file_) std::fclose(file_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void gameEnded(const GameRecord& game) override {
        line_(buffer_, game);
        // Lines are gathered up to 65536 bytes, so that not each game costs a write.
        if (buffer_.size() >= 1 << 16) flush();
    }
    void close() {
        flush();
        if (file_) {
            // Cleared so that an old error is not reported; if none is set, tempFailed falls back
            // on EIO.
            errno = 0;
            const int status = std::fclose(file_);
            // Reset before the check, since the throw leads to the destructor, which must not
            // close the file twice.
            file_ = nullptr;
            if (status != 0) tempFailed("writing", path_, errno);
        }
    }

  private:
    void flush() {
        if (buffer_.empty()) return;
        if (out_) {
            out_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
            if (!*out_) throw TraceFailed("the trace could not be written", true);
        }
        if (file_) {
            errno = 0;
            if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
                tempFailed("writing", path_, errno);
        }
        buffer_.clear();
    }

    std::ostream* out_ = nullptr;
    std::string path_;
    TraceLineWriter line_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

TraceOutput::TraceOutput(std::ostream& out, TraceLineWriter line) : out_(out), line_(line) {}

// Defined here, where TempDir and Writer are complete, as their unique_ptrs need. The writers go
// before the folder, being declared after it.
TraceOutput::~TraceOutput() = default;

void TraceOutput::begin(const std::vector<int>& machines) {
    machines_ = machines;
    writers_.clear();
    // All slots exist before the first machine begins, so later calls touch only their own and the
    // vector never moves.
    writers_.resize(machines.size());
    done_.assign(machines.size(), 0);
    written_ = 1;
    if (machines.size() > 1) temp_ = std::make_unique<TempDir>();
}

GameSink* TraceOutput::machineBegins(std::size_t k) {
    auto& writer = writers_[k];
    if (k == 0)
        writer = std::make_unique<Writer>(&out_, line_);
    else
        writer = std::make_unique<Writer>(temp_->file(machines_[k]), line_);
    return writer.get();
}

void TraceOutput::machineEnds(std::size_t k) {
    // Closing comes before the mark, so poll() never copies a file that is still being written. If
    // it throws, the machine stays unmarked.
    writers_[k]->close();
    writers_[k].reset();
    const std::lock_guard lock(mutex_);
    done_[k] = 1;
}

void TraceOutput::poll() {
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            // With machines 0 and 2 done but not 1, nothing is copied; once 1 is done, 1 and then
            // 2 follow. The first must be done too, as it writes to the same output.
            if (written_ >= done_.size() || !done_[0] || !done_[written_]) break;
        }
        // Copied outside the lock, so that machines ending meanwhile need not wait.
        copyInto(temp_->file(machines_[written_]), out_);
        ++written_;
    }
}

} // namespace marovel::sim
