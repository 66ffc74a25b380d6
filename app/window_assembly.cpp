// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_assembly.h"

namespace marovel::app {

// Ties the window's keys to the history panel, once both members are built.
WindowAssembly::WindowAssembly(view::MachineWindow& window, const Options& options,
                               view::Settings& settings, const QString& version)
    : keys_(window, settings, version), history_(window, options, settings) {
    // The hook keeps `this`, so the assembly must stay where it was built.
    keys_.setEscapeHook([this] { return history_.closeCounter(); });
    keys_.carryTo(history_.counter());
}

} // namespace marovel::app
