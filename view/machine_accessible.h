// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names for a screen reader: the machine window is painted, so its reels and the statistics
// board are no widgets; they are told to accessibility (AT-SPI under X11) as children of the
// window of their own: each reel with the symbol it shows, each of the board's 12 counters
// with its caption as its name and its number as its value (and description), read from what
// the window shows.

namespace marovel::view {

class MachineWindow;

// Installs the factory that gives the machine window those children (once), and makes sure
// `window` is told through it.
void installMachineAccessibility(MachineWindow& window);

} // namespace marovel::view
