// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/writer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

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
// Play is held at the latest once this many games wait, however fast the writer is: about 10 MB
// of games, so that memory stays bounded at Max.
constexpr std::int64_t kMostHeld = 50'000;

} // namespace

HistoryWriter::HistoryWriter(WriterConfig config)
    : batcher_(config), earlyBatch_(std::max<std::size_t>(1, config.earlyBatch)),
      holdAfterMs_(config.holdAfterMs), maxWaiting_(static_cast<std::int64_t>(config.maxWaiting)),
      holdAt_(holdAfterMs_ * kAssumedGamesPerMs),
      maxSpilled_(static_cast<std::int64_t>(config.maxSpilled)), path_(config.path),
      onNotice_(config.onNotice), thread_([this] { run(); }) {}

HistoryWriter::~HistoryWriter() {
    finish(finishWithinMs_);
}

void HistoryWriter::finish(std::int64_t withinMs) {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        finishWithinMs_ = withinMs;
    }
    wake_.notify_one();
    thread_.join();
    stopCheck_ = true;
    if (checker_.joinable()) checker_.join();
}

void HistoryWriter::add(const PendingGame& game) {
    std::lock_guard lock(mutex_);
    incoming_.push_back(game);
    ++status_.waiting;
    // Many games at once (Max), or play held for the writer: written now rather than at the next
    // interval. Not while writing fails: then the retry interval holds.
    const bool wasBehind = behind();
    updateBehind();
    // Counted with what the writer holds already: it may have taken some of them in between.
    if ((status_.waiting == static_cast<std::int64_t>(earlyBatch_) &&
         status_.problem == Problem::None) ||
        (behind() && !wasBehind))
        wake_.notify_one();
    // While writing fails the games still go to the writer's side every so many, where they are
    // bounded (spilled, or counted as lost), rather than pile up here until the next attempt.
    else if (incoming_.size() % earlyBatch_ == 0)
        wake_.notify_one();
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
    // While writing works, or another program holds the lock for a moment; a history that
    // cannot be written at all never stops play (its games go to spill files).
    // Nor while the file is being checked whole: its games wait in memory, then in spill files.
    const bool writable = status_.problem == Problem::None || status_.problem == Problem::Busy;
    // A history that cannot take the games (a newer file, a read-only one): they go into spill
    // files, which hold play the same way when written slower than played, and once this run's
    // spill files hold maxSpilled games play waits for the history (said once). Only where even
    // the spill files fail (the games are being lost, and said) does play go on.
    const bool spilling = !writable && status_.lost == 0;
    const bool spillFull = spilling && status_.spilled >= maxSpilled_;
    behind_.store((writable && !status_.checking && status_.waiting > holdAt_) ||
                      (spilling && (status_.waiting > holdAt_ || spillFull)) ||
                      !status_.held.empty(),
                  std::memory_order_relaxed);
    if (spillFull && !spillFullSaid_) {
        spillFullSaid_ = true;
        spillFullNotice_ = true;
    }
}

void HistoryWriter::startCheck() {
    if (checker_.joinable()) checker_.join();
    checkRunning_ = true;
    checkOpening_ = batcher_.opening();
    checker_ = std::thread([this, path = batcher_.openPath()] {
        std::string found;
        bool done = true;
        try {
            found = checkWhole(path, &stopCheck_);
        } catch (const HistoryError&) {
            done = false; // busy, or given up: looked at again later
        }
        {
            std::lock_guard lock(mutex_);
            checkDone_ = true;
            checkValid_ = done;
            checkFound_ = std::move(found);
        }
        wake_.notify_one();
    });
}

void HistoryWriter::applyCheck() {
    std::string found;
    bool valid = false;
    {
        std::lock_guard lock(mutex_);
        if (!checkDone_) return;
        checkDone_ = false;
        valid = checkValid_;
        found = std::move(checkFound_);
    }
    checkRunning_ = false;
    if (valid)
        batcher_.wholeChecked(found, checkOpening_);
    else
        nextCheckMs_ = steadyMs() + 5000;
}

void HistoryWriter::finishOnThread(std::int64_t deadlineMs) {
    // Until everything is written into the file still at the path: one renamed over it or copied
    // into it during the last write gives its games back to go into the one now there.
    while ((batcher_.status().waiting > 0 || !batcher_.settled()) &&
           batcher_.status().problem != Problem::Newer) {
        const std::int64_t now = steadyMs();
        if (now >= deadlineMs) break;
        applyCheck();
        if (batcher_.wantsCheck() && !checkRunning_) startCheck();
        batcher_.poll(now, true);
        if (batcher_.status().waiting > 0 && (batcher_.status().problem != Problem::None ||
                                              batcher_.wantsCheck() || batcher_.openPath().empty()))
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::min<std::int64_t>(50, deadlineMs - now)));
    }
    if (batcher_.status().waiting > 0)
        batcher_.spillRest(batcher_.wantsCheck()
                               ? "the history's check had not ended when the window closed"
                               : "the history could not be written before the window closed" +
                                     (batcher_.status().detail.empty()
                                          ? std::string()
                                          : ": " + batcher_.status().detail));
    if (batcher_.status().waiting == 0) batcher_.closeCleanly();
}

void HistoryWriter::run() {
    std::vector<PendingGame> taken;
    std::string held;
    for (;;) {
        bool stop = false, force = false;
        std::uint64_t requests = 0;
        {
            std::unique_lock lock(mutex_);
            const auto due = std::chrono::steady_clock::time_point(
                std::chrono::milliseconds(batcher_.nextDueMs()));
            const auto early = [&] {
                return (status_.waiting >= static_cast<std::int64_t>(earlyBatch_) || behind()) &&
                       status_.problem == Problem::None;
            };
            wake_.wait_until(lock, due, [&] {
                return stopping_ || flushRequests_ > flushesDone_ || early() || checkDone_ ||
                       incoming_.size() >= earlyBatch_ ||
                       // held for a history that cannot take the games: to spill them
                       (behind() && status_.problem != Problem::None &&
                        status_.problem != Problem::Busy && status_.spilled < maxSpilled_) ||
                       std::chrono::steady_clock::now() >= due;
            });
            stop = stopping_;
            requests = flushRequests_;
            force = stop || requests > flushesDone_ || early();
            taken.swap(incoming_);
        }
        batcher_.add(taken);
        applyCheck();
        // A history that cannot take the games: what would hold play goes into a spill file now,
        // not at the next attempt, so that play waits only as long as the spill file takes.
        {
            const WriterStatus& b = batcher_.status();
            const bool cannotTake = b.problem != Problem::None && b.problem != Problem::Busy;
            std::int64_t holdAt = 0, spilled = 0;
            {
                std::lock_guard lock(mutex_);
                holdAt = holdAt_;
                spilled = status_.spilled;
            }
            if (!stop && cannotTake && b.waiting > holdAt && spilled < maxSpilled_)
                batcher_.spillRest(b.detail);
        }
        if (stop) {
            finishOnThread(steadyMs() + finishWithinMs_);
            std::lock_guard lock(mutex_);
            status_ = batcher_.status();
            updateBehind();
            flushesDone_ = requests;
            flushed_.notify_all();
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        const std::int64_t keptBefore = batcher_.status().kept;
        batcher_.poll(steadyMs(), force);
        // Batches past the first, when much waits.
        while (batcher_.status().waiting > 0 && batcher_.status().problem == Problem::None &&
               batcher_.nextDueMs() <= steadyMs())
            batcher_.poll(steadyMs());
        const std::int64_t written = batcher_.status().kept - keptBefore;
        if (batcher_.wantsCheck() && !checkRunning_ && steadyMs() >= nextCheckMs_) startCheck();
        const auto tookUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
        {
            std::lock_guard lock(mutex_);
            status_ = batcher_.status();
            status_.waiting += static_cast<std::int64_t>(incoming_.size());
            if (written >= kRateSample && tookUs > 0)
                holdAt_ = std::clamp(written * holdAfterMs_ * 1000 / tookUs, kRateSample,
                                     std::max(kRateSample, std::min(kMostHeld, maxWaiting_ / 2)));
            updateBehind();
            flushesDone_ = requests;
            if (std::exchange(spillFullNotice_, false))
                held = "play is held: " + std::to_string(maxSpilled_) +
                       " games of this run wait in spill files beside " + path_ +
                       ", which cannot take them (" + status_.detail +
                       "); play goes on once it can be written";
        }
        if (!held.empty() && onNotice_) onNotice_(std::exchange(held, std::string()));
        flushed_.notify_all();
    }
}

} // namespace marovel::history
