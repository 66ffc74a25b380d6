// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of marovel. With no option the window opens in its start state and plays on
// the real clock with clock-seeded draws.

#include "history/local_day.h"
#include "view/speed.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace marovel::app {

struct Options {
    std::optional<std::uint64_t> seed; // draws from the seeded source of machine 0
    QString replay;                    // draws from this draw script
    bool autostart = false;            // press Start at machine time 0
    view::Speed speed = view::Speed::X1;
    std::optional<std::int64_t> games;     // end with status 0 once this many games have ended
    std::optional<std::int64_t> watchFrom; // Max until this game starts
    QString trace;                         // one JSON line per ended game
    bool reduceFlashing = false;           // hold the lights (and remember it)
    QString dataDir;   // where the history lives; "" the platform's application data folder
    QString exportCsv; // set: write the history as CSV to this file, open no window
    std::optional<history::LocalDate> day;     // with exportCsv: only this local day
    std::optional<std::int64_t> historyBudget; // bytes; remembered for later launches
};

struct ParsedOptions {
    Options options;
    std::optional<int> exitCode; // set when the program ends here (help, version, bad input)
    // What to print: to stdout with status 0, else to stderr; made when asked, in the language of
    // the catalogues installed by then.
    std::function<QString()> say;
    QString output() const { return say ? say() : QString(); }
};

// Reads the arguments (argv[0] first), once, before the application object exists. Needs no
// display.
ParsedOptions parseOptions(const QStringList& arguments);

} // namespace marovel::app
