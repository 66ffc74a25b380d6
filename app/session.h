// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the window as the command line asks: the draws, the trace, the speed and the end.

#include "app/options.h"

namespace marovel::app {

// Where a file the options name cannot be opened: the message; empty when all can. Checked
// before the display is opened, so a bad file ends the program with nothing opened.
QString checkFiles(const Options& options);

// Opens the window and plays until End, the close box or the games asked for; returns the exit
// status. Files the options name that cannot be opened: a message and status 2, nothing opened.
int play(const Options& options);

} // namespace marovel::app
