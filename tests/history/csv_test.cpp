// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export read back: a byte order mark, the column names, and rows equal to the table's.

#include "history/csv_export.h"
#include "history_fixture.h"
#include "zone_scope.h"

#include <fstream>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::history {
namespace {

using testing::ScratchDir;
using Rows = std::vector<std::vector<std::string>>;

// RFC 4180 with CRLF line ends, as a spreadsheet reads it.
Rows parseCsv(std::string_view text) {
    Rows rows;
    std::vector<std::string> row;
    std::string cell;
    // While this is set, commas and line ends are text of the cell; outside quotes they end a cell
    // or a row.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote, so "a""b" reads as a"b.
            // The second one is skipped, or it would close the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            // A moved-from string has an unspecified value, so it is cleared before the next cell
            // is built in it.
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            ++i;
        } else {
            // A lone CR or LF also lands here as text. An export with bare LF line ends would thus
            // give no rows and fail the check below.
            cell += c;
        }
    }
    EXPECT_TRUE(cell.empty() && row.empty()) << "the last line has no CRLF";
    return rows;
}

// The rows without their last three cells, the local time.
Rows withoutLocalTime(Rows rows) {
    // A row of fewer than three cells becomes empty, as the unsigned subtraction would wrap; the
    // comparison with the table then fails cleanly.
    for (auto& row : rows)
        row.resize(row.size() >= 3 ? row.size() - 3 : 0);
    return rows;
}

// Reads the table as the CSV should show it: NULL becomes an empty cell, and rows run by id, so
// comparing with the export checks the order as well. The where text goes into the SQL as it
// stands.
Rows tableRows(Connection& db, const char* where) {
    Statement s(db, (std::string("SELECT * FROM games ") + where + " ORDER BY id").c_str());
    Rows rows;
    while (s.step()) {
        std::vector<std::string> row;
        for (int c = 0; c < s.columns(); ++c)
            row.push_back(s.isNull(c) ? "" : s.text(c));
        rows.push_back(row);
    }
    return rows;
}

// Forty games straddle kDay: the start lies 21 steps of 7 seconds before it, and the day test
// expects games 21 to 40 from there on. The store is local to the constructor, so it is gone
// before a test opens the file for reading.
class CsvExport : public ::testing::Test {
  protected:
    CsvExport() {
        HistoryStore store(path(), OnBadFile::Refuse);
        auto games = testing::makeGames(1, 40, kDay - 21 * 7000);
        games[2].record.jackpot = JackpotKind::Relottery;
        games[2].record.relotterySymbol = 6;
        games[25].record.reach = ReachAction::NormalHit;
        games[25].record.jackpot = JackpotKind::Kakuhen;
        store.append(store.beginLaunch(0, "marovel", "7"), games);
    }
    std::string path() const { return dir_.file("history.sqlite"); }
    static constexpr std::int64_t kDay = 1'797'087'600'000;

    ScratchDir dir_;
};

TEST_F(CsvExport, AllGamesRoundTrip) {
    std::ostringstream out;
    auto db = openForReading(path());
    EXPECT_EQ(exportCsv(*db, out), 40);
    const std::string text = out.str();
    // Fatal on a mismatch, because the parsing below drops these three bytes unseen.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const Rows rows = parseCsv(std::string_view(text).substr(3));
    ASSERT_EQ(rows.size(), 41u);
    std::vector<std::string> header = gameColumns();
    for (const char* local : {"ended_at_local", "local_date", "local_time"})
        header.push_back(local);
    EXPECT_EQ(rows[0], header);
    EXPECT_EQ(withoutLocalTime(Rows(rows.begin() + 1, rows.end())), tableRows(*db, ""));
    // Row 0 is the header, so rows[3] is game 3, which the fixture set up as games[2].
    EXPECT_EQ(rows[3][13], "");          // reach: none
    EXPECT_EQ(rows[3][15], "relottery"); // jackpot
    EXPECT_EQ(rows[3][16], "6");         // relottery_symbol
    EXPECT_EQ(rows[4][16], "");
}

TEST_F(CsvExport, OneDayHoldsTheGamesThatEndedThatDay) {
    std::ostringstream out;
    auto db = openForReading(path());
    // The end is exclusive, matching the >= and < in the query below: 1797087600000 plus 86400000
    // is 1797174000000.
    const DayRange day{kDay, kDay + 24 * 3'600'000};
    EXPECT_EQ(exportCsv(*db, out, day), 20);
    // The temporary string lives until the end of this statement, and parseCsv returns cells that
    // own their text, so no view is left dangling.
    const Rows rows = parseCsv(std::string_view(out.str()).substr(3));
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[1][4], "21"); // the first game that ended at midnight or later
    EXPECT_EQ(withoutLocalTime(Rows(rows.begin() + 1, rows.end())),
              tableRows(*db, "WHERE ended_at >= 1797087600000 AND ended_at < 1797174000000"));
}

// ended_at as a person reads it: local date and time with the zone's offset, on either side of
// UTC and across a change to summer time.
TEST_F(CsvExport, EachGameEndsAtALocalTimeWithItsOffset) {
    struct Case {
        const char* zone;
        std::int64_t ms;
        const char* local;
        const char* date;
        const char* time;
    };
    HistoryStore store(path(), OnBadFile::Refuse);
    const std::int64_t launch = store.beginLaunch(0, "marovel", "");
    // The first two cases are the same instant but for 123 ms, yet fall on different local dates.
    // The Berlin one is 999 ms after the clocks jump from 02:00 to 03:00. At -1 ms the seconds
    // must round down: cutting toward zero would give 1970 instead of 23:59:59.999.
    const Case cases[] = {
        {"Asia/Tokyo", 1'797'087'600'123, "2026-12-13T00:00:00.123+09:00", "2026-12-13",
         "00:00:00"},
        {"America/St_Johns", 1'797'087'600'000, "2026-12-12T11:30:00.000-03:30", "2026-12-12",
         "11:30:00"},
        {"Europe/Berlin", 1'774'746'000'999, "2026-03-29T03:00:00.999+02:00", "2026-03-29",
         "03:00:00"},
        {"UTC", 0, "1970-01-01T00:00:00.000+00:00", "1970-01-01", "00:00:00"},
        {"UTC", -1, "1969-12-31T23:59:59.999+00:00", "1969-12-31", "23:59:59"},
    };
    for (const Case& c : cases) {
        testing::ZoneScope zone(c.zone);
        // Removes the fixture's games on the first pass and the previous case's game later, so
        // that the export holds the header and one row, and game 1 of the same launch can be
        // stored again.
        store.connection().exec("DELETE FROM game_rows");
        store.append(launch, std::vector<PendingGame>{{c.ms, testing::makeGame(1)}});
        std::ostringstream out;
        auto db = openForReading(path());
        exportCsv(*db, out);
        const Rows rows = parseCsv(std::string_view(out.str()).substr(3));
        ASSERT_EQ(rows.size(), 2u);
        // Guards the indexes below, which count back from the row's end.
        ASSERT_GE(rows[1].size(), 3u);
        EXPECT_EQ(rows[1][rows[1].size() - 3], c.local) << c.zone;
        EXPECT_EQ(rows[1][rows[1].size() - 2], c.date) << c.zone;
        EXPECT_EQ(rows[1].back(), c.time) << c.zone;
    }
}

// The range is the first second of 1970, far from the fixture's games. The returned count leaves
// out the header, hence 0 beside one parsed row.
TEST_F(CsvExport, ADayWithoutGamesHasTheHeaderAlone) {
    std::ostringstream out;
    auto db = openForReading(path());
    EXPECT_EQ(exportCsv(*db, out, DayRange{0, 1000}), 0);
    EXPECT_EQ(parseCsv(std::string_view(out.str()).substr(3)).size(), 1u);
}

} // namespace
} // namespace marovel::history
