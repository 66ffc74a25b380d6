// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// history_dump FILE [LAUNCH]: every stored game (or one launch's) as the simulator's trace line,
// launch by launch, so a history can be set beside a trace with diff.
#include "history/store.h"

#include <cstdio>
#include <iostream>

namespace h = marovel::history;

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: history_dump FILE [LAUNCH]\n");
        return 2;
    }
    try {
        auto db = h::openForReading(argv[1]);
        std::string out;
        for (const std::int64_t launch : h::launches(*db))
            if (argc == 2 || std::to_string(launch) == argv[2])
                for (const h::StoredGame& g : h::readLaunch(*db, launch))
                    marovel::appendTraceLine(out, g.record);
        std::cout << out;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "history_dump: %s\n", e.what());
        return 2;
    }
    return 0;
}
