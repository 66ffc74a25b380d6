// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// history_child PATH GAMES PAUSE_US: a window's history writer in a process of its own, handing
// over games 1..GAMES with a pause between them, as a fast-playing window does. The tests kill
// it at any moment, or run two at once.
#include "history/writer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace h = marovel::history;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: history_child PATH GAMES PAUSE_US\n");
        return 2;
    }
    const std::int64_t games = std::atoll(argv[2]);
    const auto pause = std::chrono::microseconds(std::atoll(argv[3]));
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    h::WriterConfig config;
    config.path = argv[1];
    config.program = "history_child";
    config.launchStartedAtMs = now();
    h::HistoryWriter writer(config);
    marovel::GameRecord g;
    for (std::int64_t n = 1; n <= games; ++n) {
        g.game = n;
        g.board.games = n;
        g.board.points = -11 * n;
        writer.add({now(), g});
        std::this_thread::sleep_for(pause);
    }
    // As a window closes, but given time enough for the other writer's batches under a
    // sanitizer: every game must be in the file, none in a spill file.
    writer.finish(30'000);
    const h::WriterStatus s = writer.status();
    if (s.kept != games || s.spilled != 0 || s.lost != 0) {
        std::fprintf(stderr, "history_child: kept %lld of %lld: %s\n",
                     static_cast<long long>(s.kept), static_cast<long long>(games),
                     s.detail.c_str());
        return 1;
    }
    return 0;
}
