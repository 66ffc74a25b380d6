// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// marovel: opens the machine window and runs it until End, the close box or the games asked for.
#include "app/application.h"
#include "app/history_panel.h"
#include "app/options.h"
#include "app/session.h"
#include "desktop/integration.h"
#include "view/local_paths.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto app = marovel::app::openApplication(argc, argv);
    marovel::desktop::integrate();
    // argv as Qt left it (its own options taken out), every byte of a file name kept.
    const marovel::app::ParsedOptions parsed =
        marovel::app::parseOptions(marovel::view::argumentsOf(argc, argv));
    if (parsed.exitCode) {
        std::fputs(qPrintable(parsed.output), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    if (!parsed.options.exportCsv.isEmpty()) return marovel::app::exportHistory(parsed.options);
    return marovel::app::play(parsed.options);
}
