// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The day's jackpots as a table, newest first, as a hall's counter lists them. The view asks
// for rows as it scrolls (fetchMore, a screenful at a time); new jackpots are inserted at the
// top, so the rows already shown are never built again.

#include "history/day_figures.h"

#include <QAbstractTableModel>
#include <deque>
#include <vector>

namespace marovel::view {

class JackpotListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The day starts over (another day, or the same one read again).
    void reset(std::vector<history::DayJackpot> rows);
    // Jackpots that came since, in the order they came.
    void append(const std::vector<history::DayJackpot>& rows);
    // Every jackpot held, in the order they came.
    const std::deque<history::DayJackpot>& jackpots() const { return rows_; }

    static constexpr int kChunk = 200;
    // The newest jackpots held at most: as many as the reader keeps.
    static constexpr std::size_t kMostRows = 5000;

  private:
    const history::DayJackpot& atRow(int row) const;

    std::deque<history::DayJackpot> rows_; // oldest first; a few numbers each
    int shown_ = 0;                        // rows revealed, from the newest
};

} // namespace marovel::view
