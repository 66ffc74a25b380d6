// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "timer_service.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace marovel {

using detail::sortFew;

// A due time of kNever is what marks a timer as disabled, so the zeros that due_ starts with would
// read as 44 timers due at 0.
TimerService::TimerService() {
    due_.fill(kNever);
    for (std::size_t i = 0; i < kTimerCount; ++i)
        interval_[i] = startInterval(timerAt(i));
}

Ms TimerService::nextDue() const {
    return nextDueAmong(~std::uint64_t{0});
}

// Reseeding restarts the shuffle sequence, and operator== compares the generator even in arm
// order.
void TimerService::setTieOrder(TieOrder order, std::uint64_t seed) {
    tieOrder_ = order;
    tieRng_.seed(seed);
}

int TimerService::collectDue(Ms t, std::array<std::uint8_t, kTimerCount>& out) const {
    int n = 0;
    for (std::uint64_t m = enabled_; m != 0; m &= m - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(m));
        if (due_[i] <= t) out[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(i);
    }
    if (n < 2) return n;
    // Earliest due first (a late pass finds several due times); then the ties.
    std::sort(out.begin(), out.begin() + n,
              [&](std::uint8_t a, std::uint8_t b) { return due_[a] < due_[b]; });
    // Each pass orders one group [first, last) of equal due times: due times 3, 5, 5 give the
    // groups [0, 1) and [1, 3).
    for (int first = 0, last = 1; first < n; first = last++) {
        const Ms due = due_[out[static_cast<std::size_t>(first)]];
        while (last < n && due_[out[static_cast<std::size_t>(last)]] == due)
            ++last;
        orderTies(out.data() + first, last - first);
    }
    return n;
}

void TimerService::armAfterShuffledTicks(Run* runs, int n, Ms last) {
    // Shuffled ties: every batch draws its order as it would one by one, so that the draws
    // that follow are the same.
    std::uint64_t among = 0;
    std::array<Run*, kTimerCount> runOf;
    for (int k = 0; k < n; ++k) {
        runs[k].ticks = 0;
        among |= bit(runs[k].timer);
        runOf[runs[k].timer] = &runs[k];
    }
    Batch batch;
    // Re-arming moves each ticked timer past this batch, so the loop ends. With intervals 3 and 5,
    // both due at 10, and last = 16, the batches fall at 10, 13, 15 and 16: three ticks and two.
    for (nextBatch(batch, among); batch.due <= last; nextBatch(batch, among)) {
        orderTies(batch.timers.data(), batch.size);
        for (int k = 0; k < batch.size; ++k) {
            const std::size_t i = batch.timers[static_cast<std::size_t>(k)];
            arm(i, batch.due + interval_[i]);
            runOf[i]->lastTick = batch.due;
            ++runOf[i]->ticks;
        }
    }
    // Keys grow with every arming, so they now give the order of the last ticks, shuffled ties
    // included.
    sortFew(runs, n, [&](const Run& a, const Run& b) { return key_[a.timer] < key_[b.timer]; });
}

// A timer due alone returns before any draw, so only real ties advance tieRng_, which is mutable
// for this const method.
void TimerService::orderTies(std::uint8_t* first, int n) const {
    if (n < 2) return;
    if (tieOrder_ == TieOrder::ArmOrder) {
        sortFew(first, n, [&](std::uint8_t a, std::uint8_t b) { return key_[a] < key_[b]; });
        return;
    }
    // Ranks are drawn before sorting because the comparison must give the same answer each time it
    // is asked.
    std::array<std::uint64_t, kTimerCount> rank;
    for (int k = 0; k < n; ++k)
        rank[first[k]] = tieRng_();
    std::sort(first, first + n, [&](std::uint8_t a, std::uint8_t b) { return rank[a] < rank[b]; });
}

} // namespace marovel
