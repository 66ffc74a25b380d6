// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The day summaries' figures as kept: every field comes back as it went, a row written before
// the form was marked reads as it is, and a damaged row (any key missing, a value of another
// kind, a kind of jackpot no build writes, not JSON at all) is said to be damaged rather than
// thrown past the reader.

#include "history/batcher.h"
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
    testing::ScratchDir dir;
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

// A damaged row of a folded day, or of the part of today folded so far, is a damaged file: the
// check of the file finds it, the file is moved aside byte for byte as it was found, and a fresh
// history holds every game of this launch. A file whose rows are whole stays where it is.
TEST(Summary, ADamagedRowIsFoundByTheCheckAndTheFileMovedAside) {
    struct Case {
        const char* name;
        const char* table;
        std::string row;  // the figures or the tally kept
        const char* said; // in what the check finds; "" for a whole file
    };
    json lacking = json::parse(summaryText(aSummary()));
    lacking.erase("jackpots");
    DayTally whole;
    whole.add({1, 1, 1000, 1, false, JackpotKind::None, -11, true}, 0);
    const Case cases[] = {
        {"summary lacking a key", "day_summaries", lacking.dump(), "the summary of 2026-12-14"},
        {"summary not JSON", "day_summaries", "{\"games\": 3", "the summary of 2026-12-14"},
        {"part not JSON", "day_parts", "[]", "the part of 2026-12-14"},
        {"part cut short", "day_parts", whole.stateText().substr(0, 40), "the part of 2026-12-14"},
        {"whole summary", "day_summaries", summaryText(aSummary()), ""},
        {"whole part", "day_parts", whole.stateText(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchDir dir;
        const std::string path = dir.file("history.sqlite");
        {
            HistoryStore store(path, OnBadFile::Refuse);
            store.append(store.beginLaunch(5, "marovel", "1"), testing::makeGames(1, 3));
            const std::string sql = std::string(c.table) == "day_parts"
                                        ? "INSERT INTO day_parts(day, from_ms, to_ms, last_id, "
                                          "tally) VALUES('2026-12-14', 0, 900000, 1, ?)"
                                        : "INSERT INTO day_summaries(day, from_ms, to_ms, "
                                          "figures) VALUES('2026-12-14', 0, 86400000, ?)";
            Statement s(store.connection(), sql.c_str());
            s.bind(1, c.row);
            s.step();
        }
        const std::string before = testing::ScratchDir::read(path);
        WriterConfig config;
        config.path = path;
        HistoryBatcher b(config);
        for (const auto& g : testing::makeGames(1, 5))
            b.add(g);
        b.poll(0);
        ASSERT_TRUE(b.wantsCheck());
        const std::string found = checkWhole(path);
        if (*c.said == 0) {
            EXPECT_EQ(found, "");
        } else {
            EXPECT_NE(found.find(c.said), std::string::npos) << found;
        }
        b.wholeChecked(found, b.opening());
        b.poll(1000);
        EXPECT_EQ(b.status().lost, 0);
        EXPECT_EQ(b.status().kept, 5);
        if (*c.said == 0) {
            EXPECT_EQ(b.status().movedAside, "");
            EXPECT_EQ(testing::countRows(path), 8);
            continue;
        }
        ASSERT_NE(b.status().movedAside, "");
        EXPECT_EQ(testing::ScratchDir::read(b.status().movedAside), before);
        EXPECT_EQ(testing::countRows(path), 5);
    }
}

} // namespace
} // namespace marovel::history
