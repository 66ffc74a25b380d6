// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The `games` table as CSV for spreadsheets: UTF-8 with a byte order mark, a header row of the
// column names, one line per game in the order they were stored, CRLF line ends. Three last
// columns give ended_at in local time: ended_at_local as a date and time with its offset (ISO
// 8601), and local_date (YYYY-MM-DD) and local_time (HH:MM:SS) apart, which spreadsheets import
// as a date and a time rather than as text.

#include "history/local_day.h"
#include "history/sqlite.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace marovel::history {

// Writes every game, or those that ended within `day`. Returns the number of rows written.
std::int64_t exportCsv(Connection& db, std::ostream& out,
                       const std::optional<DayRange>& day = std::nullopt);

} // namespace marovel::history
