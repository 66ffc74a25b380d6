// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/csv_export.h"

#include "history/schema.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace marovel::history {
namespace {

// Streams the game records as CSV, one row at a time, so only the current line is held in memory.
// exportCsv builds the query, writes the header from the statement's own column names, then reuses
// one line buffer for each row. appendCell quotes the stored values where needed, and localTime
// derives the three extra cells from ended_at.
void appendCell(std::string& line, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (char c : text) {
        // A quote inside a quoted cell is doubled: a"b becomes "a""b".
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

struct LocalCells {
    std::string stamp, date, time;
};

// 2026-12-14T13:45:07.123+09:00: the moment in the local time zone of the export, with its
// offset; and apart, 2026-12-14 and 13:45:07, which spreadsheets read as a date and a time.
LocalCells localTime(std::int64_t ms) {
    // Rounds down before 1970 too, so the milliseconds left over stay within 0 to 999: -1 ms gives
    // second -1 and .999.
    const std::time_t t = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[48];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff / 60;
    char tail[64];
    // The sign is written apart, so hours and minutes need absolute values: -210 minutes becomes
    // -03:30.
    std::snprintf(tail, sizeof tail, ".%03d%c%02ld:%02ld", static_cast<int>(ms - t * 1000LL),
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    const std::string whole(text, n);
    return {whole + tail, whole.substr(0, 10), whole.substr(11)};
}

} // namespace

std::int64_t exportCsv(Connection& db, std::ostream& out, const std::optional<DayRange>& day) {
    // The columns of the game record's fields, in their order (gameColumns()).
    const std::optional<EndedWithin> within =
        day ? std::optional(endedWithin(db, day->fromMs, day->toMs)) : std::nullopt;
    const std::string sql =
        gameSelect() + (within ? " WHERE " + within->sql : std::string()) + " ORDER BY id";
    Statement s(db, sql.c_str());
    if (within) within->bind(s, 1);
    std::string line = "\xEF\xBB\xBF";
    int endedAt = -1;
    for (int c = 0; c < s.columns(); ++c) {
        if (c > 0) line += ',';
        appendCell(line, s.columnName(c));
        if (s.columnName(c) == "ended_at") endedAt = c;
    }
    line += ",ended_at_local,local_date,local_time\r\n";
    out << line;
    std::int64_t rows = 0;
    while (s.step()) {
        line.clear();
        for (int c = 0; c < s.columns(); ++c) {
            if (c > 0) line += ',';
            // A NULL leaves the cell empty; its comma is already written, so later columns stay
            // aligned.
            if (!s.isNull(c)) appendCell(line, s.text(c));
        }
        const LocalCells local = localTime(s.integer(endedAt));
        // These cells hold only digits and punctuation that needs no quoting, so they bypass
        // appendCell.
        for (const std::string* cell : {&local.stamp, &local.date, &local.time}) {
            line += ',';
            line += *cell;
        }
        line += "\r\n";
        out << line;
        ++rows;
    }
    return rows;
}

} // namespace marovel::history
