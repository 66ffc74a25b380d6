// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replays: the draws come from a file of lines "n v" read by a ScriptedSource.

#include "machine/scripted_source.h"

#include <cstddef>
#include <istream>

namespace marovel::sim {

// Reads a script through once and returns the number of draws it holds; throws
// ScriptLineMalformed at the first bad line.
std::size_t checkDrawScript(std::istream& in);

} // namespace marovel::sim
