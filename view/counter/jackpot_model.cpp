// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jackpot_model.h"

#include "counter_palette.h"
#include "view/counter/counter_graphs.h"
#include "view/counter/counter_text.h"

#include <QDateTime>
#include <algorithm>

namespace marovel::view {

// Turns a deque of jackpots kept in arrival order into a table read from its back end, so new
// entries land at row 0 without moving stored ones. The view sees just the first shown_ rows:
// reset() reveals a first chunk, fetchMore() widens the window, and append() grows it at the top
// and trims the oldest entries past the cap. Each change to shown_ sits between Qt's begin and end
// calls, which keep attached views in step.
int JackpotListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int JackpotListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

const history::DayJackpot& JackpotListModel::atRow(int row) const {
    // Row 0 is the back of the deque: with 500 held, row 199 is element 300. The row must be below
    // rows_.size(), or the unsigned subtraction wraps.
    return rows_[rows_.size() - 1 - static_cast<std::size_t>(row)];
}

QVariant JackpotListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) return {};
    const history::DayJackpot& j = atRow(index.row());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::ForegroundRole && index.column() == 2)
        return counter_palette::jackpotColor(j.kind);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return QDateTime::fromMSecsSinceEpoch(j.endedAtMs).toString(QStringLiteral("HH:mm:ss"));
    case 1: return QLocale().toString(static_cast<qlonglong>(j.gamesSince));
    case 2: return CounterText::kindName(j.kind);
    default: return QString::number(j.chainPlace);
    }
}

QVariant JackpotListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case 0: return CounterText::tr("Time");
    // The hall's count: the games since the day's previous jackpot, this one's included.
    case 1: return CounterText::tr("Games since last");
    case 2: return CounterText::tr("Kind");
    default: return CounterText::tr("Chain");
    }
}

bool JackpotListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && static_cast<std::size_t>(shown_) < rows_.size();
}

void JackpotListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    // With 500 held and 200 shown, this reveals 200 rows, then 100, then nothing.
    const int more = std::min<int>(kChunk, static_cast<int>(rows_.size()) - shown_);
    if (more <= 0) return;
    beginInsertRows({}, shown_, shown_ + more - 1);
    shown_ += more;
    endInsertRows();
}

void JackpotListModel::reset(std::vector<history::DayJackpot> rows) {
    beginResetModel();
    rows_.assign(rows.begin(), rows.end());
    while (rows_.size() > kMostRows)
        rows_.pop_front();
    shown_ = std::min<int>(kChunk, static_cast<int>(rows_.size()));
    endResetModel();
}

void JackpotListModel::append(const std::vector<history::DayJackpot>& rows) {
    if (rows.empty()) return;
    const int n = static_cast<int>(rows.size());
    beginInsertRows({}, 0, n - 1);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    // Growing by n keeps the rows already revealed in view, now n places lower.
    shown_ += n;
    endInsertRows();
    // The oldest go from the bottom of the list.
    if (rows_.size() > kMostRows) {
        const auto drop = static_cast<int>(rows_.size() - kMostRows);
        // Only revealed rows past the cap need a removal signal. With 5003 held and all shown,
        // rows 5000 to 5002 go; with 203 shown, the three oldest leave unannounced, since the view
        // never had them.
        const int shownDrop = std::max(0, shown_ - static_cast<int>(kMostRows));
        if (shownDrop > 0) beginRemoveRows({}, shown_ - shownDrop, shown_ - 1);
        for (int i = 0; i < drop; ++i)
            rows_.pop_front();
        if (shownDrop > 0) {
            shown_ -= shownDrop;
            endRemoveRows();
        }
    }
}

} // namespace marovel::view
