// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counter's totals on a history as its reader makes them: every day tallied once (the first
// opening of the totals), then brought up to date (each later opening), with the time of each
// and at a later launch (the book kept in its file), with the all-time and this year's figures,
// so a change that slows them is seen.
//
//   marovel-sim --games 4600000 --seed 7 --history DIR/history.sqlite   # about a year
//   bench-counter-totals DIR/history.sqlite

#include "history/period_totals.h"
#include "history/store.h"

#include <chrono>
#include <cstdio>

using namespace marovel::history;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench-counter-totals HISTORY.sqlite\n");
        return 2;
    }
    try {
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        const auto opened = Clock::now();
        auto db = openForReading(argv[1]);
        TotalsBook book;
        const auto first = Clock::now();
        const std::vector<LocalDate> none = book.days();
        Statement last(*db, "SELECT max(ended_at) FROM game_rows");
        const LocalDate today =
            last.step() && !last.isNull(0) ? localDateOf(last.integer(0)) : LocalDate{};
        book.update(*db, today);
        const auto firstDone = Clock::now();
        const std::int64_t tallied = book.lastTallied();
        book.update(*db, today);
        const auto againDone = Clock::now();
        // A later launch: the book from its file, brought up to date.
        const std::string kept = std::string(argv[1]) + ".bench-book.json";
        std::remove(kept.c_str());
        book.save(kept);
        const auto laterStart = Clock::now();
        TotalsBook later;
        later.load(kept);
        later.update(*db, today);
        const auto laterDone = Clock::now();
        std::remove(kept.c_str());
        const Totals all = book.allTime(GameSet::All);
        const DaySpan year = yearOf(today);
        const Totals thisYear = book.over(year.first, year.last, GameSet::All);
        std::printf("opening the history: %.1f ms\n", ms(first - opened));
        std::printf("first reading: %lld days tallied in %.1f ms\n",
                    static_cast<long long>(tallied), ms(firstDone - first));
        std::printf("brought up to date: %lld day(s) tallied again in %.1f ms\n",
                    static_cast<long long>(book.lastTallied()), ms(againDone - firstDone));
        std::printf("a later launch: the book read from its file and %lld day(s) tallied in "
                    "%.1f ms\n",
                    static_cast<long long>(later.lastTallied()), ms(laterDone - laterStart));
        std::printf("all time: %lld days, %lld games, %lld jackpots, points %+lld\n",
                    static_cast<long long>(all.days), static_cast<long long>(all.games),
                    static_cast<long long>(all.jackpots), static_cast<long long>(all.points));
        std::printf("%d: %lld days, %lld games\n", today.year,
                    static_cast<long long>(thisYear.days), static_cast<long long>(thisYear.games));
        (void)none;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-counter-totals: %s\n", e.what());
        return 2;
    }
}
