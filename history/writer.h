#pragma once
// The history writer of a window: games are handed over in a moment (a lock and a push) and
// written by a thread of its own, so no tick ever waits for the disk.
//
// At Max the machine ends games faster than SQLite writes them. The writer then writes without
// waiting for its interval, and says when it has fallen more than a quarter second of writing
// behind (at the rate it measures as it writes), so that play can wait for it: the games in memory
// stay few, none are dropped at the memory limit, and the last of them are written within a moment
// when the window closes.

#include "history/batcher.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace marovel::history {

class HistoryWriter {
  public:
    explicit HistoryWriter(WriterConfig config);
    // Writes what still waits (one last attempt), then stops the thread.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void add(const PendingGame& game);
    WriterStatus status() const;
    // More games wait than the writer writes in holdAfterMs (a quarter second), and writing
    // works. Lock-free: cheap enough to ask between any two steps of play.
    bool behind() const { return behind_.load(std::memory_order_relaxed); }
    // Returns once everything handed over so far has had an attempt to be written.
    void flush();

  private:
    void run();
    // With the lock held: behind() after a change of the games waiting or of the write rate.
    void updateBehind();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    std::vector<PendingGame> incoming_;
    HistoryBatcher batcher_; // the thread's alone
    WriterStatus status_;
    std::uint64_t flushRequests_ = 0, flushesDone_ = 0;
    bool stopping_ = false;
    const std::size_t earlyBatch_;
    const std::int64_t holdAfterMs_, maxWaiting_;
    std::int64_t holdAt_; // games: holdAfterMs_ of writing at the rate last measured
    std::atomic<bool> behind_ = false;
    std::thread thread_;
};

} // namespace marovel::history
