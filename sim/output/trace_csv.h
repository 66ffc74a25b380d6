// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trace as CSV: the fields of the JSON trace lines in the same order, one column each
// (a group's fields and the three reels as "board.points", "reels.0" ...), with a header row.

#include "machine/game_record.h"

#include <string>

namespace marovel::sim {

// The header row, with its newline.
std::string traceCsvHeader();
// Appends the record as one CSV row: numbers, true or false, a name or nothing for none.
void appendTraceCsvLine(std::string& out, const GameRecord& game);

} // namespace marovel::sim
