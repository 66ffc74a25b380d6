#include "timer_service.h"

#include <algorithm>

namespace marovel {

TimerService::TimerService()
{
    due_.fill(kNever);
    for (std::size_t i = 0; i < kTimerCount; ++i) interval_[i] = kTimerTable[i].startInterval;
}

void TimerService::enable(TimerId id)
{
    const std::size_t i = index(id);
    if (due_[i] == kNever) arm(i, now_ + interval_[i]);
}

void TimerService::disable(TimerId id) { due_[index(id)] = kNever; }

void TimerService::setInterval(TimerId id, std::int32_t ms)
{
    const std::size_t i = index(id);
    interval_[i] = std::max<std::int32_t>(ms, 1);
    if (due_[i] != kNever) arm(i, now_ + interval_[i]);
}

Ms TimerService::nextDue() const { return *std::min_element(due_.begin(), due_.end()); }

void TimerService::setTieOrder(TieOrder order, std::uint64_t seed)
{
    tieOrder_ = order;
    tieRng_.seed(seed);
}

int TimerService::collectDue(Ms t, std::array<std::uint8_t, kTimerCount>& out) const
{
    int n = 0;
    for (std::size_t i = 0; i < kTimerCount; ++i)
        if (due_[i] <= t) out[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(i);
    if (n < 2) return n;

    // Earliest due first; among equals, by arm order or shuffled.
    std::array<std::uint64_t, kTimerCount> rank{};
    for (int k = 0; k < n; ++k) {
        const std::size_t i = out[static_cast<std::size_t>(k)];
        rank[i] = tieOrder_ == TieOrder::Random ? tieRng_()
                                                 : key_[i];
    }
    std::sort(out.begin(), out.begin() + n, [&](std::uint8_t a, std::uint8_t b) {
        return due_[a] != due_[b] ? due_[a] < due_[b] : rank[a] < rank[b];
    });
    return n;
}

} // namespace marovel
