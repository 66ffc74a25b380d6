#include "history/writer.h"

#include <algorithm>
#include <chrono>

namespace marovel::history {
namespace {

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The write rate assumed until one is measured, in games per ms (a slow disk's).
constexpr std::int64_t kAssumedGamesPerMs = 100;
// Writes of fewer games say little about the rate.
constexpr std::int64_t kRateSample = 1000;

} // namespace

HistoryWriter::HistoryWriter(WriterConfig config)
    : batcher_(config), earlyBatch_(std::max<std::size_t>(1, config.earlyBatch)),
      holdAfterMs_(config.holdAfterMs), maxWaiting_(static_cast<std::int64_t>(config.maxWaiting)),
      holdAt_(holdAfterMs_ * kAssumedGamesPerMs), thread_([this] { run(); }) {}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HistoryWriter::add(const PendingGame& game) {
    std::lock_guard lock(mutex_);
    incoming_.push_back(game);
    ++status_.waiting;
    // Many games at once (Max): written now rather than at the next interval. Not while writing
    // fails: then the retry interval holds.
    if (incoming_.size() == earlyBatch_ && status_.problem == Problem::None) wake_.notify_one();
    updateBehind();
}

WriterStatus HistoryWriter::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void HistoryWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++flushRequests_;
    wake_.notify_one();
    flushed_.wait(lock, [&] { return flushesDone_ >= ticket; });
}

void HistoryWriter::updateBehind() {
    // Only while writing works: a history that cannot be written never stops play.
    behind_.store(status_.problem == Problem::None && status_.waiting > holdAt_,
                  std::memory_order_relaxed);
}

void HistoryWriter::run() {
    std::vector<PendingGame> taken;
    for (;;) {
        bool stop = false, force = false;
        std::uint64_t requests = 0;
        {
            std::unique_lock lock(mutex_);
            const auto due = std::chrono::steady_clock::time_point(
                std::chrono::milliseconds(batcher_.nextDueMs()));
            const auto early = [&] {
                return incoming_.size() >= earlyBatch_ && status_.problem == Problem::None;
            };
            wake_.wait_until(lock, due, [&] {
                return stopping_ || flushRequests_ > flushesDone_ || early() ||
                       std::chrono::steady_clock::now() >= due;
            });
            stop = stopping_;
            requests = flushRequests_;
            force = stop || requests > flushesDone_ || early();
            taken.swap(incoming_);
        }
        for (const PendingGame& g : taken)
            batcher_.add(g);
        taken.clear();
        const auto started = std::chrono::steady_clock::now();
        const std::int64_t keptBefore = batcher_.status().kept;
        batcher_.poll(steadyMs(), force);
        // Batches past the first, when much waits.
        while (batcher_.status().waiting > 0 && batcher_.status().problem == Problem::None &&
               batcher_.nextDueMs() <= steadyMs())
            batcher_.poll(steadyMs());
        const std::int64_t written = batcher_.status().kept - keptBefore;
        const auto tookUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
        {
            std::lock_guard lock(mutex_);
            status_ = batcher_.status();
            status_.waiting += static_cast<std::int64_t>(incoming_.size());
            if (written >= kRateSample && tookUs > 0)
                holdAt_ = std::clamp(written * holdAfterMs_ * 1000 / tookUs, kRateSample,
                                     std::max(kRateSample, maxWaiting_ / 2));
            updateBehind();
            flushesDone_ = requests;
        }
        flushed_.notify_all();
        if (stop) return;
    }
}

} // namespace marovel::history
