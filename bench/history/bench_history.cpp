// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// bench-history: how the data counter fares on a long history. For a history file (made, for a
// year of play, by `marovel-sim --games 4600000 --history FILE --history-start <a year ago>`)
// it reports the bytes the file takes per game and the time to open the counter on a day: a
// connection of its own and the day's tally, as the counter reads it.
//
//   bench-history FILE [--days N]     (N days spread over the history, 30 by default)
#include "history/counter_tally.h"
#include "history/store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace h = marovel::history;

namespace {

std::int64_t scalar(h::Connection& db, const char* sql) {
    h::Statement s(db, sql);
    return s.step() ? s.integer(0) : 0;
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-history FILE [--days N]\n");
        return 2;
    }
    const std::string path = argv[1];
    int days = 30;
    if (argc == 4 && std::strcmp(argv[2], "--days") == 0) days = std::max(1, std::atoi(argv[3]));
    try {
        std::int64_t games = 0, first = 0, last = 0;
        {
            auto db = h::openForReading(path);
            games = scalar(*db, "SELECT count(*) FROM game_rows");
            first = h::firstEndedSince(*db, INT64_MIN / 2).value_or(0);
            last = scalar(*db, "SELECT max(ended_at) FROM game_rows WHERE id >= (SELECT "
                               "min(first_id) FROM game_quarters WHERE quarter = (SELECT "
                               "max(quarter) FROM game_quarters))");
        }
        if (games == 0) {
            std::fprintf(stderr, "bench-history: %s holds no games\n", path.c_str());
            return 2;
        }
        std::uintmax_t bytes = std::filesystem::file_size(path);
        for (const char* suffix : {"-wal", "-shm"})
            if (std::filesystem::exists(path + suffix))
                bytes += std::filesystem::file_size(path + suffix);

        const h::LocalDate firstDay = h::localDateOf(first), lastDay = h::localDateOf(last);
        const double span =
            static_cast<double>(h::dayRange(lastDay).fromMs - h::dayRange(firstDay).fromMs) /
            86'400'000.0;
        // Wall time, and the process's CPU time: on a shared machine the wall time also holds
        // the moments other programs had the processor.
        std::vector<double> ms, cpuMs;
        const auto cpuNow = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        };
        std::int64_t gamesSeen = 0;
        for (int i = 0; i < days; ++i) {
            const int back = static_cast<int>(span * i / std::max(1, days - 1) + 0.5);
            const h::LocalDate day = h::addDays(lastDay, -back);
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = cpuNow();
            auto db = h::openForReading(path);
            const h::DayTally t = h::tallyDay(*db, h::dayRange(day));
            const h::DayFigures& f = t.figures();
            cpuMs.push_back(cpuNow() - cpuStart);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            gamesSeen += f.games;
        }
        std::printf("bench-history: %s\n", path.c_str());
        std::printf("games              %lld from %s to %s\n", static_cast<long long>(games),
                    h::formatDate(firstDay).c_str(), h::formatDate(lastDay).c_str());
        std::printf("file               %.1f MiB, %.1f bytes per game\n",
                    static_cast<double>(bytes) / (1024.0 * 1024.0),
                    static_cast<double>(bytes) / static_cast<double>(games));
        std::printf("open a day         %d days, %.0f games a day: median %.1f ms, p95 %.1f ms, "
                    "max %.1f ms\n",
                    days, static_cast<double>(gamesSeen) / days, percentile(ms, 0.5),
                    percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()));
        std::printf("  its CPU time     median %.1f ms, p95 %.1f ms\n", percentile(cpuMs, 0.5),
                    percentile(cpuMs, 0.95));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-history: %s\n", e.what());
        return 2;
    }
    return 0;
}
