#include "timer_service.h"

#include <algorithm>
#include <bit>

namespace marovel {

TimerService::TimerService() {
    due_.fill(kNever);
    for (std::size_t i = 0; i < kTimerCount; ++i)
        interval_[i] = startInterval(timerAt(i));
}

void TimerService::enable(TimerId id) {
    const std::size_t i = index(id);
    if (due_[i] == kNever) arm(i, now_ + interval_[i]);
}

void TimerService::disable(TimerId id) {
    due_[index(id)] = kNever;
    enabled_ &= ~bit(index(id));
}

void TimerService::setInterval(TimerId id, std::int32_t ms) {
    const std::size_t i = index(id);
    interval_[i] = std::max<std::int32_t>(ms, 1);
    if (due_[i] != kNever) arm(i, now_ + interval_[i]);
}

Ms TimerService::nextDue() const {
    Ms next = kNever;
    for (std::uint64_t m = enabled_; m != 0; m &= m - 1)
        next = std::min(next, due_[static_cast<std::size_t>(std::countr_zero(m))]);
    return next;
}

Ms TimerService::nextDueExcept(TimerId id) const {
    Ms next = kNever;
    for (std::uint64_t m = enabled_ & ~bit(index(id)); m != 0; m &= m - 1)
        next = std::min(next, due_[static_cast<std::size_t>(std::countr_zero(m))]);
    return next;
}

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

    // Earliest due first; among equals, by arm order or shuffled.
    if (tieOrder_ == TieOrder::ArmOrder) {
        std::sort(out.begin(), out.begin() + n, [&](std::uint8_t a, std::uint8_t b) {
            return due_[a] != due_[b] ? due_[a] < due_[b] : key_[a] < key_[b];
        });
        return n;
    }
    std::array<std::uint64_t, kTimerCount> rank{};
    for (int k = 0; k < n; ++k)
        rank[out[static_cast<std::size_t>(k)]] = tieRng_();
    std::sort(out.begin(), out.begin() + n, [&](std::uint8_t a, std::uint8_t b) {
        return due_[a] != due_[b] ? due_[a] < due_[b] : rank[a] < rank[b];
    });
    return n;
}

} // namespace marovel
