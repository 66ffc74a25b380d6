#include "history/batcher.h"

#include <algorithm>
#include <vector>

namespace marovel::history {

HistoryBatcher::HistoryBatcher(WriterConfig config) : config_(std::move(config)) {}

void HistoryBatcher::add(const PendingGame& game) {
    // Past the limit the newest games go, so what is kept stays a run without gaps.
    if (waiting_.size() >= config_.maxWaiting) {
        ++status_.lost;
        return;
    }
    waiting_.push_back(game);
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
}

bool HistoryBatcher::ensureOpen(std::int64_t nowMs) {
    if (store_) return true;
    try {
        store_ = std::make_unique<HistoryStore>(config_.path, OnBadFile::MoveAside,
                                                config_.fullCheck || checkNextOpen_);
        checkNextOpen_ = false;
        if (!store_->movedAside().empty()) {
            status_.movedAside = store_->movedAside();
            launch_ = 0; // a fresh file: this run begins its launch again there
        }
        if (launch_ == 0)
            launch_ = store_->beginLaunch(config_.launchStartedAtMs, config_.program, config_.seed);
        return true;
    } catch (const HistoryError& e) {
        status_.problem = e.problem();
        status_.detail = e.what();
    } catch (const SqliteError& e) {
        status_.problem = classify(e);
        status_.detail = config_.path + ": " + e.what();
    }
    store_.reset();
    nextAttemptMs_ = nowMs + config_.retryEveryMs;
    return false;
}

void HistoryBatcher::poll(std::int64_t nowMs, bool force) {
    if (!force && nowMs < nextAttemptMs_) return;
    if (!ensureOpen(nowMs)) return;
    nextAttemptMs_ = nowMs + config_.flushEveryMs;
    if (waiting_.empty()) return;
    const std::size_t n = std::min(waiting_.size(), config_.maxBatch);
    std::vector<PendingGame> batch(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
    try {
        store_->append(launch_, batch);
    } catch (const SqliteError& e) {
        status_.problem = classify(e);
        status_.detail = config_.path + ": " + e.what();
        // Opened again next time: a moved-aside damaged file, or a folder writable again.
        store_.reset();
        if (status_.problem == Problem::Damaged) checkNextOpen_ = true;
        nextAttemptMs_ = nowMs + (status_.problem == Problem::Damaged ? 0 : config_.retryEveryMs);
        return;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(n));
    status_.kept += static_cast<std::int64_t>(n);
    status_.waiting = static_cast<std::int64_t>(waiting_.size());
    status_.problem = Problem::None;
    status_.detail.clear();
    if (!waiting_.empty()) nextAttemptMs_ = nowMs; // the rest at once
}

} // namespace marovel::history
