#pragma once
// The history writer of a window: games are handed over in a moment (a lock and a push) and
// written by a thread of its own, so no tick ever waits for the disk.

#include "history/batcher.h"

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
    // Returns once everything handed over so far has had an attempt to be written.
    void flush();

  private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    std::vector<PendingGame> incoming_;
    HistoryBatcher batcher_; // the thread's alone
    WriterStatus status_;
    std::uint64_t flushRequests_ = 0, flushesDone_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace marovel::history
