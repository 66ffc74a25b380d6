// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/draw_script.h"

#include <string>

namespace marovel::sim {

// Hands each numbered line to parseScriptLine and counts those that yield a draw; the others still
// advance the line number.
std::size_t checkDrawScript(std::istream& in) {
    std::string text;
    std::size_t line = 0, draws = 0;
    while (std::getline(in, text))
        if (parseScriptLine(text, ++line)) ++draws;
    return draws;
}

} // namespace marovel::sim
