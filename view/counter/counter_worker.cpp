// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_worker.h"

#include "history/store.h"

#include <QElapsedTimer>
#include <QTimer>

namespace marovel::view {

CounterReader::CounterReader(QString path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
    qRegisterMetaType<CounterSnapshot>();
}

CounterReader::~CounterReader() = default;

void CounterReader::setPolling(bool on) {
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(1000);
        connect(timer_, &QTimer::timeout, this, &CounterReader::poll);
    }
    if (on)
        timer_->start();
    else
        timer_->stop();
}

void CounterReader::show(int daysBack) {
    daysBack_ = daysBack;
    emit ready(read(true));
}

void CounterReader::poll() {
    CounterSnapshot s = read(false);
    if (s.readMs < 0) return; // nothing new on a day that was read: nothing to send
    emit ready(std::move(s));
}

CounterSnapshot CounterReader::read(bool whole) {
    if (beforeRead_) beforeRead_();
    QElapsedTimer took;
    took.start();
    CounterSnapshot s;
    s.daysBack = daysBack_;
    const history::LocalDate want =
        history::addDays(history::localDateOf(clock_()), -daysBack_);
    s.date = want;
    bool changed = false;
    try {
        if (!db_) db_ = history::openForReading(path_.toStdString());
        if (whole || !tally_ || want != date_) {
            tally_ = std::make_unique<history::DayTally>(
                history::tallyDay(*db_, history::dayRange(want)));
            date_ = want;
            jackpotsSent_ = 0;
            s.fresh = true;
            changed = true;
        } else {
            const std::size_t before = tally_->jackpots().size();
            const std::int64_t gamesBefore = tally_->figures().games;
            changed = history::tallyNew(*db_, *tally_);
            // A day tallied again from its start (a game stored late) sends its list anew.
            s.fresh = tally_->jackpots().size() < before ||
                      (changed && tally_->figures().games < gamesBefore);
            if (s.fresh) jackpotsSent_ = 0;
        }
    } catch (const history::HistoryError& e) {
        db_.reset();
        tally_.reset();
        s.missing = e.problem() == history::Problem::Missing;
        if (!s.missing) s.problem = QString::fromUtf8(e.what());
        s.readMs = took.elapsed();
        return s;
    } catch (const history::SqliteError& e) {
        db_.reset();
        tally_.reset();
        s.problem = QString::fromUtf8(e.what());
        s.readMs = took.elapsed();
        return s;
    }
    s.figures = tally_->figures();
    const auto& all = tally_->jackpots();
    s.newJackpots.assign(all.begin() + static_cast<std::ptrdiff_t>(jackpotsSent_), all.end());
    jackpotsSent_ = all.size();
    const std::size_t first = all.size() > 20 ? all.size() - 20 : 0;
    s.last20.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    s.slump = tally_->slump();
    s.bucketWidth = tally_->bucketWidth();
    // A mark for the first jackpot in each bucket, a kakuhen one before others.
    std::int64_t bucket = -1;
    for (const history::DayJackpot& j : all) {
        const std::int64_t b = (j.dayGame - 1) / s.bucketWidth;
        if (b != bucket) {
            s.marks.push_back(j);
            bucket = b;
        } else if (j.kind == JackpotKind::Kakuhen && s.marks.back().kind != JackpotKind::Kakuhen) {
            s.marks.back() = j;
        }
    }
    s.readMs = changed ? took.elapsed() : -1;
    return s;
}

} // namespace marovel::view
