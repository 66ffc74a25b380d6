// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "counter_worker.h"

#include "history/day_summary.h"
#include "history/store.h"
#include "rules/machine_file.h"
#include "view/local_paths.h"

#include <QElapsedTimer>
#include <QTimer>
#include <sys/stat.h>

namespace marovel::view {

std::string playedMachineKey() {
    const MachineFile& m = playedMachine();
    return m.builtIn() ? std::string() : m.hash;
}

QString machineName(const history::MachinePlayed& machine) {
    if (machine.hash.empty()) {
        static const std::string builtIn = builtInMachine().name;
        return QString::fromStdString(builtIn);
    }
    // A launch of a machine whose name was lost (a hand-edited history) is named by its hash.
    return QString::fromStdString(machine.name.empty() ? machine.hash : machine.name);
}

QStringList machineNames(const std::vector<history::MachinePlayed>& machines) {
    QStringList names;
    for (const history::MachinePlayed& m : machines)
        names << machineName(m);
    QStringList out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto& m = machines[static_cast<std::size_t>(i)];
        out << (names.count(names[i]) > 1 && !m.hash.empty() &&
                        names[i] != QString::fromStdString(m.hash)
                    ? names[i] + QStringLiteral(" (") + QString::fromStdString(m.hash) +
                          QLatin1Char(')')
                    : names[i]);
    }
    return out;
}

bool chanceKnownFor(std::string_view machine) {
    return machine == playedMachineKey();
}

CounterReader::CounterReader(QString path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
    qRegisterMetaType<CounterSnapshot>();
    qRegisterMetaType<TotalsSnapshot>();
    qRegisterMetaType<LaunchesSnapshot>();
    qRegisterMetaType<LaunchSlump>();
}

history::Connection& CounterReader::db() {
    const std::string file = localBytes(path_);
    struct stat st {};
    const bool there = ::stat(file.c_str(), &st) == 0;
    // Another file renamed over the history (a backup put back, a sync tool): the connection
    // still reads the one that went, so it is opened again on the file now there, and what was
    // tallied of the other is forgotten.
    if (db_ && there && (st.st_dev != dbDevice_ || st.st_ino != dbInode_)) {
        db_.reset();
        tally_.reset();
    }
    if (!db_) {
        db_ = history::openForReading(file);
        dbDevice_ = there ? st.st_dev : 0;
        dbInode_ = there ? st.st_ino : 0;
    }
    return *db_;
}

namespace {

// The reason a read failed, as the counter says it; empty for a history not made yet.
QString problemOf(const std::exception& e) {
    if (const auto* h = dynamic_cast<const history::HistoryError*>(&e))
        if (h->problem() == history::Problem::Missing) return {};
    return QString::fromUtf8(e.what());
}

} // namespace

void CounterReader::readTotals(history::LocalDate focus) {
    if (beforeRead_) beforeRead_();
    if (stop_) return;
    QElapsedTimer took;
    took.start();
    TotalsSnapshot t;
    t.machine = machine_;
    t.focus = focus;
    try {
        // The book of the days read at an earlier launch, kept beside the history.
        const std::string bookFile = history::totalsBookFile(localBytes(path_));
        if (!bookLoaded_) {
            bookLoaded_ = true;
            book_.load(bookFile);
        }
        if (!book_.update(db(), history::localDateOf(clock_()), &stop_)) return;
        // Today alone is tallied at every reading; a past day read is kept for the next launch.
        if (book_.lastTallied() > 1) book_.save(bookFile);
        t.machines = history::machinesPlayed(*db_);
        // The played machine is one of them before its first game too.
        const std::string played = playedMachineKey();
        if (std::none_of(t.machines.begin(), t.machines.end(),
                         [&](const auto& m) { return m.hash == played; }))
            t.machines.push_back({played, played.empty() ? std::string() : playedMachine().name});
        t.days = book_.days(machine_);
        t.spans = {history::weekOf(focus), history::monthOf(focus), history::yearOf(focus)};
        for (const auto set : {history::GameSet::All, history::GameSet::Watched}) {
            auto& row = t.totals[set == history::GameSet::All ? 0 : 1];
            for (std::size_t k = 0; k < 3; ++k)
                row[k] = book_.over(t.spans[k].first, t.spans[k].last, set, machine_);
            row[3] = book_.allTime(set, machine_);
        }
    } catch (const std::exception& e) {
        db_.reset();
        t.problem = problemOf(e);
    }
    t.readMs = took.elapsed();
    emit totalsReady(t);
}

void CounterReader::readLaunches() {
    if (stop_) return;
    LaunchesSnapshot l;
    l.machine = machine_;
    try {
        l.launches = history::launchList(db(), machine_);
    } catch (const std::exception& e) {
        db_.reset();
        l.problem = problemOf(e);
    }
    emit launchesReady(l);
}

void CounterReader::readLaunch(history::LaunchRow launch) {
    if (stop_) return;
    LaunchSlump l;
    l.launch = launch;
    try {
        const history::GameSetTally t = history::launchTally(db(), launch.id, &stop_);
        l.day.figures = t.figures();
        l.day.slump = t.slump();
        l.day.bucketWidth = t.bucketWidth();
        l.day.marks = t.marks();
        const auto& kept = t.jackpots();
        const std::size_t last = std::min<std::size_t>(20, kept.size());
        l.day.last20.assign(kept.end() - static_cast<std::ptrdiff_t>(last), kept.end());
        l.day.closed = true;
        l.day.launch = true;
        if (chanceKnownFor(launch.machine)) l.day.chance = chanceOf(l.day.figures);
    } catch (const std::exception& e) {
        db_.reset();
        l.problem = problemOf(e);
    }
    emit launchReady(l);
}

CounterReader::~CounterReader() = default;

// The timer is made on the first call as a child of the reader. A QTimer may only be started and
// stopped in its own thread, so this slot has to run in the thread the reader lives in.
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

// Sends whatever read() returns, without poll()'s test, so a request for a day is answered even
// when the answer is a problem or an empty snapshot after requestStop().
void CounterReader::show(int daysBack) {
    daysBack_ = daysBack;
    emit ready(read(true));
}

void CounterReader::setGameSet(history::GameSet set) {
    set_ = set;
    emit ready(read(false, true));
}

void CounterReader::setMachine(std::string machine) {
    machine_ = std::move(machine);
    tally_.reset();
    emit ready(read(true));
}

void CounterReader::poll() {
    CounterSnapshot s = read(false);
    if (s.readMs < 0) return; // nothing new on a day that was read: nothing to send
    emit ready(std::move(s));
}

CounterSnapshot CounterReader::read(bool whole, bool resend) {
    CounterSnapshot s = readFigures(whole, resend);
    // The band's laws are worked out here, off the GUI thread, and only for a day that changed.
    if (s.readMs >= 0 && s.figures.games > 0 && chanceKnownFor(machine_))
        s.chance = chanceOf(s.figures);
    return s;
}

CounterSnapshot CounterReader::readFigures(bool whole, bool resend) {
    if (beforeRead_) beforeRead_();
    if (stop_) {
        CounterSnapshot none;
        none.readMs = -1;
        return none;
    }
    QElapsedTimer took;
    took.start();
    CounterSnapshot s;
    s.machine = machine_;
    s.daysBack = daysBack_;
    s.set = set_;
    const history::LocalDate want = history::addDays(history::localDateOf(clock_()), -daysBack_);
    s.date = want;
    bool changed = false;
    try {
        db();
        // A day kept as a summary is shown as it was kept: nothing more comes to it.
        if (auto folded = history::foldedDay(*db_, want, machine_)) {
            tally_.reset();
            date_ = want;
            s.fresh = true;
            s.readMs = took.elapsed();
            if (set_ == history::GameSet::Watched) {
                if (!folded->watched) {
                    s.setUnknown = true;
                    s.figures.folded = true;
                    return s;
                }
                history::DaySummary watched = *folded->watched;
                folded.emplace(std::move(watched));
            }
            s.figures = folded->figures;
            s.newJackpots = folded->figures.jackpotList;
            s.figures.jackpotList.clear();
            const std::size_t last = std::min<std::size_t>(20, s.newJackpots.size());
            s.last20.assign(s.newJackpots.end() - static_cast<std::ptrdiff_t>(last),
                            s.newJackpots.end());
            s.slump = std::move(folded->slump);
            s.bucketWidth = folded->bucketWidth;
            s.marks = std::move(folded->marks);
            s.readMs = took.elapsed();
            return s;
        }
        if (whole || !tally_ || want != date_) {
            tally_ = std::make_unique<history::DayTally>(
                history::tallyDay(*db_, history::dayRange(want), &stop_, machine_));
            date_ = want;
            jackpotsSent_ = 0;
            s.fresh = true;
            changed = true;
        } else if (resend) {
            jackpotsSent_ = 0;
            s.fresh = true;
            changed = true;
        } else {
            const std::uint64_t generation = tally_->generation();
            changed = history::tallyNew(*db_, *tally_, &stop_);
            // A day tallied again from its start (a game stored late) sends its list anew.
            s.fresh = tally_->generation() != generation;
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
    const history::GameSetTally& shown = tally_->of(set_);
    s.figures = shown.figures();
    // The jackpots not sent yet, of those kept (numbered through the day from 0).
    const auto& kept = shown.jackpots();
    const auto firstKept = static_cast<std::size_t>(shown.jackpotsDropped());
    const std::size_t total = firstKept + kept.size();
    const std::size_t from = std::max(jackpotsSent_, firstKept);
    s.newJackpots.assign(kept.begin() + static_cast<std::ptrdiff_t>(from - firstKept), kept.end());
    jackpotsSent_ = total;
    const std::size_t last = std::min<std::size_t>(20, kept.size());
    s.last20.assign(kept.end() - static_cast<std::ptrdiff_t>(last), kept.end());
    s.slump = shown.slump();
    s.bucketWidth = shown.bucketWidth();
    s.marks = shown.marks();
    s.readMs = changed ? took.elapsed() : -1;
    return s;
}

} // namespace marovel::view
