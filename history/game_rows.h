// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How table game_rows keeps a game record, made from the record's own list of fields
// (visitGameFields), so that the table, its columns, the values a game is stored as, the view
// `games` that shows them again and the names in it all follow the record.
//
// A field has a column of its own under its name unless it is kept in `face` (every flag,
// name and symbol: a flag in one bit, a name as its number in three, a symbol as symbol + 1 in
// six, none as 0, from bit 0 up in the fields' order) or as the difference from an earlier
// field of the same game, which is a smaller number (end_ms as span_ms from start_ms,
// board_games as board_games_ahead from game). Within the history library only; schema.h is
// what the rest of the program sees.

#include "history/sqlite.h"
#include "machine/game_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marovel::history::game_rows {

// "CREATE TABLE game_rows(...)".
const std::string& tableSql();
// "CREATE VIEW games AS SELECT ... FROM game_rows": the record's fields under their names.
const std::string& viewSql();
// "launch, ended_at, machine, ..., face": the columns of game_rows after id.
const std::string& storedColumns();
// The values of storedColumns() from the columns of `games`, in SQL: what storedRow() makes
// of a game, for the files of versions 1 and 2, which keep `games` as a table.
const std::string& storedValues();
// How many storedColumns() there are.
std::size_t storedCount();
// The bits of `face` the record's fields take, from bit 0; the pace lies above them.
int faceBits();

// Appends a game's values of storedColumns() to `out`; `paceBits` go into `face` beside the
// record's. Throws SqliteError for a symbol its bits cannot keep.
void appendStoredRow(std::vector<std::int64_t>& out, std::int64_t launch, std::int64_t endedAtMs,
                     const GameRecord& game, std::int64_t paceBits);

// Makes face_of(the `face` fields' columns of `games`, in their order) known to the
// connection: the `face` of a row of `games`. A symbol its bits cannot keep is damage in an
// older file, nothing an earlier build wrote: an error (SQLITE_CORRUPT).
void addFaceOf(Connection& db);

} // namespace marovel::history::game_rows
