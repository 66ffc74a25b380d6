// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history writer of a window: games are handed over in a moment (a lock and a push) and
// written by a thread of its own, so no tick ever waits for the disk.
//
// At Max the machine ends games faster than SQLite writes them. The writer then writes without
// waiting for its interval, and says when it has fallen more than a quarter second of writing
// behind (at the rate it measures as it writes), so that play can wait for it: the games in memory
// stay few, none are dropped at the memory limit, and the last of them are written within a moment
// when the window closes. Another program holding the lock holds play the same way. What cannot
// be written when the window closes goes into a spill file, for the next launch.
//
// Once a file is open, a thread of its own checks it whole, so that damage anywhere in it is
// found without slowing the start.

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
    // finish() with its default time, if it was not called.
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
    // Writes what waits, trying for at most `withinMs` (another program may hold the lock), puts
    // what is left into a spill file, and stops the thread. Nothing may be added after it.
    void finish(std::int64_t withinMs = 1000);

  private:
    void run();
    // The last attempts and the spill, on the writer's thread.
    void finishOnThread(std::int64_t deadlineMs);
    void startCheck();
    void applyCheck();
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
    std::int64_t finishWithinMs_ = 1000;
    // The whole-file check: its thread, the opening it looks at, and its answer once done.
    std::thread checker_;
    std::atomic<bool> stopCheck_ = false;
    bool checkDone_ = false, checkValid_ = false;
    bool checkRunning_ = false;    // the writer thread's alone
    std::int64_t nextCheckMs_ = 0; // the writer thread's alone
    std::uint64_t checkOpening_ = 0;
    std::string checkFound_;
    const std::size_t earlyBatch_;
    const std::int64_t holdAfterMs_, maxWaiting_;
    std::int64_t holdAt_; // games: holdAfterMs_ of writing at the rate last measured
    const std::int64_t maxSpilled_;
    const std::string path_;
    const std::function<void(const std::string&)> onNotice_;
    bool spillFullSaid_ = false, spillFullNotice_ = false; // with the lock held
    std::atomic<bool> behind_ = false;
    std::thread thread_;
};

} // namespace marovel::history
