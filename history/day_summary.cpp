// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/day_summary.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace marovel::history {
namespace {

using nlohmann::json;

json jackpotsToJson(const std::vector<DayJackpot>& list) {
    json out = json::array();
    for (const DayJackpot& j : list)
        out.push_back({j.endedAtMs, j.gamesSince, std::string(jackpotName(j.kind)), j.chainPlace,
                       j.dayGame});
    return out;
}

std::vector<DayJackpot> jackpotsFromJson(const json& list) {
    std::vector<DayJackpot> out;
    for (const json& e : list)
        out.push_back({e.at(0).get<std::int64_t>(), e.at(1).get<std::int64_t>(),
                       jackpotFromName(e.at(2).get<std::string>()), e.at(3).get<int>(),
                       e.at(4).get<std::int64_t>()});
    return out;
}

json toJson(const DaySummary& d) {
    const DayFigures& f = d.figures;
    json slump = json::array();
    for (const SlumpBucket& b : d.slump)
        slump.push_back({b.lastGame, b.low, b.high, b.last});
    json j = {{"games", f.games},
            {"jackpots", f.jackpots},
            {"kakuhen_jackpots", f.kakuhenJackpots},
            {"normal_jackpots", f.normalJackpots},
            {"relottery_jackpots", f.relotteryJackpots},
            {"dry_spell", f.drySpell},
            {"longest_dry_spell", f.longestDrySpell},
            {"longest_chain", f.longestChain},
            {"points", f.points},
            {"highest_points", f.highestPoints},
            {"lowest_points", f.lowestPoints},
            {"games_outside", f.gamesOutside},
            {"jackpots_outside", f.jackpotsOutside},
            {"games_in_kakuhen", f.gamesInKakuhen},
            {"jackpots_in_kakuhen", f.jackpotsInKakuhen},
            {"jackpot_list", jackpotsToJson(f.jackpotList)},
            {"slump", slump},
            {"bucket_width", d.bucketWidth},
            {"marks", jackpotsToJson(d.marks)}};
    if (d.watched) j["watched"] = toJson(*d.watched);
    // The mode of the day's first game, for its band of chance; only when kakuhen mode, so
    // that other summaries stay as they were.
    if (f.startsInKakuhen) j["starts_in_kakuhen"] = true;
    return j;
}

DaySummary fromJson(const json& j) {
    DaySummary d;
    DayFigures& f = d.figures;
    f.games = j.at("games").get<std::int64_t>();
    f.jackpots = j.at("jackpots").get<std::int64_t>();
    f.kakuhenJackpots = j.at("kakuhen_jackpots").get<std::int64_t>();
    f.normalJackpots = j.at("normal_jackpots").get<std::int64_t>();
    f.relotteryJackpots = j.at("relottery_jackpots").get<std::int64_t>();
    f.drySpell = j.at("dry_spell").get<std::int64_t>();
    f.longestDrySpell = j.at("longest_dry_spell").get<std::int64_t>();
    f.longestChain = j.at("longest_chain").get<int>();
    f.points = j.at("points").get<std::int64_t>();
    f.highestPoints = j.at("highest_points").get<std::int64_t>();
    f.lowestPoints = j.at("lowest_points").get<std::int64_t>();
    f.gamesOutside = j.at("games_outside").get<std::int64_t>();
    f.jackpotsOutside = j.at("jackpots_outside").get<std::int64_t>();
    f.gamesInKakuhen = j.at("games_in_kakuhen").get<std::int64_t>();
    f.jackpotsInKakuhen = j.at("jackpots_in_kakuhen").get<std::int64_t>();
    f.jackpotList = jackpotsFromJson(j.at("jackpot_list"));
    f.startsInKakuhen = j.value("starts_in_kakuhen", false);
    f.folded = true;
    for (const json& b : j.at("slump"))
        d.slump.push_back({b.at(0).get<std::int64_t>(), b.at(1).get<std::int64_t>(),
                           b.at(2).get<std::int64_t>(), b.at(3).get<std::int64_t>()});
    d.bucketWidth = j.at("bucket_width").get<std::int64_t>();
    d.marks = jackpotsFromJson(j.at("marks"));
    if (j.contains("watched")) d.watched = std::make_shared<const DaySummary>(fromJson(j.at("watched")));
    return d;
}

bool hasSummaries(Connection& db) {
    Statement s(db, "SELECT count(*) FROM sqlite_master WHERE name = 'day_summaries'");
    return s.step() && s.integer(0) > 0;
}

} // namespace

std::optional<std::int64_t> parseBudget(std::string_view text) {
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc{} || n <= 0) return std::nullopt;
    const std::string_view unit = text.substr(static_cast<std::size_t>(end - text.data()));
    int shift = 0;
    if (unit == "k" || unit == "K") shift = 10;
    else if (unit == "M") shift = 20;
    else if (unit == "G") shift = 30;
    else if (unit == "T") shift = 40;
    else if (!unit.empty()) return std::nullopt;
    if (n > (std::int64_t{1} << (62 - shift))) return std::nullopt;
    n <<= shift;
    if (n < (std::int64_t{1} << 20)) return std::nullopt;
    return n;
}

std::int64_t historyBytes(const std::string& path) {
    std::int64_t bytes = 0;
    std::error_code ec;
    for (const std::string& name : {path, path + "-wal"}) {
        const auto size = std::filesystem::file_size(name, ec);
        if (!ec) bytes += static_cast<std::int64_t>(size);
    }
    return bytes;
}

std::optional<DaySummary> foldedDay(Connection& db, const LocalDate& date) {
    if (!hasSummaries(db)) return std::nullopt;
    Statement s(db, "SELECT figures FROM day_summaries WHERE day = ?");
    s.bind(1, formatDate(date));
    if (!s.step()) return std::nullopt;
    return fromJson(json::parse(s.text(0)));
}

std::vector<LocalDate> foldedDays(Connection& db) {
    std::vector<LocalDate> out;
    if (!hasSummaries(db)) return out;
    Statement s(db, "SELECT day FROM day_summaries ORDER BY from_ms");
    while (s.step())
        if (const auto d = parseDate(s.text(0))) out.push_back(*d);
    return out;
}

std::optional<LocalDate> foldOldestDay(HistoryStore& store, const LocalDate& today) {
    Connection& db = store.connection();
    Transaction t(db);
    // The oldest game of a day not folded yet: past the folded days, which are the oldest.
    const auto oldest = firstEndedSince(
        db, db.pragmaInt("SELECT coalesce(max(to_ms), -9223372036854775807) FROM day_summaries"));
    if (!oldest) return std::nullopt;
    const LocalDate date = localDateOf(*oldest);
    const DayRange range = dayRange(date);
    if (range.toMs > dayRange(today).fromMs) return std::nullopt;

    // The counter's own tally of the day, kept as it would show it.
    const DayTally tally = tallyDay(db, range);
    const auto summaryOf = [](const GameSetTally& set) {
        DaySummary d;
        d.figures = set.figures();
        d.figures.jackpotList.assign(set.jackpots().begin(), set.jackpots().end());
        d.slump = set.slump();
        d.bucketWidth = set.bucketWidth();
        d.marks = set.marks();
        return d;
    };
    DaySummary summary = summaryOf(tally.of(GameSet::All));
    summary.watched = std::make_shared<const DaySummary>(summaryOf(tally.of(GameSet::Watched)));
    Statement keep(db, "INSERT INTO day_summaries(day, from_ms, to_ms, figures) VALUES(?,?,?,?)");
    keep.bind(1, formatDate(date));
    keep.bind(2, range.fromMs);
    keep.bind(3, range.toMs);
    keep.bind(4, toJson(summary).dump());
    keep.step();
    const EndedWithin within = endedWithin(db, range.fromMs, range.toMs);
    Statement drop(db, ("DELETE FROM game_rows WHERE " + within.sql +
                        " AND (launch, game) NOT IN (SELECT launch, max(game) FROM game_rows "
                        "WHERE " + within.sql + " GROUP BY launch)")
                           .c_str());
    within.bind(drop, 1);
    within.bind(drop, 1 + within.parameters());
    drop.step();
    t.commit();
    return date;
}

} // namespace marovel::history
