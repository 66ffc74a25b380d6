// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The day summaries' figures as kept: every field comes back as it went, a row written before
// the form was marked reads as it is, and a damaged row (any key missing, a value of another
// kind, a kind of jackpot no build writes, not JSON at all) is said to be damaged rather than
// thrown past the reader.

#include "history/day_summary.h"
#include "history_fixture.h"

#include <nlohmann/json.hpp>

namespace marovel::history {
namespace {

using nlohmann::json;

DaySummary aSummary() {
    DaySummary d;
    DayFigures& f = d.figures;
    f.games = 9001;
    f.jackpots = 7;
    f.kakuhenJackpots = 3;
    f.normalJackpots = 2;
    f.relotteryJackpots = 2;
    f.drySpell = 11;
    f.longestDrySpell = 812;
    f.longestChain = 4;
    f.points = -4321;
    f.highestPoints = 250;
    f.lowestPoints = -5000;
    f.gamesOutside = 8000;
    f.jackpotsOutside = 4;
    f.gamesInKakuhen = 1001;
    f.jackpotsInKakuhen = 3;
    f.jackpotList = {{1'700'000'000'000, 300, JackpotKind::Normal, 1, 300},
                     {1'700'000'100'000, 12, JackpotKind::Kakuhen, 2, 312}};
    f.folded = true;
    d.slump = {{100, -1100, 0, -1000}, {200, -2200, -1000, -2100}};
    d.bucketWidth = 100;
    d.marks = {{1'700'000'000'000, 300, JackpotKind::Normal, 1, 300}};
    return d;
}

void expectSame(const DaySummary& a, const DaySummary& b) {
    EXPECT_EQ(a.figures, b.figures);
    EXPECT_EQ(a.slump, b.slump);
    EXPECT_EQ(a.bucketWidth, b.bucketWidth);
    EXPECT_EQ(a.marks, b.marks);
}

TEST(Summary, EveryFieldComesBackAsItWent) {
    expectSame(readSummary(summaryText(aSummary())), aSummary());
}

// The rows folded before the form was marked have no "v": they are of the first form.
TEST(Summary, ARowWithoutItsFormReadsAsTheFirst) {
    json j = json::parse(summaryText(aSummary()));
    j.erase("v");
    expectSame(readSummary(j.dump()), aSummary());
}

// Each key taken out in turn: every one of them is missed.
TEST(Summary, ARowLackingAnyOfItsKeysIsDamaged) {
    const json whole = json::parse(summaryText(aSummary()));
    int keys = 0;
    for (const auto& [key, value] : whole.items()) {
        if (key == "v") continue;
        json j = whole;
        j.erase(key);
        EXPECT_THROW(readSummary(j.dump()), std::runtime_error) << key;
        ++keys;
    }
    EXPECT_EQ(keys, 19);
}

TEST(Summary, ARowWithValuesOfAnotherKindIsDamaged) {
    const json whole = json::parse(summaryText(aSummary()));
    const std::vector<std::pair<std::string, json>> cases = {
        {"games", "9001"},
        {"points", 1.5},
        {"jackpot_list", json::object()},
        {"jackpot_list", json::array({json::array({1, 2, "kakuhen", 1})})},
        {"jackpot_list", json::array({json::array({1, 2, "gold", 1, 5})})},
        {"jackpot_list", json::array({json::array({1, 2, 3, 1, 5})})},
        {"slump", json::array({json::array({1, 2, 3})})},
        {"slump", json::array({json::array({1, 2, 3, "4"})})},
        {"marks", nullptr},
        {"v", "one"},
    };
    for (const auto& [key, value] : cases) {
        json j = whole;
        j[key] = value;
        EXPECT_THROW(readSummary(j.dump()), std::runtime_error) << key << " = " << value.dump();
    }
    for (const char* text : {"", "{", "[]", "null", "{\"games\":1}"})
        EXPECT_THROW(readSummary(text), std::runtime_error) << text;
}

// The reader of the counter gets a HistoryError for a damaged row, as for any damaged file.
TEST(Summary, AFoldedDayWithADamagedRowIsADamagedHistory) {
    testing::TempDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        Statement s(store.connection(), "INSERT INTO day_summaries(day, from_ms, to_ms, figures) "
                                        "VALUES('2026-12-14', 0, 86400000, ?)");
        json j = json::parse(summaryText(aSummary()));
        j.erase("jackpots");
        s.bind(1, j.dump());
        s.step();
    }
    const auto db = openForReading(path);
    try {
        foldedDay(*db, {2026, 12, 14});
        ADD_FAILURE() << "no error";
    } catch (const HistoryError& e) {
        EXPECT_EQ(e.problem(), Problem::Damaged);
        EXPECT_NE(std::string(e.what()).find("2026-12-14"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("jackpots"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace marovel::history
