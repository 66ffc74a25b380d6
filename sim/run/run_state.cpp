// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/run/run_state.h"

#include "rules/machine_clock.h"
#include "rules/machine_file.h"
#include "sim/run/excerpt.h"
#include "sim/run/run_info_json.h"
#include "sim/run/run_layout.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <set>
#include <type_traits>

namespace marovel::sim {
namespace {

using Json = nlohmann::ordered_json;

// Written as "format" and compared by sealProblem() before anything else, so changing this text
// makes every file written before the change unreadable.
constexpr const char* kFormat = "marovel-sim state";
#ifndef MAROVEL_VERSION
#define MAROVEL_VERSION "unknown"
#endif
// Stored as "program" and compared for exact equality on reading. Builds that leave
// MAROVEL_VERSION undefined all carry "unknown", so they accept one another's files.
constexpr const char* kProgram = MAROVEL_VERSION;

// Finds the number of counts by letting Tally visit its own, so the width of a batch row follows
// Tally with no constant to keep in step. Files written with a different number of counts are then
// refused through "counts_per_batch".
std::size_t countsPerTally() {
    std::size_t n = 0;
    Tally t;
    Tally::forEachCount(t, [&](std::int64_t&) { ++n; });
    return n;
}

// A field that does not fit: its message is told as it is.
struct OutOfRange : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one field and reports trouble by exception: a missing field as a plain runtime_error, a
// number that does not fit as OutOfRange. parseState() words the two differently.
template <class T> T get(const Json& j, const char* key) {
    if (!j.contains(key)) throw std::runtime_error(std::string("no field \"") + key + "\"");
    const Json& v = j.at(key);
    // Every number of a file is a whole number of its type's range, checked before it is
    // converted: a crafted 1e30 or 2^63 never reaches a conversion that cannot hold it.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // The JSON library keeps non-negative whole numbers as unsigned and negative ones as
        // signed, and is_number_integer() is true for both, so the unsigned case has to come
        // first. For an int, 2147483648 takes the first branch and fails against 2147483647; for a
        // std::uint64_t seed, -1 takes the second and fails against 0. The upper bound is skipped
        // for unsigned types there, because the largest std::uint64_t cast to std::int64_t would
        // be -1.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : v.is_number_integer()
                              ? v.get<std::int64_t>() >=
                                        static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                    (std::is_unsigned_v<T> ||
                                     v.get<std::int64_t>() <=
                                         static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                              : false;
        if (!fits)
            throw OutOfRange(std::string("its \"") + key + "\" is not a whole number in range");
    } else if constexpr (std::is_floating_point_v<T>) {
        // A whole number passes too: hours may be written as 2 as well as 2.0.
        if (!v.is_number()) throw OutOfRange(std::string("its \"") + key + "\" is not a number");
    }
    // Strings and booleans arrive here unchecked; for a value of another kind the library throws,
    // and parseState() turns that into its general message.
    return v.get<T>();
}

// A whole number of the array `j` at `i`, checked as get() checks a field.
std::int64_t wholeAt(const Json& j, std::size_t i) {
    const Json& v = j.at(i);
    // is_number_integer() also holds for unsigned values, so those above 2^63 - 1 are refused
    // separately; converted, they would come out negative.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() &&
         v.get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
        throw OutOfRange("a number that is not a whole number in range");
    return v.get<std::int64_t>();
}

// No count of a file goes beyond this: the sums of a million shards stay far inside 64 bits.
constexpr std::int64_t kMaxCount = std::int64_t{1} << 52;
// A run has at most a million machines, and at most as many shards.
constexpr std::int64_t kMaxMachines = 1'000'000, kMaxShards = 1'000'000;
// The most buckets a machine's slump series keeps.
constexpr std::size_t kMaxPlotBuckets = 8192;

// Adds without an overflow check, so batchProblem() calls it only after every single count has
// passed the kMaxCount bound.
std::int64_t sum(const auto& array) {
    std::int64_t n = 0;
    for (const std::int64_t v : array)
        n += v;
    return n;
}

// What is wrong with one batch's counts, "" when nothing: counts within their bounds, parts
// adding up to their wholes. Counts of a game's own events stay within the batch's games; spells
// and chains may begin in an earlier batch, so their sums are checked over the whole file.
// st: the machine has ST, whose spells also end without a jackpot, at most once a game; late:
// it has ST or jitan, whose chains end at the first game outside both, perhaps a batch after
// their last jackpot.
std::string batchProblem(const Tally& t, bool st, bool late) {
    // The visitor cannot return from the outer function, so the first problem is kept here and the
    // later counts are skipped by the empty() test.
    std::string wrong;
    Tally::forEachCount(t, [&](const std::int64_t& v) {
        // The visitor gets a bare reference, so the two counts that may be negative are recognised
        // by their address in t. This works as long as forEachCount() hands out references to the
        // fields themselves and not to copies.
        const bool signedCount = &v == &t.points || &v == &t.sessionPoints;
        if (wrong.empty() && (v > kMaxCount || v < (signedCount ? -kMaxCount : 0)))
            wrong = v < 0 ? "a count below 0" : "a count too large";
    });
    // Has to come before the sums below, which rely on every count being within bounds.
    if (!wrong.empty()) return wrong;
    const std::int64_t games = t.allGames();
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        // Within a mode the counts narrow from games to reaches to jackpots, and each jackpot
        // closes exactly one dry spell, so those two counts must be equal. A batch with 300 games,
        // 20 reaches and 2 jackpots needs 2 dry spells ended.
        if (t.reaches[mi] > t.games[mi] || t.jackpots[mi] > t.reaches[mi] ||
            t.drySpells[mi] != t.jackpots[mi] || t.drySpellsBegun[mi] > t.games[mi])
            return "reaches or jackpots that do not fit the games";
        // Every reach has exactly one action: 12 reaches whose actions add up to 11 are refused.
        if (sum(t.actions[mi]) != t.reaches[mi]) return "reach actions that do not add up";
        if (t.games[mi] == 0 && t.cycleMs[mi] != 0) return "game time without games";
    }
    // The kinds must account for the jackpots of both modes exactly, while the symbols may cover
    // fewer of them but not more.
    if (sum(t.kinds) != t.jackpots[0] + t.jackpots[1] || sum(t.jackpotSymbols) > sum(t.kinds))
        return "jackpot kinds or symbols that do not add up";
    // Without ST a spell ends only with a jackpot inside the mode, so the jackpots there bound the
    // ends; with ST the games played there do.
    if (t.spells > t.games[kInside] ||
        t.spellsEnded > (st ? t.games[kInside] : t.jackpots[kInside]))
        return "kakuhen spells that do not fit the games";
    // For each threshold, the spells that got that far are a part of those that could have, and
    // these number at most one per game.
    for (std::size_t i = 0; i < kDryOutside.size(); ++i)
        if (t.dryOutsideAtLeast[i] > t.dryOutsideAtRisk[i] || t.dryOutsideAtRisk[i] > games)
            return "dry spells that do not fit the games";
    // Bounded by the games of both modes, as for the outside thresholds, not only by the games
    // played inside.
    for (std::size_t i = 0; i < kDryInside.size(); ++i)
        if (t.dryInsideAtLeast[i] > t.dryInsideAtRisk[i] || t.dryInsideAtRisk[i] > games)
            return "dry spells that do not fit the games";
    // With ST or jitan a chain's jackpot counts at risk (and as its end) once the games after it
    // that decide the chain are played, perhaps in a later batch.
    if (sum(t.chainsOf) != t.chains ||
        (!late && (t.chains > t.jackpots[0] + t.jackpots[1] ||
                   sum(t.chainReached) > t.jackpots[0] + t.jackpots[1])))
        return "chains that do not fit the jackpots";
    if (t.sessions > games || t.sessionsAboveZero > t.sessions)
        return "sessions that do not fit the games";
    return {};
}

// The same over the whole file, where spells and chains that cross batches add up.
// st: with ST a dry spell that ends outside kakuhen mode may have begun in it.
std::string totalProblem(const Tally& t, std::int64_t longestDry, std::int64_t longestStreak,
                         bool st) {
    for (int m = 0; m < kModes; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        // A dry spell counts the game that ends it, so it is at least one game long: 5 spells with
        // 4 games between them cannot be.
        if (t.drySpellGames[mi] > (st ? t.allGames() : t.games[mi]) ||
            t.drySpellGames[mi] < t.drySpells[mi])
            return "dry spells that do not fit the games";
    }
    // Every chain holds at least one jackpot, so the chain jackpots lie between the number of
    // chains and the jackpots reached in chains, which in turn cannot exceed all jackpots.
    if (t.chainJackpots > sum(t.chainReached) || t.chainJackpots < t.chains ||
        sum(t.chainReached) > t.jackpots[0] + t.jackpots[1])
        return "chains that do not fit the jackpots";
    // As soon as one game has been played the longest dry spell is at least 1, so 0 is right only
    // for a state without games.
    if (longestDry < 0 || longestDry > t.allGames() || (t.allGames() > 0 && longestDry == 0))
        return "a longest dry spell that does not fit the games";
    if (longestStreak < 0 || longestStreak > t.jackpots[0] + t.jackpots[1])
        return "a longest chain that does not fit the jackpots";
    return {};
}

// The sessions' lowest points, for their ruin: kept only when there are sessions, so that
// other states stay as they were.
void writeSessionLowest(Json& st, const Statistics& stats) {
    // Leaving the key out, instead of writing an empty array, is why readSessionLowest() has to
    // accept a file without it.
    if (stats.sessionLowest().empty()) return;
    Json lowest = Json::array();
    for (const auto& [points, count] : stats.sessionLowest())
        lowest.push_back({points, count});
    st["session_lowest"] = std::move(lowest);
}

} // namespace

std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // OpenSSL's one-shot digest returns 1 on success and sets size to the bytes written, 32 for
    // SHA-256, which makes 64 hex digits below.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // The high four bits go first: the byte 63 gives 63 >> 4 = 3 and 63 & 15 = 15, so "3f".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string stateJson(const RunState& s) {
    // An ordered_json keeps its fields in the order they are added. The checksum is taken over the
    // dumped text, so that order is part of what it covers.
    Json j;
    j["format"] = kFormat;
    j["version"] = kStateVersion;
    j["program"] = kProgram;
    j["options"] = runInfoJson(s.run, RunInfoFor::State);
    // Written counted from 1, as Shard::str() shows it: index 0 of 4 becomes [1, 4], and readRun()
    // takes the 1 off again.
    j["shard"] = {s.shard.index + 1, s.shard.count};
    j["games"] = s.run.games;
    j["machine_ms"] = s.machineMs;
    j["ticks"] = s.ticks;

    Json st;
    st["counts_per_batch"] = countsPerTally();
    // The number of batches of the whole run, including those left out below; the reader needs it
    // to size its list.
    st["batch_count"] = s.stats.batches().size();
    Json batches = Json::array();
    for (std::size_t i = 0; i < s.stats.batches().size(); ++i) {
        // A copy, because the visitor below takes its counts by mutable reference and the state
        // itself is const.
        Tally t = s.stats.batches()[i];
        if (t.allGames() == 0) continue; // a shard fills only its machines' batches
        // The row starts with its batch number, since skipped batches make its place in the array
        // meaningless: if only batches 0 and 4 have games, the two rows start with 0 and 4.
        Json row = Json::array({i});
        Tally::forEachCount(t, [&](std::int64_t& v) { row.push_back(v); });
        batches.push_back(std::move(row));
    }
    st["batches"] = std::move(batches);
    // The extremes are stored beside the batches because a spell or chain may cross from one batch
    // into the next, so the batch counts cannot give them back.
    st["longest_dry_spell"] = s.stats.longestDrySpell();
    st["longest_streak"] = s.stats.longestStreak();
    Json outcomes = Json::array();
    for (const auto& [points, count] : s.stats.sessionOutcomes())
        outcomes.push_back({points, count});
    st["session_outcomes"] = std::move(outcomes);
    writeSessionLowest(st, s.stats);
    j["statistics"] = std::move(st);

    Json plots = Json::array();
    for (const auto& [machine, series] : s.plots) {
        Json buckets = Json::array();
        // Six numbers without names, in the order of Bucket's fields. readPlots() puts them back
        // by position, so the two must change together.
        for (const auto& b : series.buckets())
            buckets.push_back(
                {b.minGame, b.minPoints, b.maxGame, b.maxPoints, b.jackpotGame, b.jackpotPoints});
        plots.push_back({{"machine", machine},
                         {"max_buckets", series.maxBuckets()},
                         {"games_per_bucket", series.gamesPerBucket()},
                         {"buckets", std::move(buckets)}});
    }
    j["plots"] = std::move(plots);
    // The right side of an assignment is evaluated first, so the dump is made before "sha256"
    // exists in j. The reader removes the field and dumps again to get the same bytes.
    j["sha256"] = sha256Hex(j.dump());
    // The newline lies outside the checksum, and the parser skips it as white space.
    return j.dump() + "\n";
}

namespace {

// What makes the file a whole state file of this program, "" when it is one.
std::string sealProblem(const Json& j) {
    // is_object() comes first because the lookups after it need an object. Format, version and
    // program are tested before the checksum, so a file from another version is told so by name
    // instead of being called damaged.
    if (!j.is_object() || !j.contains("format") || j.at("format") != kFormat)
        return "not a marovel-sim state file";
    if (get<int>(j, "version") != kStateVersion)
        return "a state file of version " + std::to_string(get<int>(j, "version")) +
               "; this marovel-sim reads version " + std::to_string(kStateVersion);
    if (const auto program = get<std::string>(j, "program"); program != kProgram)
        return "written by marovel-sim " + excerpt(program, 40) + "; this is marovel-sim " +
               kProgram + ", which merges only its own";
    // Worked on as a copy: the field has to be removed to repeat the writer's dump, and j is still
    // needed whole by the caller.
    Json unsealed = j;
    if (!unsealed.contains("sha256") || !unsealed.at("sha256").is_string())
        return "no checksum (\"sha256\"): not written whole";
    const std::string written = unsealed.at("sha256").get<std::string>();
    unsealed.erase("sha256");
    // The parsed content is dumped again, so different spacing in the file does not matter, but a
    // changed value or a changed field order does.
    if (sha256Hex(unsealed.dump()) != written)
        return "its checksum does not match its content: changed or damaged since it was written";
    return {};
}

// The run's options, shard, games, machine time and ticks; "" or what is wrong with them.
std::string readRun(const Json& j, RunState& s) {
    // What is read here must give the same runInfoJson() text again, because StateMerge::add()
    // compares shards by that text. A missing field makes at() throw, which parseState() catches.
    const Json& o = j.at("options");
    s.run.seed = get<std::uint64_t>(o, "seed");
    s.run.seedChosen = get<bool>(o, "seed_chosen_at_random");
    if (!o.at("draw_script").is_null()) s.run.drawScript = get<std::string>(o, "draw_script");
    s.run.machines = get<int>(o, "machines");
    if (!o.at("games_per_machine").is_null())
        s.run.gamesEach = get<std::int64_t>(o, "games_per_machine");
    if (!o.at("hours_per_machine").is_null()) s.run.hoursEach = get<double>(o, "hours_per_machine");
    s.run.sessionGames = get<std::int64_t>(o, "session_games");
    // Without this field the run played the built-in machine, and the name, hash and canonical
    // text keep their defaults.
    if (o.contains("machine")) {
        const Json& m = o.at("machine");
        s.run.machineName = get<std::string>(m, "name");
        s.run.machineHash = get<std::string>(m, "hash");
        s.run.machineCanonical = get<std::string>(m, "canonical");
        try {
            // The hash is worked out again from the canonical text, so a name and hash cannot be
            // paired with the rules of another machine.
            if (parseMachine(s.run.machineCanonical, "machine").hash != s.run.machineHash)
                return "its machine does not match the machine's hash";
        } catch (const MachineFileError& e) {
            return "its machine is not a good machine file (" + e.lines().front() + ")";
        }
    }
    const Json& shardJson = j.at("shard");
    // The size is settled before the elements are read, so a short array gets this message and not
    // the library's.
    if (!shardJson.is_array() || shardJson.size() != 2)
        return "its shard or machines are out of range";
    const std::int64_t shard[2]{wholeAt(shardJson, 0), wholeAt(shardJson, 1)};
    // Tested in 64 bits, before the narrowing to int below. [3, 4] is taken and becomes index 2 of
    // 4; [0, 4] and [5, 4] are refused. The bound on machines also has to hold before the batches
    // are counted and allocated from it.
    if (shard[1] < 1 || shard[1] > kMaxShards || shard[0] < 1 || shard[0] > shard[1] ||
        s.run.machines < 1 || s.run.machines > kMaxMachines)
        return "its shard or machines are out of range";
    s.shard = {static_cast<int>(shard[0] - 1), static_cast<int>(shard[1])};
    // Written as a negated range so that a NaN, for which every comparison is false, would be
    // refused as well.
    if (s.run.hoursEach && !(*s.run.hoursEach >= 1e-6 && *s.run.hoursEach <= 1e7))
        return "its hours per machine are out of range";
    if (s.run.gamesEach && s.run.hoursEach) return "it gives both games and hours per machine";
    // The text is set only for a real part of a run; a whole run, shard 1/1, leaves it as it was.
    if (s.shard.count > 1) s.run.shard = s.shard.str();
    if (!j.at("games").is_number_integer() || !j.at("machine_ms").is_number_integer())
        return "its games or machine time are not whole numbers";
    s.run.games = get<std::int64_t>(j, "games");
    s.machineMs = get<std::int64_t>(j, "machine_ms");
    s.ticks = get<std::uint64_t>(j, "ticks");
    // Time and ticks may be a thousand times the count limit: 2^52 * 1000 is about 4.5e18, still
    // below the 9.2e18 that 64 signed bits hold.
    if (s.run.games < 0 || s.run.games > kMaxCount || s.machineMs < 0 ||
        s.machineMs > kMaxCount * 1000 || s.ticks > static_cast<std::uint64_t>(kMaxCount) * 1000)
        return "its games, machine time or ticks are out of range";
    if (s.run.gamesEach && (*s.run.gamesEach < 1 || *s.run.gamesEach > kMaxCount))
        return "its games per machine are out of range";
    if (s.run.sessionGames < 0 || s.run.sessionGames > kMaxCount)
        return "its session length is out of range";
    // Derived from the milliseconds, which are what a merge adds up; finish() derives it again
    // from the merged sum.
    s.run.machineHours = hoursOf(s.machineMs);
    return {};
}

// The parts each machine's games are cut into, as the run cut them.
int segmentsOf(const RunInfo& r) {
    // Hours win over games, so exactly one of the two limits, or neither, is passed on. The result
    // has to match the run's own cutting, since readBatches() compares the file's batch count with
    // what follows from it.
    return segmentsPerMachine(r.machines, r.hoursEach ? std::nullopt : r.gamesEach,
                              r.hoursEach ? std::optional<Ms>(msOfHours(*r.hoursEach))
                                          : std::nullopt);
}

// The batches that the shard's machines fill.
std::vector<bool> ownBatches(const RunState& s) {
    const int machines = s.run.machines, segments = segmentsOf(s.run);
    const int batches = batchCount(machines, segments);
    std::vector<bool> own(static_cast<std::size_t>(batches));
    // A machine's batches run from its first one up to the first of the next machine, or to the
    // end for the last machine.
    for (const int m : s.shard.machinesOf(machines)) {
        const int first = firstBatch(m, machines, segments);
        const int last = m + 1 < machines ? firstBatch(m + 1, machines, segments) : batches;
        // Where the next machine starts in the same batch, last equals first and the range would
        // be empty; first + 1 keeps that one batch. So two machines of different shards may both
        // own a batch, and owning it does not mean filling it alone.
        for (int b = first; b < std::max(last, first + 1); ++b)
            own[static_cast<std::size_t>(b)] = true;
    }
    return own;
}

// The batches' counts, each row checked; "" or what is wrong with them.
std::string readBatches(const Json& st, const RunState& s, std::vector<Tally>& batches) {
    const std::size_t counts = countsPerTally();
    if (get<std::size_t>(st, "counts_per_batch") != counts)
        return "its batches hold another set of counts";
    const auto batchTotal = get<std::size_t>(st, "batch_count");
    // Compared with the count that follows from the options before anything is allocated, so the
    // size of the lists below comes from the checked options and not from the file's word.
    if (batchTotal != static_cast<std::size_t>(batchCount(s.run.machines, segmentsOf(s.run))))
        return "its batches do not fit its machines";
    const std::vector<bool> own = ownBatches(s);
    // Batches without a row stay at zero, which undoes the writer's skipping of batches without
    // games.
    batches.assign(batchTotal, Tally{});
    std::vector<bool> seen(batchTotal);
    // The built-in rules stand in when the file names no machine; they decide which of the looser
    // bounds batchProblem() may use.
    Rules played = kMarovel;
    if (!s.run.machineCanonical.empty())
        played = parseMachine(s.run.machineCanonical, "machine").rules;
    const bool stMachine = played.stGames > 0;
    const bool late = stMachine || played.jitanGames > 0;
    for (const Json& row : st.at("batches")) {
        // One more than the counts, for the batch number in front.
        if (!row.is_array() || row.size() != counts + 1) return "a batch of the wrong size";
        const auto raw = row.at(0).get<std::int64_t>();
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (raw < 0 || static_cast<std::size_t>(raw) >= batchTotal)
            return "batch " + std::to_string(raw) + " is out of range (0 to " +
                   std::to_string(batchTotal - 1) + ")";
        const auto index = static_cast<std::size_t>(raw);
        if (!own[index])
            return "batch " + std::to_string(index) + " is not one of shard " + s.shard.str() +
                   "'s machines";
        if (seen[index]) return "batch " + std::to_string(index) + " is given twice";
        seen[index] = true;
        // All counts are checked before one is converted, because the library would quietly cut a
        // 2.5 down to 2.
        for (std::size_t k = 1; k < row.size(); ++k)
            if (!row.at(k).is_number_integer())
                return "batch " + std::to_string(index) + ": a count that is not a whole number";
        // Starts at 1 to pass over the batch number. The counts carry no names, so they land in
        // the right fields only because forEachCount() visits them in the same order here as in
        // stateJson().
        std::size_t k = 1;
        Tally::forEachCount(batches[index],
                            [&](std::int64_t& v) { v = row.at(k++).get<std::int64_t>(); });
        if (const std::string wrong = batchProblem(batches[index], stMachine, late); !wrong.empty())
            return "batch " + std::to_string(index) + ": " + wrong;
    }
    return {};
}

// The sessions' lowest points, read back; "" or what is wrong with them.
std::string readSessionLowest(const Json& st, std::int64_t sessions,
                              std::map<std::int64_t, std::int64_t>& lowest) {
    // The writer leaves the key out when it has nothing to store, so its absence is no error and
    // `lowest` stays empty.
    if (!st.contains("session_lowest")) return {};
    std::int64_t n = 0;
    for (const Json& row : st.at("session_lowest")) {
        const auto points = row.at(0).get<std::int64_t>(), count = row.at(1).get<std::int64_t>();
        if (count < 1 || count > kMaxCount || points > 0 || points < -kMaxCount)
            return "a session's lowest point out of range";
        // Rows with the same points add up instead of replacing one another, so the map and n stay
        // in agreement.
        lowest[points] += count;
        n += count;
    }
    // Each session has one lowest point: rows of [-500, 3] and [0, 2] need exactly 5 sessions.
    if (n != sessions) return "its sessions' lowest points do not add up to its sessions";
    return {};
}

// The figures' sums: batches, extremes and session outcomes; "" or what is wrong with them.
std::string readStatistics(const Json& st, RunState& s) {
    std::vector<Tally> batches;
    if (std::string wrong = readBatches(st, s, batches); !wrong.empty()) return wrong;
    std::int64_t games = 0;
    for (const Tally& t : batches)
        games += t.allGames();
    // Ties the batches to the "games" field, which the checks on plots and the merge use as the
    // shard's total.
    if (games != s.run.games)
        return "its batches hold " + std::to_string(games) + " games, not the " +
               std::to_string(s.run.games) + " it says";
    // Every machine of a run of so many games plays them all; only a replay whose script ran
    // out may stop short of them.
    const auto machines = static_cast<std::int64_t>(s.shard.machinesOf(s.run.machines).size());
    // Shard 2/4 of 10 machines plays machines 1, 5 and 9, so at 1000 games each it must hold 3000.
    // With a draw script it may hold fewer, but never more.
    if (s.run.gamesEach && (games > machines * *s.run.gamesEach ||
                            (s.run.drawScript.empty() && games != machines * *s.run.gamesEach)))
        return games > machines * *s.run.gamesEach
                   ? "more games than its machines play"
                   : "its " + std::to_string(games) + " games are not its " +
                         std::to_string(machines) + " machines' " +
                         std::to_string(*s.run.gamesEach) + " games each";
    std::map<std::int64_t, std::int64_t> outcomes;
    std::int64_t sessions = 0;
    for (const Json& row : st.at("session_outcomes")) {
        if (!row.is_array() || row.size() != 2) return "a session outcome of the wrong size";
        const std::int64_t count = wholeAt(row, 1), points = wholeAt(row, 0);
        if (count < 1 || count > kMaxCount || points > kMaxCount || points < -kMaxCount)
            return "a session outcome out of range";
        // Both terms are at most 2^52 here, so the addition in the test cannot overflow itself.
        if (sessions + count > kMaxCount) return "more session outcomes than a file may hold";
        outcomes[points] += count;
        sessions += count;
    }
    std::map<std::int64_t, std::int64_t> lowest;
    if (std::string wrong = readSessionLowest(st, sessions, lowest); !wrong.empty()) return wrong;
    // Built before the last checks because those need the total over all batches. If one of them
    // fails, parseState() returns the message and drops the half-filled state.
    s.stats = Statistics(
        std::move(batches), s.run.sessionGames, get<std::int64_t>(st, "longest_dry_spell"),
        get<std::int64_t>(st, "longest_streak"), std::move(outcomes), std::move(lowest));
    const Tally total = s.stats.total();
    const bool stMachine = !s.run.machineCanonical.empty() &&
                           parseMachine(s.run.machineCanonical, "machine").rules.stGames > 0;
    if (std::string wrong =
            totalProblem(total, s.stats.longestDrySpell(), s.stats.longestStreak(), stMachine);
        !wrong.empty())
        return wrong;
    // The outcomes were counted from their own rows and total.sessions from the batches, so this
    // joins two separately stored figures.
    if (sessions != total.sessions) return "its session outcomes do not add up to its sessions";
    return {};
}

// The slump series of the shard's plotted machines; "" or what is wrong with them.
std::string readPlots(const Json& plots, RunState& s) {
    for (const Json& p : plots) {
        std::vector<SlumpSeries::Bucket> buckets;
        for (const Json& b : p.at("buckets")) {
            if (!b.is_array() || b.size() != 6) return "a plot bucket of the wrong size";
            std::vector<std::int64_t> v;
            for (std::size_t i = 0; i < 6; ++i)
                v.push_back(wholeAt(b, i));
            // Positions 1, 3 and 5 are points; the game numbers at 0, 2 and 4 are checked further
            // down, once the machine is known.
            if (v[1] > kMaxCount * 1000 || v[1] < -kMaxCount * 1000 || v[3] > kMaxCount * 1000 ||
                v[3] < -kMaxCount * 1000 || v[5] > kMaxCount * 1000 || v[5] < -kMaxCount * 1000)
                return "a plot bucket out of range";
            buckets.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
        }
        const int machine = get<int>(p, "machine");
        // Only the first kMaxPlotted machines of a run have a plot, and a smaller run has fewer
        // still.
        if (machine < 0 || machine >= std::min(s.run.machines, kMaxPlotted))
            return "a plot of a machine out of range";
        if (!s.shard.holds(machine))
            return "a plot of machine " + std::to_string(machine) + ", not one of shard " +
                   s.shard.str() + "'s";
        // Refused here because emplace() below would keep the first series and drop the second
        // without a word.
        if (s.plots.contains(machine)) return "two plots of machine " + std::to_string(machine);
        std::int64_t lastGame = 0;
        for (const auto& b : buckets) {
            const std::int64_t latest = std::max({b.minGame, b.maxGame, b.jackpotGame});
            // Games count from 1, but a jackpot game of 0 is accepted. Buckets must follow one
            // another: after one that ends at game 200, the next may start at 200 or later, not at
            // 199. The jackpot's game is held to the upper limits only, not to this order.
            if (b.minGame < 1 || b.maxGame < 1 || b.jackpotGame < 0 || latest > s.run.games ||
                (s.run.gamesEach && latest > *s.run.gamesEach) ||
                std::min(b.minGame, b.maxGame) < lastGame)
                return "a plot of machine " + std::to_string(machine) +
                       " whose games do not fit the machine's";
            lastGame = std::max(b.minGame, b.maxGame);
        }
        const auto maxBuckets = get<std::size_t>(p, "max_buckets");
        const auto perBucket = get<std::int64_t>(p, "games_per_bucket");
        if (maxBuckets < 1 || maxBuckets > kMaxPlotBuckets || buckets.size() > maxBuckets ||
            perBucket < 1 || perBucket > kMaxCount)
            return "a plot of machine " + std::to_string(machine) + " of the wrong shape";
        s.plots.emplace(machine, SlumpSeries(maxBuckets, perBucket, std::move(buckets)));
    }
    return {};
}

} // namespace

std::variant<RunState, std::string> parseState(const std::string& text) {
    try {
        const Json j = Json::parse(text);
        RunState s;
        // Each step runs only if those before it found nothing, and the order matters: the seal
        // settles the version, readRun() supplies the shard and options that readStatistics()
        // needs, and the plots are checked against the games and shard read earlier.
        std::string wrong = sealProblem(j);
        if (wrong.empty()) wrong = readRun(j, s);
        if (wrong.empty()) wrong = readStatistics(j.at("statistics"), s);
        if (wrong.empty()) wrong = readPlots(j.at("plots"), s);
        if (!wrong.empty()) return wrong;
        return s;
    } catch (const OutOfRange& e) {
        return e.what();
    } catch (const std::exception& e) {
        // The library's messages can quote the input, so only the first 120 characters are passed
        // on.
        return "not a marovel-sim state file (" + std::string(e.what()).substr(0, 120) + ")";
    }
}

StateMerge::StateMerge(const std::vector<std::string>& paths) : paths_(paths) {}

std::string StateMerge::add(std::size_t file, RunState s) {
    const std::string& path = paths_.at(file);
    // The first state sets what the others are measured against, but none of its figures are taken
    // here. Games, time, ticks and statistics start from zero, because this same state is added
    // below like any other; copying them would count it twice.
    if (!merged_) {
        first_ = file;
        options_ = runInfoJson(s.run, RunInfoFor::State).dump();
        // One slot per shard. The length of the list also serves as the shard count that later
        // states must agree with.
        fileOf_.assign(static_cast<std::size_t>(s.shard.count), -1);
        merged_.emplace();
        merged_->run = s.run;
        merged_->run.games = 0;
        merged_->run.shard.clear();
        merged_->shard = {0, 1};
        // Empty statistics with the batches of the whole run, so that every shard's batch numbers
        // have their place.
        merged_->stats =
            Statistics(batchCount(s.run.machines, segmentsOf(s.run)), s.run.sessionGames);
    }
    // Tested before the general comparison of options, so that a mix-up of machines is named as
    // such.
    if (s.run.machineHash != merged_->run.machineHash) {
        const auto named = [](const RunInfo& r) {
            return r.machineHash.empty() ? std::string("the built-in one")
                                         : excerpt(r.machineName, 60);
        };
        return excerpt(path, 120) + " is a shard of another machine (" + named(s.run) + ") than " +
               excerpt(paths_.at(first_), 120) + " (" + named(merged_->run) +
               "): the shards of a run play one machine";
    }
    if (runInfoJson(s.run, RunInfoFor::State).dump() != options_ ||
        s.shard.count != static_cast<int>(fileOf_.size())) {
        // Only chooses the wording; the state is refused either way.
        const bool seeds = s.run.seed != merged_->run.seed;
        return excerpt(path, 120) + " is a shard of another run than " +
               excerpt(paths_.at(first_), 120) +
               (seeds ? " (another seed)" : " (other options or shard count)");
    }
    auto& seen = fileOf_.at(static_cast<std::size_t>(s.shard.index));
    if (seen >= 0)
        return "shard " + s.shard.str() +
               " is given twice: " + excerpt(paths_.at(static_cast<std::size_t>(seen)), 120) +
               " and " + excerpt(path, 120);
    // Marked before the sums are made, so after a refusal below the shard counts as taken and the
    // sums may be partly changed. A merge cannot go on after that, and mergeStates() stops at the
    // first message.
    seen = static_cast<long>(file);
    // Every count of a file is within 2^52, and a run has at most a million shards: the sums
    // cannot pass 2^62. Checked all the same, so that no file can make them wrap.
    RunState& m = *merged_;
    // The builtin stores the sum and returns true if it did not fit, so an overflow is noticed
    // without relying on a signed wrap, which C++ leaves undefined.
    if (__builtin_add_overflow(m.run.games, s.run.games, &m.run.games) ||
        __builtin_add_overflow(m.machineMs, s.machineMs, &m.machineMs) ||
        m.run.games > (std::int64_t{1} << 62))
        return excerpt(path, 120) + ": the games of the shards together are too many to add";
    m.ticks += s.ticks;
    m.stats.merge(s.stats, 0);
    // The series can be moved because s was taken by value. parseState() admits only plots of the
    // shard's own machines and a shard is taken once, so the machines of two shards do not collide
    // here.
    for (auto& [machine, series] : s.plots)
        m.plots.insert_or_assign(machine, std::move(series));
    return {};
}

std::variant<RunState, std::string> StateMerge::finish() {
    if (!merged_) return std::string("merge needs the state files of a run");
    std::string missing;
    int missingCount = 0;
    const int count = static_cast<int>(fileOf_.size());
    // The count goes up for each empty slot, but only the first ten are named: with 12 missing the
    // message says 12, lists ten and ends in ", ...".
    for (int i = 0; i < count; ++i)
        if (fileOf_[static_cast<std::size_t>(i)] < 0 && missingCount++ < 10)
            missing += (missing.empty() ? "" : ", ") + Shard{i, count}.str();
    if (missingCount > 0)
        return (missingCount == 1 ? "shard " + missing + " is missing"
                                  : std::to_string(missingCount) + " shards are missing: " +
                                        missing + (missingCount > 10 ? ", ..." : ""));
    merged_->run.machineHours = hoursOf(merged_->machineMs);
    // Moves the state out and leaves merged_ engaged but emptied, so finish() is to be called
    // once, after the last add().
    return std::move(*merged_);
}

std::variant<RunState, std::string> mergeStates(std::vector<StateFile> files) {
    // The merge keeps a reference to this list, so it is filled completely first and declared
    // before the merge, which makes it outlive it.
    std::vector<std::string> paths;
    for (const StateFile& f : files)
        paths.push_back(f.path);
    StateMerge merge(paths);
    // Each state is moved out of the list as it is added. With no files the loop does nothing and
    // finish() gives the message.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (std::string wrong = merge.add(i, std::move(files[i].state)); !wrong.empty())
            return wrong;
    return merge.finish();
}

} // namespace marovel::sim
