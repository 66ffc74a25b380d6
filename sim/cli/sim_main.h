// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// marovel-sim as a function, so that tests can run it in-process.

#include <ostream>

namespace marovel::sim {

// Exit status: 0 done (also when a replay's script ran out), 2 bad input or a replay's script
// that does not fit the machine, 1 a failure while running (a file that could not be written).
int simMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            bool errIsTerminal);

} // namespace marovel::sim
