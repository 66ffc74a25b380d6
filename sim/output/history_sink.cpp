// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/history_sink.h"

#include "io/temporaries.h"

namespace marovel::sim {
namespace {

// Large batches: a simulated year is millions of games, and each transaction costs a sync.
constexpr std::size_t kBatch = 50'000;

} // namespace

HistorySink::HistorySink(const std::string& path, std::int64_t startMs, std::uint64_t seed)
    : store_(path, history::OnBadFile::Refuse), startMs_(startMs),
      launch_(store_.beginLaunch(startMs, "marovel-sim", std::to_string(seed))) {
    batch_.reserve(kBatch);
    onSignal_ = io::registerOnSignal([this] {
        // Held until the process ends: the run's thread writes nothing more.
        mutex_.lock();
        if (finished_) return;
        try {
            store_.dropLaunch(launch_);
        } catch (const history::SqliteError&) {
        }
    });
}

void HistorySink::gameEnded(const GameRecord& game) {
    batch_.push_back({startMs_ + game.endMs, game});
    if (batch_.size() == kBatch) {
        const std::lock_guard lock(mutex_);
        store_.append(launch_, batch_);
        batch_.clear();
    }
}

HistorySink::~HistorySink() {
    io::forgetOnSignal(onSignal_);
    const std::lock_guard lock(mutex_);
    if (finished_) return;
    try {
        store_.dropLaunch(launch_);
    } catch (const history::SqliteError&) {
        // The run has failed already and says so; a history that cannot be written now keeps
        // the batches it had.
    }
}

void HistorySink::finish() {
    const std::lock_guard lock(mutex_);
    if (!batch_.empty()) store_.append(launch_, batch_);
    batch_.clear();
    finished_ = true;
}

} // namespace marovel::sim
