// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// marovel: opens the machine window and runs it until End, the close box or the games asked for.
#include "app/application.h"
#include "app/history_panel.h"
#include "app/options.h"
#include "app/session.h"
#include "desktop/integration.h"
#include "view/fonts.h"
#include "view/local_paths.h"
#include "view/process_memory.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace marovel;
    view::tuneMalloc();
    // Read once, before the application object, whose kind it chooses; every byte of a file name
    // kept. What it has to say is said once the catalogues are installed.
    const app::ParsedOptions parsed = app::parseOptions(view::argumentsOf(argc, argv));
    const bool window = !parsed.exitCode && parsed.options.exportCsv.isEmpty();
    app::RunFiles files;
    if (window) files = app::openRunFiles(parsed.options);
    const auto application = app::openApplication(argc, argv, window && !files.problem);
    desktop::integrate();
    if (parsed.exitCode) {
        std::fputs(qPrintable(parsed.output()), *parsed.exitCode == 0 ? stdout : stderr);
        return *parsed.exitCode;
    }
    if (!window) return app::exportHistory(parsed.options);
    if (files.problem) {
        std::fprintf(stderr, "marovel: %s\n", qPrintable(files.problem.said()));
        return 2;
    }
    return app::play(parsed.options, files);
}
