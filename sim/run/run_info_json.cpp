// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/run/run_info_json.h"

#include "sim/run/excerpt.h"

namespace marovel::sim {

nlohmann::ordered_json runInfoJson(const RunInfo& r, RunInfoFor form) {
    using Json = nlohmann::ordered_json;
    const bool report = form == RunInfoFor::Report;
    Json j;
    j["seed"] = report && !r.drawScript.empty() ? Json(nullptr) : Json(r.seed);
    j["seed_chosen_at_random"] = r.seedChosen;
    j["draw_script"] = r.drawScript.empty() ? Json(nullptr) : Json(validUtf8(r.drawScript));
    j["machines"] = r.machines;
    if (report) j["shard"] = r.shard.empty() ? Json(nullptr) : Json(r.shard);
    j["games_per_machine"] = r.gamesEach ? Json(*r.gamesEach) : Json(nullptr);
    j["hours_per_machine"] = r.hoursEach ? Json(*r.hoursEach) : Json(nullptr);
    j["session_games"] = report && r.sessionGames == 0 ? Json(nullptr) : Json(r.sessionGames);
    // Only another machine than the built-in one is named, so the built-in one's records stay
    // as they always were.
    if (!r.machineHash.empty()) {
        j["machine"] = {{"name", validUtf8(r.machineName)}, {"hash", r.machineHash}};
        if (!report) j["machine"]["canonical"] = r.machineCanonical;
    }
    return j;
}

} // namespace marovel::sim
