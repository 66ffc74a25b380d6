/*
 * Turns the state of a run into JSON text, reads such text back with checks, and joins the states
 * of all shards into the state of the whole run. The writer and the reader go through a tally's
 * counts with the same visitor, so the order of its visits is part of the file format. The options
 * are written by one function, whose output is also what merging compares to tell whether two
 * states belong to the same run. Reading and merging return either a state or a message for the
 * user; a state is returned only after every check has passed.
 */
#include "sim/run_state.h"

#include "sim/excerpt.h"
#include "sim/simulation.h"

#include <nlohmann/json.hpp>
#include <set>

namespace marovel::sim {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "marovel-sim state";
#ifndef MAROVEL_VERSION
#define MAROVEL_VERSION "unknown"
#endif
constexpr const char* kProgram = MAROVEL_VERSION;

// Counts the visits of forEachCount, so a count added to Tally changes this number by itself and
// parseState turns down files written before. It does not see a change of order: swapping two
// counts needs a new kStateVersion.
std::size_t countsPerTally() {
    std::size_t n = 0;
    Tally t;
    Tally::forEachCount(t, [&](std::int64_t&) { ++n; });
    return n;
}

// Used for the file and, in mergeStates, to compare shards. A field added here must therefore be
// equal in every shard of a run; anything that differs between shards, such as the games played,
// belongs outside it.
Json optionsJson(const RunInfo& r) {
    Json j;
    j["seed"] = r.seed;
    j["seed_chosen_at_random"] = r.seedChosen;
    // dump() throws on a string that is not valid UTF-8, and a path may hold any bytes.
    j["draw_script"] = r.drawScript.empty() ? Json(nullptr) : Json(validUtf8(r.drawScript));
    j["machines"] = r.machines;
    // Null stands for a limit that was not given, which keeps it apart from a limit of 0.
    j["games_per_machine"] = r.gamesEach ? Json(*r.gamesEach) : Json(nullptr);
    j["hours_per_machine"] = r.hoursEach ? Json(*r.hoursEach) : Json(nullptr);
    j["session_games"] = r.sessionGames;
    return j;
}

// Names the missing field in the message. A value of the wrong type throws from nlohmann instead;
// parseState catches both.
template <class T> T get(const Json& j, const char* key) {
    if (!j.contains(key)) throw std::runtime_error(std::string("no field \"") + key + "\"");
    return j.at(key).get<T>();
}

} // namespace

// 5'400'000 ms gives 1.5 hours. The file holds the milliseconds only, and the hours are worked out
// again after reading and after merging, so no rounding adds up over the shards.
double machineHours(std::int64_t machineMs) {
    return static_cast<double>(machineMs) / 3'600'000.0;
}

std::string stateJson(const RunState& s) {
    Json j;
    j["format"] = kFormat;
    j["version"] = kStateVersion;
    j["program"] = kProgram;
    j["options"] = optionsJson(s.run);
    // Written counted from 1, as on the command line: index 1 of 4 is stored as [2, 4], and
    // parseState takes the 1 off again.
    j["shard"] = {s.shard.index + 1, s.shard.count};
    j["games"] = s.run.games;
    j["machine_ms"] = s.machineMs;
    j["ticks"] = s.ticks;

    Json st;
    st["counts_per_batch"] = countsPerTally();
    st["batch_count"] = s.stats.batches().size();
    Json batches = Json::array();
    for (std::size_t i = 0; i < s.stats.batches().size(); ++i) {
        // A copy, because forEachCount hands out references that could be written through.
        Tally t = s.stats.batches()[i];
        if (t.allGames() == 0) continue; // a shard fills only its machines' batches
        // The row starts with the batch's index, since skipped batches leave gaps in the
        // numbering. parseState leaves a batch without a row as a default Tally.
        Json row = Json::array({i});
        Tally::forEachCount(t, [&](std::int64_t& v) { row.push_back(v); });
        batches.push_back(std::move(row));
    }
    st["batches"] = std::move(batches);
    st["longest_dry_spell"] = s.stats.longestDrySpell();
    st["longest_streak"] = s.stats.longestStreak();
    Json outcomes = Json::array();
    for (const auto& [points, count] : s.stats.sessionOutcomes())
        outcomes.push_back({points, count});
    st["session_outcomes"] = std::move(outcomes);
    j["statistics"] = std::move(st);

    Json plots = Json::array();
    for (const auto& [machine, series] : s.plots) {
        Json buckets = Json::array();
        for (const auto& b : series.buckets())
            buckets.push_back(
                {b.minGame, b.minPoints, b.maxGame, b.maxPoints, b.jackpotGame, b.jackpotPoints});
        plots.push_back({{"machine", machine},
                         {"max_buckets", series.maxBuckets()},
                         {"games_per_bucket", series.gamesPerBucket()},
                         {"buckets", std::move(buckets)}});
    }
    j["plots"] = std::move(plots);
    return j.dump() + "\n";
}

std::variant<RunState, std::string> parseState(const std::string& text) {
    try {
        const Json j = Json::parse(text);
        // Format and version are checked before any other field, so a foreign file or one of
        // another version gets a clear message rather than a complaint about some missing field.
        if (!j.is_object() || !j.contains("format") || j.at("format") != kFormat)
            return std::string("not a marovel-sim state file");
        if (get<int>(j, "version") != kStateVersion)
            return "a state file of version " + std::to_string(get<int>(j, "version")) +
                   "; this marovel-sim reads version " + std::to_string(kStateVersion);
        RunState s;
        const Json& o = j.at("options");
        s.run.seed = get<std::uint64_t>(o, "seed");
        s.run.seedChosen = get<bool>(o, "seed_chosen_at_random");
        if (!o.at("draw_script").is_null()) s.run.drawScript = get<std::string>(o, "draw_script");
        s.run.machines = get<int>(o, "machines");
        if (!o.at("games_per_machine").is_null())
            s.run.gamesEach = get<std::int64_t>(o, "games_per_machine");
        if (!o.at("hours_per_machine").is_null())
            s.run.hoursEach = get<double>(o, "hours_per_machine");
        s.run.sessionGames = get<std::int64_t>(o, "session_games");
        const auto shard = j.at("shard").get<std::vector<int>>();
        // Checked before use: the shard's count later serves as a divisor and loop bound, and the
        // number of machines decides how many batches are expected below.
        if (shard.size() != 2 || shard[1] < 1 || shard[0] < 1 || shard[0] > shard[1] ||
            s.run.machines < 1 || s.run.machines > 1'000'000)
            return std::string("its shard or machines are out of range");
        s.shard = {shard[0] - 1, shard[1]};
        // Stays empty for a run played whole; shard 2 of 4 gives "2/4".
        if (s.shard.count > 1) s.run.shard = s.shard.str();
        s.run.games = get<std::int64_t>(j, "games");
        s.machineMs = get<std::int64_t>(j, "machine_ms");
        s.ticks = get<std::uint64_t>(j, "ticks");
        s.run.machineHours = machineHours(s.machineMs);

        const Json& st = j.at("statistics");
        const std::size_t counts = countsPerTally();
        if (get<std::size_t>(st, "counts_per_batch") != counts)
            return std::string("its batches hold another set of counts");
        const auto batchTotal = get<std::size_t>(st, "batch_count");
        // Must come before the vector is made, so that its size follows from the checked number of
        // machines and not from whatever the file claims.
        if (batchTotal != static_cast<std::size_t>(batchCount(s.run.machines)))
            return std::string("its batches do not fit its machines");
        std::vector<Tally> batches(batchTotal);
        for (const Json& row : st.at("batches")) {
            if (!row.is_array() || row.size() != counts + 1)
                return std::string("a batch of the wrong size");
            const auto index = row.at(0).get<std::size_t>();
            if (index >= batchTotal) return std::string("a batch out of range");
            // Element 0 is the batch's index, so the counts start at 1. The size check above makes
            // k end exactly at the end of the row.
            std::size_t k = 1;
            Tally::forEachCount(batches[index],
                                [&](std::int64_t& v) { v = row.at(k++).get<std::int64_t>(); });
        }
        std::map<std::int64_t, std::int64_t> outcomes;
        // Rows with the same points add up instead of replacing one another.
        for (const Json& row : st.at("session_outcomes"))
            outcomes[row.at(0).get<std::int64_t>()] += row.at(1).get<std::int64_t>();
        s.stats = Statistics(std::move(batches), s.run.sessionGames,
                             get<std::int64_t>(st, "longest_dry_spell"),
                             get<std::int64_t>(st, "longest_streak"), std::move(outcomes));

        for (const Json& p : j.at("plots")) {
            std::vector<SlumpSeries::Bucket> buckets;
            for (const Json& b : p.at("buckets")) {
                const auto v = b.get<std::vector<std::int64_t>>();
                if (v.size() != 6) return std::string("a plot bucket of the wrong size");
                buckets.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
            }
            const int machine = get<int>(p, "machine");
            // Only the first kMaxPlotted machines of a run have plots: the bound is the smaller of
            // that and the run's own machines.
            if (machine < 0 || machine >= std::min(s.run.machines, kMaxPlotted))
                return std::string("a plot of a machine out of range");
            s.plots.emplace(machine, SlumpSeries(get<std::size_t>(p, "max_buckets"),
                                                 get<std::int64_t>(p, "games_per_bucket"),
                                                 std::move(buckets)));
        }
        return s;
    } catch (const std::exception& e) {
        // Parse errors, missing fields and wrong types all end here as a message, with the reason
        // cut to 120 characters.
        return "not a marovel-sim state file (" + std::string(e.what()).substr(0, 120) + ")";
    }
}

// Shards may come in any order: they are sorted by index, and the first file serves only as the
// one the others are compared with. The map points into `files`, which must not be changed or
// resized while the map is in use.
std::variant<RunState, std::string> mergeStates(std::vector<StateFile> files) {
    if (files.empty()) return std::string("merge needs the state files of a run");
    const RunState& first = files.front().state;
    const Json options = optionsJson(first.run);
    const int count = first.shard.count;
    std::map<int, const StateFile*> byIndex;
    for (const StateFile& f : files) {
        const RunState& s = f.state;
        if (optionsJson(s.run) != options || s.shard.count != count) {
            // A differing seed is named even if other options differ as well.
            const bool seeds = s.run.seed != first.run.seed;
            return excerpt(f.path, 120) + " is a shard of another run than " +
                   excerpt(files.front().path, 120) +
                   (seeds ? " (another seed)" : " (other options or shard count)");
        }
        // emplace leaves an entry that is already there alone, so `it` still leads to the earlier
        // file and the message can name both.
        if (const auto [it, added] = byIndex.emplace(s.shard.index, &f); !added)
            return "shard " + s.shard.str() + " is given twice: " + excerpt(it->second->path, 120) +
                   " and " + excerpt(f.path, 120);
    }
    std::string missing;
    int missingCount = 0;
    for (int i = 0; i < count; ++i)
        if (!byIndex.contains(i)) {
            // Every missing shard is counted but only the first ten are listed. With 1/4 and 3/4
            // given, the message reads "2 shards are missing: 2/4, 4/4"; with twelve missing, ten
            // names are followed by ", ...".
            if (missingCount++ < 10)
                missing += (missing.empty() ? "" : ", ") + Shard{i, count}.str();
        }
    if (missingCount > 0)
        return (missingCount == 1 ? "shard " + missing + " is missing"
                                  : std::to_string(missingCount) + " shards are missing: " +
                                        missing + (missingCount > 10 ? ", ..." : ""));

    RunState merged;
    // Brings over the options, which all shards share. The games and the shard's name belong to
    // the first file alone, so they are reset before the sums below.
    merged.run = first.run;
    merged.run.games = 0;
    merged.run.shard.clear();
    // Shard 1/1, so the result stands for a run played whole.
    merged.shard = {0, 1};
    merged.stats = Statistics(batchCount(first.run.machines), first.run.sessionGames);
    for (const auto& [index, f] : byIndex) {
        const RunState& s = f->state;
        merged.run.games += s.run.games;
        merged.machineMs += s.machineMs;
        merged.ticks += s.ticks;
        // Offset 0, because a shard numbers its batches as the whole run does: its counts go to
        // the same indices here. The statistics above must already have all of the run's batches.
        merged.stats.merge(s.stats, 0);
        for (const auto& [machine, series] : s.plots)
            merged.plots.insert_or_assign(machine, series);
    }
    merged.run.machineHours = machineHours(merged.machineMs);
    return merged;
}

} // namespace marovel::sim
