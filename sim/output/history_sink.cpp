// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/history_sink.h"

#include "history/sqlite.h"
#include "io/temporaries.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace marovel::sim {
namespace {

// Large batches: a simulated year is millions of games, and each transaction costs a sync.
constexpr std::size_t kBatch = 50'000;
// The run's games are written in one transaction, which holds the history's lock for as long
// as the writing takes (a few seconds for a million games): another simulator writing its own
// waits for it rather than failing. A lock another program holds for longer is said.
constexpr int kBusyMs = 2 * 60 * 1000;

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

} // namespace

ReachesPastNow::ReachesPastNow(Ms machineMs)
    : std::runtime_error("a game of the run ends after now"), machineMs_(machineMs) {}

HistorySink::HistorySink(const std::string& path, std::optional<std::int64_t> startMs,
                         std::int64_t nowMs, std::uint64_t seed)
    : path_(path), startMs_(startMs), nowMs_(nowMs), seed_(seed) {
    // What is wrong with a file already there, or with the folder it is to be made in, is said
    // before the run plays, in the history's own words.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || !std::filesystem::is_directory(folderOf(path), ec))
        open();
    spool_.emplace(folderOf(path));
}

void HistorySink::open() {
    store_.emplace(path_, history::OnBadFile::Refuse, false, kBusyMs);
    onSignal_ = io::registerOnSignal([this] {
        // Held until the process ends: the run's thread writes nothing more. The run's games
        // are one transaction, which dies with the process unless it is taken back first.
        mutex_.lock();
        if (finished_ || launch_ < 0) return;
        try {
            store_->connection().exec("ROLLBACK");
            // The games written so far lie in the WAL, which the process's end leaves as large
            // as the writing had made it: given back to the disk now.
            store_->connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const history::SqliteError&) {
        }
    });
}

void HistorySink::gameEnded(const GameRecord& game) {
    if (startMs_ && *startMs_ + game.endMs > nowMs_) throw ReachesPastNow(game.endMs);
    spool_->put(game);
    lastEndMs_ = game.endMs;
}

HistorySink::~HistorySink() {
    if (!store_) return;
    io::forgetOnSignal(onSignal_);
    const std::lock_guard lock(mutex_);
    if (finished_ || launch_ < 0) return;
    try {
        store_->dropLaunch(launch_);
    } catch (const history::SqliteError&) {
        // The run has failed already and says so; a history that cannot be written now keeps
        // the batches it had.
    }
}

std::int64_t HistorySink::finish(std::int64_t nowMs,
                                 const std::function<void(std::int64_t, std::int64_t)>& written) {
    const std::int64_t start = startMs_ ? *startMs_ : nowMs - lastEndMs_;
    if (!store_) open();
    // Every game of the run or none, however the process ends (SIGKILL, a power cut): the
    // launch and all its batches are one transaction, each batch a savepoint of it.
    std::optional<history::WholeTransaction> whole;
    {
        const std::lock_guard lock(mutex_);
        whole.emplace(store_->connection());
        launch_ = store_->beginLaunch(start, "marovel-sim", std::to_string(seed_));
    }
    std::vector<history::PendingGame> batch;
    batch.reserve(kBatch);
    GameRecord game;
    std::int64_t done = 0;
    const auto write = [&] {
        {
            const std::lock_guard lock(mutex_);
            store_->append(launch_, batch);
        }
        done += static_cast<std::int64_t>(batch.size());
        batch.clear();
        if (written) written(done, spool_->count());
    };
    try {
        while (spool_->next(game)) {
            batch.push_back({start + game.endMs, game});
            if (batch.size() == kBatch) write();
        }
        const std::lock_guard lock(mutex_);
        if (!batch.empty()) store_->append(launch_, batch);
        whole->commit();
        finished_ = true;
    } catch (...) {
        // Taken back with the transaction: the number may be another program's next.
        const std::lock_guard lock(mutex_);
        whole.reset();
        launch_ = -1;
        throw;
    }
    return start;
}

} // namespace marovel::sim
