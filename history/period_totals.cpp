// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/period_totals.h"

#include "history/day_summary.h"
#include "io/whole_file.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace marovel::history {
namespace {

namespace chr = std::chrono;

// game_quarters' unit: a quarter of an hour, and every local day is made of whole ones.
// DayTotals::lastId of a day read from its summary: it changes no more.
constexpr std::int64_t kFromSummary = -1;

chr::sys_days daysOf(const LocalDate& d) {
    return chr::sys_days{chr::year{d.year} / chr::month{static_cast<unsigned>(d.month)} /
                         chr::day{static_cast<unsigned>(d.day)}};
}

LocalDate dateOf(chr::sys_days days) {
    const chr::year_month_day d{days};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

DayFigures withoutList(DayFigures f) {
    f.jackpotList.clear();
    f.slump.clear();
    return f;
}

} // namespace

std::int64_t dayKey(const LocalDate& d) {
    return std::int64_t{d.year} * 10000 + d.month * 100 + d.day;
}

void Totals::add(const DayFigures& f) {
    if (f.games == 0) return;
    ++days;
    games += f.games;
    jackpots += f.jackpots;
    kakuhenJackpots += f.kakuhenJackpots;
    normalJackpots += f.normalJackpots;
    relotteryJackpots += f.relotteryJackpots;
    gamesOutside += f.gamesOutside;
    jackpotsOutside += f.jackpotsOutside;
    gamesInKakuhen += f.gamesInKakuhen;
    jackpotsInKakuhen += f.jackpotsInKakuhen;
    points += f.points;
    longestDrySpell = std::max(longestDrySpell, f.longestDrySpell);
    longestChain = std::max(longestChain, f.longestChain);
}

bool TotalsBook::update(Connection& db, const LocalDate& today, const std::atomic<bool>* stop) {
    tallied_ = 0;
    // Another history at the path (a file put back, a fresh one after damage): nothing kept of
    // the book holds.
    {
        Statement first(db, "SELECT id, started_at FROM launches ORDER BY id LIMIT 1");
        const std::string identity =
            first.step() ? std::to_string(first.integer(0)) + " " + std::to_string(first.integer(1))
                         : std::string();
        if (identity != identity_) days_.clear();
        identity_ = identity;
    }
    // The largest id each machine's games of each day have, from the quarter hours they ended
    // in: by machine, then by day.
    using DayKey = std::pair<std::string, std::int64_t>;
    std::map<DayKey, std::pair<LocalDate, std::int64_t>> present;
    {
        ReadSnapshot snapshot(db);
        // Each launch's machine, looked up here rather than joined in the read of the quarters,
        // which then goes in the order of their key and is spared a sort.
        std::map<std::int64_t, std::string> machineOf;
        Statement launches(
            db, ("SELECT l.id, " + launchMachineSql(db, "l") + " FROM launches l").c_str());
        while (launches.step())
            machineOf.emplace(launches.integer(0), launches.text(1));
        Statement s(db,
                    "SELECT quarter, launch, last_id FROM game_quarters ORDER BY quarter, launch");
        DayRange range{1, 0};
        LocalDate date;
        while (s.step()) {
            const std::int64_t startMs = s.integer(0) * kQuarterMs;
            if (startMs < range.fromMs || startMs >= range.toMs) {
                date = localDateOf(startMs);
                range = dayRange(date);
            }
            const auto machine = machineOf.find(s.integer(1));
            auto& [d, last] = present
                                  .try_emplace(DayKey{machine == machineOf.end() ? std::string()
                                                                                 : machine->second,
                                                      dayKey(date)},
                                               date, 0)
                                  .first->second;
            last = std::max(last, s.integer(2));
        }
    }
    std::set<DayKey> folded;
    for (const auto& [machine, d] : foldedMachineDays(db))
        folded.emplace(machine, dayKey(d));

    // Days no longer in the history (a replaced file) go.
    for (auto& book : days_)
        std::erase_if(book.second, [&](const auto& e) {
            const DayKey key{book.first, e.first};
            return !present.contains(key) && !folded.contains(key);
        });
    std::erase_if(days_, [](const auto& e) { return e.second.empty(); });
    for (const auto& [machine, key] : folded) {
        auto& days = days_[machine];
        auto it = days.find(key);
        if (it != days.end() && it->second.lastId == kFromSummary) continue;
        const LocalDate date{static_cast<int>(key / 10000), static_cast<int>(key / 100 % 100),
                             static_cast<int>(key % 100)};
        if (auto summary = foldedDay(db, date, machine)) {
            DayTotals t;
            t.date = date;
            t.lastId = kFromSummary;
            t.all = withoutList(summary->figures);
            if (summary->watched)
                t.watched = withoutList(summary->watched->figures);
            else
                t.folded = true;
            days[key] = std::move(t);
            ++tallied_;
        }
    }
    const std::int64_t todayKey = dayKey(today);
    for (const auto& [at, day] : present) {
        if (folded.contains(at)) continue;
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        const auto& [machine, key] = at;
        auto& days = days_[machine];
        const auto it = days.find(key);
        if (it != days.end() && it->second.lastId == day.second && key != todayKey) continue;
        const DayTally tally = tallyDay(db, dayRange(day.first), stop, machine);
        if (stop && stop->load(std::memory_order_relaxed)) return false;
        DayTotals t;
        t.date = day.first;
        t.all = withoutList(tally.of(GameSet::All).figures());
        t.watched = withoutList(tally.of(GameSet::Watched).figures());
        t.lastId = day.second;
        // A day whose games were all folded away but its launches' last ones holds none.
        if (t.all.games > 0)
            days[key] = std::move(t);
        else
            days.erase(key);
        ++tallied_;
    }
    std::erase_if(days_, [](const auto& e) { return e.second.empty(); });
    return true;
}

std::vector<std::string> TotalsBook::machines() const {
    std::vector<std::string> out;
    for (const auto& [machine, days] : days_)
        if (!days.empty()) out.push_back(machine);
    return out;
}

const std::map<std::int64_t, DayTotals>& TotalsBook::byDay(std::string_view machine) const {
    static const std::map<std::int64_t, DayTotals> none;
    const auto it = days_.find(machine);
    return it == days_.end() ? none : it->second;
}

std::vector<LocalDate> TotalsBook::days(std::string_view machine) const {
    std::vector<LocalDate> out;
    for (const auto& [key, day] : byDay(machine))
        out.push_back(day.date);
    return out;
}

Totals TotalsBook::over(const LocalDate& from, const LocalDate& to, GameSet set,
                        std::string_view machine) const {
    Totals t;
    const auto& days = byDay(machine);
    for (auto it = days.lower_bound(dayKey(from)), end = days.upper_bound(dayKey(to)); it != end;
         ++it) {
        const DayTotals& d = it->second;
        if (set == GameSet::Watched && d.folded)
            ++t.daysUnknown;
        else
            t.add(set == GameSet::All ? d.all : d.watched);
    }
    return t;
}

Totals TotalsBook::allTime(GameSet set, std::string_view machine) const {
    return over({1, 1, 1}, {9999, 12, 31}, set, machine);
}

namespace {

using nlohmann::json;

json figuresToJson(const DayFigures& f) {
    return {
        f.games,        f.jackpots,        f.kakuhenJackpots, f.normalJackpots, f.relotteryJackpots,
        f.drySpell,     f.longestDrySpell, f.longestChain,    f.points,         f.highestPoints,
        f.lowestPoints, f.gamesOutside,    f.jackpotsOutside, f.gamesInKakuhen, f.jackpotsInKakuhen,
        f.folded};
}

DayFigures figuresFromJson(const json& j) {
    DayFigures f;
    std::size_t k = 0;
    for (std::int64_t* v : {&f.games, &f.jackpots, &f.kakuhenJackpots, &f.normalJackpots,
                            &f.relotteryJackpots, &f.drySpell, &f.longestDrySpell})
        *v = j.at(k++).get<std::int64_t>();
    f.longestChain = j.at(k++).get<int>();
    for (std::int64_t* v : {&f.points, &f.highestPoints, &f.lowestPoints, &f.gamesOutside,
                            &f.jackpotsOutside, &f.gamesInKakuhen, &f.jackpotsInKakuhen})
        *v = j.at(k++).get<std::int64_t>();
    f.folded = j.at(k).get<bool>();
    return f;
}

// Form 2 keeps each day under its machine. A book of form 1 mixed the machines of a day, so it
// is as none: every day is tallied again once.
constexpr int kBookVersion = 2;

// FNV-1a of the days' text: a book edited by hand, or damaged where it still parses, is as none.
std::string checkOf(const json& days) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : days.dump()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return std::to_string(h);
}
// How a book's file begins: nlohmann::json writes an object's keys in their order.
constexpr std::string_view kBookStart = "{\"check\":\"";

} // namespace

std::string totalsBookFile(const std::string& historyPath) {
    std::string base = historyPath;
    if (base.size() > 7 && base.ends_with(".sqlite")) base.resize(base.size() - 7);
    return base + ".counter-days.json";
}

void TotalsBook::load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    try {
        const json j = json::parse(in);
        if (j.at("version").get<int>() != kBookVersion) return;
        if (j.at("check").get<std::string>() != checkOf(j.at("days"))) return;
        std::map<std::string, std::map<std::int64_t, DayTotals>, std::less<>> days;
        for (const json& d : j.at("days")) {
            DayTotals t;
            const std::int64_t key = d.at(0).get<std::int64_t>();
            t.date = {static_cast<int>(key / 10000), static_cast<int>(key / 100 % 100),
                      static_cast<int>(key % 100)};
            if (!parseDate(formatDate(t.date)) || dayKey(t.date) != key) return;
            t.lastId = d.at(1).get<std::int64_t>();
            t.folded = d.at(2).get<bool>();
            t.all = figuresFromJson(d.at(3));
            t.watched = figuresFromJson(d.at(4));
            days[d.at(5).get<std::string>()][key] = std::move(t);
        }
        days_ = std::move(days);
        identity_ = j.at("identity").get<std::string>();
    } catch (const std::exception&) {
        // Damaged or hand-made: as no file at all.
    }
}

bool TotalsBook::save(const std::string& file) const {
    // Never over a file that is not a book (one the user named so, say); a damaged book begins
    // as every book does, its keys in order.
    if (std::ifstream in{file, std::ios::binary}) {
        std::string head(kBookStart.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        if (head != kBookStart) return false;
    }
    json days = json::array();
    for (const auto& [machine, book] : days_)
        for (const auto& [key, d] : book)
            days.push_back(
                {key, d.lastId, d.folded, figuresToJson(d.all), figuresToJson(d.watched), machine});
    const json j = {{"version", kBookVersion},
                    {"identity", identity_},
                    {"days", days},
                    {"check", checkOf(days)}};
    try {
        io::WholeFile out(file);
        out.stream() << j.dump() << '\n';
        out.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

DaySpan weekOf(const LocalDate& date) {
    const chr::sys_days d = daysOf(date);
    const unsigned fromMonday = chr::weekday{d}.iso_encoding() - 1;
    const chr::sys_days monday = d - chr::days{fromMonday};
    return {dateOf(monday), dateOf(monday + chr::days{6})};
}

DaySpan monthOf(const LocalDate& date) {
    const auto last =
        chr::year{date.year} / chr::month{static_cast<unsigned>(date.month)} / chr::last;
    return {{date.year, date.month, 1},
            {date.year, date.month, static_cast<int>(static_cast<unsigned>(last.day()))}};
}

DaySpan yearOf(const LocalDate& date) {
    return {{date.year, 1, 1}, {date.year, 12, 31}};
}

} // namespace marovel::history
