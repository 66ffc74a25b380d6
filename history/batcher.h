#pragma once
// Gathers ended games and writes them in batches, at most one transaction per flush interval,
// on whatever clock it is given. When the file cannot be written (read-only folder, full disk,
// another writer holding it) the games wait in memory and the write is tried again later; past
// a limit, further games are counted as not kept. A damaged or foreign file is moved aside and
// a fresh history begins. No threads here: HistoryWriter runs this on a thread of its own.

#include "history/store.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace marovel::history {

struct WriterStatus {
    Problem problem = Problem::None; // the latest trouble; None while writing works
    std::string detail;              // the path and SQLite's own words
    std::string movedAside;          // a bad file was moved to this name
    std::int64_t kept = 0;           // games written
    std::int64_t waiting = 0;        // games in memory, not written yet
    std::int64_t lost = 0;           // games that could not be kept
    bool operator==(const WriterStatus&) const = default;
};

struct WriterConfig {
    std::string path;
    std::string program = "marovel";
    std::string seed; // "" when clock-seeded
    std::int64_t launchStartedAtMs = 0;
    std::int64_t flushEveryMs = 1000;
    std::int64_t retryEveryMs = 5000;
    std::size_t maxWaiting = 500'000; // about 100 MB of games
    std::size_t maxBatch = 50'000;    // games per transaction
    // HistoryWriter: this many games handed over go at once, without waiting for the interval;
    // play is held while more wait than this many ms of writing (see HistoryWriter::behind).
    std::size_t earlyBatch = 10'000;
    std::int64_t holdAfterMs = 250;
    // Check the whole file when opening it. Off by default: a year of history is half a
    // gigabyte, and SQLite finds damage in the pages it touches anyway; after such a find the
    // next opening checks the whole file.
    bool fullCheck = false;
};

class HistoryBatcher {
  public:
    explicit HistoryBatcher(WriterConfig config);

    void add(const PendingGame& game);
    // Opens the file and writes what waits, if an attempt is due at `nowMs` (or `force`).
    void poll(std::int64_t nowMs, bool force = false);
    // The time of the next attempt that has work to do.
    std::int64_t nextDueMs() const { return nextAttemptMs_; }
    const WriterStatus& status() const { return status_; }
    std::int64_t launch() const { return launch_; }

  private:
    bool ensureOpen(std::int64_t nowMs);

    WriterConfig config_;
    std::unique_ptr<HistoryStore> store_;
    std::int64_t launch_ = 0;
    std::deque<PendingGame> waiting_;
    std::int64_t nextAttemptMs_ = 0;
    bool checkNextOpen_ = false;
    WriterStatus status_;
};

} // namespace marovel::history
