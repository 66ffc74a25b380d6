// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the window as the command line asks: the draws, the trace, the speed and the end.

#include "app/options.h"
#include "app/tr.h"

#include <fstream>

namespace marovel::view {
class MachineWindow;
class Settings;
} // namespace marovel::view

namespace marovel::app {

// The files a run reads and writes, opened before the display is, so that a file that cannot be
// opened ends the program with nothing opened. The trace is emptied only once play begins.
struct RunFiles {
    std::ifstream script; // --replay
    std::ofstream trace;  // --trace
    LaterText problem;    // set: what could not be opened, and nothing else is
};
RunFiles openRunFiles(const Options& options);

// A settings file that cannot be read, or values in it that cannot be, are said once at launch:
// a line on stderr, and over the machine for 15 seconds.
void tellUnreadableSettings(view::MachineWindow& window, const view::Settings& settings);

// A settings file that cannot be written is said once: a line on stderr, and below whatever is
// said over the machine for a while; play goes on, and what was set holds for the run.
void tellUnwritableSettings(view::MachineWindow& window, view::Settings& settings);

// Opens the window and plays until End, the close box or the games asked for; returns the exit
// status.
int play(const Options& options, RunFiles& files);

} // namespace marovel::app
