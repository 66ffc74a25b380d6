// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws taken ahead of the machine. A look-ahead copy of the machine draws through `ahead()`;
// the machine itself then gets the very same draws in the same order, so the copy's course is
// the course the machine will take, whatever the source (the clock, a seed, a script).

#include "machine/random_source.h"

#include <cstddef>
#include <deque>
#include <exception>

namespace marovel {

class PrefetchSource final : public RandomSource {
  public:
    explicit PrefetchSource(RandomSource& source) : source_(source) {}
    std::int16_t draw(std::int16_t n) override;

    // A source that gives the machine's next draws, taking more from the underlying source
    // where the ones already taken run out. A failure of the underlying source (a script that
    // does not fit or runs out) is kept and met again by the machine at the same draw.
    class Ahead final : public RandomSource {
      public:
        explicit Ahead(PrefetchSource& owner) : owner_(owner) {}
        std::int16_t draw(std::int16_t n) override;

      private:
        PrefetchSource& owner_;
        std::size_t next_ = 0;
    };
    Ahead ahead() { return Ahead(*this); }

    // Draws taken ahead and not yet given to the machine.
    std::size_t buffered() const { return buffer_.size(); }

  private:
    struct Taken {
        std::int16_t n, value;
        std::exception_ptr failure;
    };
    static std::int16_t give(const Taken& taken, std::int16_t n);

    RandomSource& source_;
    std::deque<Taken> buffer_;
};

} // namespace marovel
