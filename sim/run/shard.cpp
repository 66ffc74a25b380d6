// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/run/shard.h"

#include "sim/run/excerpt.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace marovel::sim {
namespace {

// The whole text must be one decimal number. from_chars skips no spaces, takes no plus sign and
// reports overflow in ec, while the test on end turns down trailing characters such as the x in
// "4x". A minus sign does parse, so "-1" comes back as -1 and is left to the range check in make.
std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Far below the largest int, so the casts in make lose nothing once the range check has passed.
constexpr long long kMaxShards = 1'000'000;

std::variant<Shard, std::string> make(long long i, long long n, const std::string& from) {
    if (n < 1 || n > kMaxShards || i < 1 || i > n)
        return from +
               " does not give a shard I/N with 1 <= I <= N <= " + std::to_string(kMaxShards);
    return Shard{static_cast<int>(i - 1), static_cast<int>(n)};
}

} // namespace

// Splits at the first slash, so "1/2/3" fails because "2/3" is not a whole number. The word auto
// has no slash and gets an error here: a caller has to send it to shardFromEnvironment instead.
std::variant<Shard, std::string> parseShard(const std::string& text) {
    const auto slash = text.find('/');
    const std::string bad = "--shard " + excerpt(text);
    if (slash == std::string::npos) return bad + " is not I/N (or auto)";
    const auto i = wholeNumber(text.substr(0, slash));
    const auto n = wholeNumber(text.substr(slash + 1));
    if (!i || !n) return bad + " is not I/N (or auto)";
    return make(*i, *n, bad);
}

// Slurm is looked for first and wins if both engines' variables are set. Once its task id is
// there, this branch returns a shard or an error and never goes on to Kubernetes.
std::variant<Shard, std::string> shardFromEnvironment(const Environment& env,
                                                      std::optional<int> shards) {
    // Its messages leave out the "--shard auto: " prefix, which the callers below put in front. A
    // variable that is set but empty counts as set and fails as not a whole number.
    const auto number = [&](const std::string& name) -> std::variant<long long, std::string> {
        const auto value = env(name);
        if (!value) return name + " is not set";
        const auto n = wholeNumber(*value);
        if (!n) return name + " is " + excerpt(*value) + ", not a whole number";
        return *n;
    };
    if (env("SLURM_ARRAY_TASK_ID")) {
        const auto id = number("SLURM_ARRAY_TASK_ID");
        const auto count = number("SLURM_ARRAY_TASK_COUNT");
        // Slurm sets all three for every array task; one missing is not an array task of it.
        const auto minimum = number("SLURM_ARRAY_TASK_MIN");
        if (const auto* e = std::get_if<std::string>(&minimum)) return "--shard auto: " + *e;
        const long long min = std::get<long long>(minimum);
        if (const auto* e = std::get_if<std::string>(&id)) return "--shard auto: " + *e;
        if (const auto* e = std::get_if<std::string>(&count)) return "--shard auto: " + *e;
        const long long n = std::get<long long>(count);
        // --shards is optional under Slurm, but if given it must agree with the array's size. For
        // --array=1-4, task 3 has minimum 1 and count 4, so I = 3 - 1 + 1 = 3 and the shard is
        // 3/4.
        if (shards && *shards != n)
            return "--shard auto: --shards " + std::to_string(*shards) +
                   " differs from SLURM_ARRAY_TASK_COUNT " + std::to_string(n);
        // An array such as --array=1-4 counts from its minimum; the ids must be contiguous.
        return make(std::get<long long>(id) - min + 1, n,
                    "--shard auto (SLURM_ARRAY_TASK_ID " + std::to_string(std::get<long long>(id)) +
                        ", SLURM_ARRAY_TASK_MIN " + std::to_string(min) +
                        ", SLURM_ARRAY_TASK_COUNT " + std::to_string(n) + ")");
    }
    if (env("JOB_COMPLETION_INDEX")) {
        const auto index = number("JOB_COMPLETION_INDEX");
        if (const auto* e = std::get_if<std::string>(&index)) return "--shard auto: " + *e;
        // The completion index alone does not tell how many shards there are, so N must come from
        // the command line. With --shards 4, index 0 becomes shard 1/4 and index 3 becomes 4/4.
        if (!shards)
            return "--shard auto: a Kubernetes Indexed Job gives JOB_COMPLETION_INDEX; give the "
                   "number of shards with --shards N";
        const long long i = std::get<long long>(index);
        return make(i + 1, *shards,
                    "--shard auto (JOB_COMPLETION_INDEX " + std::to_string(i) + ", --shards " +
                        std::to_string(*shards) + ")");
    }
    return std::string("--shard auto: neither SLURM_ARRAY_TASK_ID (a Slurm array job) nor "
                       "JOB_COMPLETION_INDEX (a Kubernetes Indexed Job) is set");
}

Environment processEnvironment() {
    // Reads the environment at each call, not when the function is made. The value is copied into
    // a string because the memory getenv points to may change later.
    return [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

} // namespace marovel::sim
