// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data counter's colours, all of them here: the window, its panels and tables, the figures
// and both graphs take them from this one place, on the screen and in the exported pictures, so
// that a colour changed here changes everywhere it is seen.

#include "machine/game_record.h"

#include <QColor>
#include <QString>

namespace marovel::view::counter_palette {

inline const QColor kWindow{8, 8, 16};        // behind the panels
inline const QColor kPanel{16, 16, 28};       // behind the figures, the graphs and the lists
inline const QColor kHeader{32, 32, 52};      // the lists' headers
inline const QColor kGridLine{48, 48, 64};    // between the lists' cells
inline const QColor kButton{44, 44, 64};      // dark buttons under light marks
inline const QColor kTerm{210, 210, 220};     // terms, captions and every plain text
inline const QColor kValue{255, 70, 50};      // the counts, in large red digits
inline const QColor kRate{80, 230, 120};      // the rates and odds
inline const QColor kWarning{255, 200, 80};   // the message line
inline const QColor kMarkedDay{40, 130, 70};  // a day with games in the calendar
inline const QColor kGrid{70, 70, 90};        // the graphs' grid
inline const QColor kAxisText{200, 200, 210}; // the graphs' axes and their numbers
inline const QColor kLine{255, 214, 0};       // the slump line
inline const QColor kBand{110, 200, 160};     // chance's band
inline const QColor kDrySpell{150, 150, 160}; // the dry spell running on, after the last bar

// The colour a jackpot of this kind is marked in, on the list and in both graphs.
inline QColor jackpotColor(JackpotKind kind) {
    switch (kind) {
    case JackpotKind::Kakuhen: return {255, 60, 60};
    case JackpotKind::Relottery: return {255, 150, 30};
    case JackpotKind::Normal: return {70, 150, 255};
    case JackpotKind::None: break;
    }
    return Qt::gray;
}

// The lists' style sheet, in the same colours.
inline QString tableStyle() {
    const QString panel = kPanel.name(), term = kTerm.name(), header = kHeader.name();
    return QStringLiteral("QTableView { background: %1; color: %2; gridline-color: %3; }"
                          "QHeaderView::section { background: %4; color: %2; border: 0; "
                          "padding: 2px; }"
                          "QTableCornerButton::section { background: %4; border: 0; }"
                          "QHeaderView { background: %1; }")
        .arg(panel, term, kGridLine.name(), header);
}

} // namespace marovel::view::counter_palette
