#include "history/writer.h"

#include <chrono>

namespace marovel::history {
namespace {

std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

HistoryWriter::HistoryWriter(WriterConfig config)
    : batcher_(std::move(config)), thread_([this] { run(); }) {}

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

void HistoryWriter::run() {
    std::vector<PendingGame> taken;
    for (;;) {
        bool stop = false, force = false;
        std::uint64_t requests = 0;
        {
            std::unique_lock lock(mutex_);
            const auto due = std::chrono::steady_clock::time_point(
                std::chrono::milliseconds(batcher_.nextDueMs()));
            wake_.wait_until(lock, due, [&] {
                return stopping_ || flushRequests_ > flushesDone_ ||
                       std::chrono::steady_clock::now() >= due;
            });
            taken.swap(incoming_);
            stop = stopping_;
            requests = flushRequests_;
            force = stop || requests > flushesDone_;
        }
        for (const PendingGame& g : taken)
            batcher_.add(g);
        taken.clear();
        batcher_.poll(steadyMs(), force);
        // Batches past the first, when much waits.
        while (batcher_.status().waiting > 0 && batcher_.status().problem == Problem::None &&
               batcher_.nextDueMs() <= steadyMs())
            batcher_.poll(steadyMs());
        {
            std::lock_guard lock(mutex_);
            status_ = batcher_.status();
            status_.waiting += static_cast<std::int64_t>(incoming_.size());
            flushesDone_ = requests;
        }
        flushed_.notify_all();
        if (stop) return;
    }
}

} // namespace marovel::history
