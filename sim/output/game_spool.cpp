// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/game_spool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace marovel::sim {
namespace {

// Packs a run's games into an unnamed file as differences between neighbours and hands them back
// in the order they were put. Writing and reading share one buffer, one descriptor and last_, the
// values of the game before, so the first next() turns the spool over for good: it flushes,
// rewinds and clears last_, and no put() may follow. Flatten and Fill both go through
// visitGameFields, which keeps the order of the values the same in both directions.
constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::size_t kMostBytesAGame = GameSpool::kValues * 10; // ten bytes a 64-bit varint

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// A game's fields in the order the record declares them, as whole numbers.
struct Flatten {
    std::array<std::uint64_t, GameSpool::kValues>& out;
    std::size_t n = 0;
    void put(std::int64_t x) {
        // Past the end only n grows, so put() can compare the full count with kValues and nothing
        // is written out of bounds.
        if (n < out.size()) out[n] = static_cast<std::uint64_t>(x);
        ++n;
    }
    template <class T> void number(std::string_view, const T& x) { put(x); }
    void boolean(std::string_view, bool x) { put(x ? 1 : 0); }
    template <class Kind> void name(std::string_view, Kind x) { put(static_cast<std::int64_t>(x)); }
    void optionalNumber(std::string_view, int x) { put(x); }
    void numbers(std::string_view, const std::array<int, 3>& xs) {
        for (const int x : xs)
            put(x);
    }
    template <class Fields> void group(std::string_view, Fields fields) { fields(); }
};

// And back.
struct Fill {
    const std::array<std::uint64_t, GameSpool::kValues>& in;
    std::size_t n = 0;
    std::int64_t take() { return n < in.size() ? static_cast<std::int64_t>(in[n++]) : 0; }
    template <class T> void number(std::string_view, T& x) { x = static_cast<T>(take()); }
    void boolean(std::string_view, bool& x) { x = take() != 0; }
    template <class Kind> void name(std::string_view, Kind& x) { x = static_cast<Kind>(take()); }
    void optionalNumber(std::string_view, int& x) { x = static_cast<int>(take()); }
    void numbers(std::string_view, std::array<int, 3>& xs) {
        for (int& x : xs)
            x = static_cast<int>(take());
    }
    template <class Fields> void group(std::string_view, Fields fields) { fields(); }
};

} // namespace

GameSpool::GameSpool(const std::string& folder) : buffer_(kBufferBytes) {
    std::string name = (folder.empty() ? std::string(".") : folder) + "/.marovel-sim-games-XXXXXX";
    // mkostemp writes the real name over the X's, so the unlink below removes that very file while
    // the descriptor keeps its contents alive.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) fail("cannot make a file for the run's games");
    ::unlink(name.c_str());
}

GameSpool::~GameSpool() {
    if (fd_ >= 0) ::close(fd_);
}

void GameSpool::put(const GameRecord& game) {
    std::array<std::uint64_t, kValues> values;
    Flatten flat{values};
    visitGameFields(game, flat);
    // A field added to the record and not counted here would be lost.
    if (flat.n != kValues) throw std::logic_error("a game has more fields than the spool keeps");
    // Room for the longest possible game, 26 * 10 = 260 bytes, is made first, because the loop
    // below writes without checking bounds.
    if (end_ + kMostBytesAGame > buffer_.size()) flush();
    unsigned char* p = buffer_.data() + end_;
    for (std::size_t i = 0; i < kValues; ++i) {
        // The change from the game before, wrapping, so that any value comes back exactly;
        // zigzagged, so that a small fall is as short as a small rise.
        const std::uint64_t d = values[i] - last_[i];
        // A fall of 1 becomes 1, one byte; a rise of 100 becomes 200, written low seven bits first
        // as 0xC8 0x01.
        std::uint64_t z = (d << 1) ^ (0 - (d >> 63));
        for (; z >= 0x80; z >>= 7)
            *p++ = static_cast<unsigned char>(z | 0x80);
        *p++ = static_cast<unsigned char>(z);
    }
    end_ = static_cast<std::size_t>(p - buffer_.data());
    last_ = values;
    ++count_;
}

void GameSpool::flush() {
    for (std::size_t done = 0; done < end_;) {
        // write may take only part of the bytes, so the loop goes on from done.
        const ssize_t n = ::write(fd_, buffer_.data() + done, end_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot keep the run's games");
        done += static_cast<std::size_t>(n);
    }
    end_ = 0;
}

void GameSpool::refill() {
    // The unread tail moves to the front, so that a game cut by the buffer's end lies in one piece
    // once more bytes are read behind it.
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    while (end_ < buffer_.size()) {
        const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read the run's games back");
        if (n == 0) break;
        end_ += static_cast<std::size_t>(n);
    }
}

bool GameSpool::next(GameRecord& game) {
    if (!reading_) {
        flush();
        if (::lseek(fd_, 0, SEEK_SET) < 0) fail("cannot read the run's games back");
        reading_ = true;
        // The first game was stored as its change from all zeros, so decoding has to start there
        // too.
        last_ = {};
        at_ = end_ = 0;
    }
    if (read_ == count_) return false;
    if (end_ - at_ < kMostBytesAGame) refill();
    std::array<std::uint64_t, kValues> values;
    const unsigned char* p = buffer_.data() + at_;
    const unsigned char* const end = buffer_.data() + end_;
    for (std::size_t i = 0; i < kValues; ++i) {
        std::uint64_t z = 0;
        for (int shift = 0;; shift += 7) {
            // Ten bytes use shifts 0 to 63; an eleventh cannot belong to a 64-bit value. errno is
            // set because fail() reports it.
            if (p == end || shift > 63) {
                errno = EIO;
                fail("the run's games came back damaged");
            }
            const unsigned char b = *p++;
            z |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (b < 0x80) break;
        }
        // Undoes the zigzag: 200 gives 100, and 1 gives 0 with all bits flipped, which is -1.
        values[i] = last_[i] + ((z >> 1) ^ (0 - (z & 1)));
    }
    at_ = static_cast<std::size_t>(p - buffer_.data());
    last_ = values;
    ++read_;
    game = GameRecord{};
    Fill fill{values};
    visitGameFields(game, fill);
    return true;
}

} // namespace marovel::sim
