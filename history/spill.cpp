// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/spill.h"

#include "io/whole_file.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <set>
#include <unistd.h>
#include <utility>

namespace marovel::history {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kEndedAt = ",\"ended_at\":";

// history.sqlite -> history.spill-
std::string prefixFor(const std::string& historyPath) {
    return fs::path(historyPath).stem().string() + ".spill-";
}

std::string folderOf(const std::string& historyPath) {
    const fs::path parent = fs::path(historyPath).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

[[noreturn]] void failWith(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

std::string headerLine(const SpillLaunch& l) {
    const json header = {{"marovel_spill", 1},
                         {"launch",
                          {{"id", l.id},
                           {"started_at", l.startedAtMs},
                           {"program", l.program},
                           {"seed", l.seed}}}};
    return header.dump() + "\n";
}

// Reads each field of a trace line under its key; a group's from the group's object.
struct JsonReader {
    const json* object;
    const json& at(std::string_view key) const { return object->at(std::string(key)); }
    template <class T> void number(std::string_view key, T& v) { v = at(key).get<T>(); }
    void boolean(std::string_view key, bool& v) { v = at(key).get<bool>(); }
    template <class Kind> void name(std::string_view key, Kind& v) {
        setFromName(v, at(key).is_null() ? std::string() : at(key).get<std::string>());
    }
    void optionalNumber(std::string_view key, int& v) {
        v = at(key).is_null() ? -1 : at(key).get<int>();
    }
    void numbers(std::string_view key, std::array<int, 3>& v) {
        v = at(key).get<std::array<int, 3>>();
    }
    template <class Fields> void group(std::string_view key, Fields fields) {
        const json* outer = std::exchange(object, &at(key));
        fields();
        object = outer;
    }
};

// One trace line, read back and written again: only a line this build would write is taken.
GameRecord recordFrom(std::string_view traceLine) {
    const json j = json::parse(traceLine);
    GameRecord g;
    JsonReader read{&j};
    visitGameFields(g, read);
    std::string again;
    appendTraceLine(again, g);
    again.pop_back(); // its newline
    if (again != traceLine) throw std::runtime_error("not a game as this machine records it");
    return g;
}

PendingGame gameFrom(std::string_view line) {
    const std::size_t at = line.rfind(kEndedAt);
    if (at == std::string_view::npos || line.back() != '}')
        throw std::runtime_error("no \"ended_at\"");
    const std::string_view number = line.substr(at + kEndedAt.size(),
                                                line.size() - 1 - at - kEndedAt.size());
    PendingGame p;
    p.endedAtMs = json::parse(number).get<std::int64_t>();
    p.record = recordFrom(std::string(line.substr(0, at)) + "}");
    return p;
}

// The launch the file's games belong to in this history: the row they were written under, if
// the history holds it still; else one with the same start, program and seed; else a new row.
std::int64_t launchFor(HistoryStore& store, const SpillLaunch& l) {
    Connection& db = store.connection();
    if (l.id > 0) {
        Statement s(db, "SELECT started_at, program, coalesce(seed, '') FROM launches WHERE id = ?");
        s.bind(1, l.id);
        if (s.step() && s.integer(0) == l.startedAtMs && s.text(1) == l.program &&
            s.text(2) == l.seed)
            return l.id;
    }
    Statement s(db, "SELECT id FROM launches WHERE started_at = ? AND program = ? AND "
                    "coalesce(seed, '') = ? ORDER BY id LIMIT 1");
    s.bind(1, l.startedAtMs);
    s.bind(2, l.program);
    s.bind(3, l.seed.empty() ? std::string_view("") : std::string_view(l.seed));
    if (s.step()) return s.integer(0);
    return store.beginLaunch(l.startedAtMs, l.program, l.seed);
}

} // namespace

std::vector<std::string> spillFiles(const std::string& historyPath) {
    const std::string prefix = prefixFor(historyPath);
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(historyPath), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".jsonl") && entry.is_regular_file(ec))
            out.push_back(entry.path().string());
    }
    // The names carry the launch's start and a sequence number: in name order is oldest first.
    std::sort(out.begin(), out.end());
    return out;
}

std::string writeSpill(const std::string& historyPath, const SpillLaunch& launch,
                       const std::vector<PendingGame>& games) {
    static std::atomic<int> sequence = 0;
    const std::string first = folderOf(historyPath) + "/" + prefixFor(historyPath);
    io::WholeFile file(first + "new");
    std::string line = headerLine(launch);
    file.stream() << line;
    for (const PendingGame& g : games) {
        line.clear();
        appendTraceLine(line, g.record);
        line.resize(line.size() - 2); // "}\n"
        line += kEndedAt;
        line += std::to_string(g.endedAtMs);
        line += "}\n";
        file.stream() << line;
    }
    // Named after the launch's start: in name order the files are oldest first.
    char stamp[32];
    const std::time_t t = static_cast<std::time_t>(launch.startedAtMs / 1000);
    std::tm utc{};
    gmtime_r(&t, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    for (;;) {
        const std::string name = first + stamp + "-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(++sequence) + ".jsonl";
        if (file.commitNoReplace(name)) return name;
    }
}

SpillContents readSpill(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) failWith(path, "cannot be read");
    SpillContents out;
    std::string line;
    std::int64_t number = 0;
    try {
        if (!std::getline(in, line)) throw std::runtime_error("empty");
        ++number;
        const json header = json::parse(line);
        if (header.at("marovel_spill").get<int>() != 1)
            throw std::runtime_error("a spill file of another version");
        const json& l = header.at("launch");
        out.launch = {l.at("id").get<std::int64_t>(), l.at("started_at").get<std::int64_t>(),
                      l.at("program").get<std::string>(), l.at("seed").get<std::string>()};
        while (std::getline(in, line)) {
            ++number;
            if (in.eof()) throw std::runtime_error("the last line is cut short");
            out.games.push_back(gameFrom(line));
        }
    } catch (const std::exception& e) {
        failWith(path, "line " + std::to_string(number) + ": " + e.what());
    }
    return out;
}

TakenIn takeInSpills(HistoryStore& store) {
    TakenIn taken;
    for (const std::string& file : spillFiles(store.path())) {
        SpillContents spill;
        try {
            spill = readSpill(file);
        } catch (const std::runtime_error& e) {
            taken.problems.push_back(e.what());
            continue;
        }
        Connection& db = store.connection();
        Transaction t(db);
        const std::int64_t launch = launchFor(store, spill.launch);
        // The games stored already: a file taken in before, whose removal failed.
        std::set<std::int64_t> stored;
        if (!spill.games.empty()) {
            const auto [first, last] = std::minmax_element(
                spill.games.begin(), spill.games.end(),
                [](const auto& a, const auto& b) { return a.endedAtMs < b.endedAtMs; });
            const EndedWithin within = endedWithin(db, first->endedAtMs, last->endedAtMs + 1);
            Statement s(
                db, (std::string("SELECT game FROM games WHERE launch = ? AND ") + within.sql).c_str());
            s.bind(1, launch);
            within.bind(s, 2);
            while (s.step())
                stored.insert(s.integer(0));
        }
        GameInsert insert(db);
        std::int64_t added = 0, last = 0;
        for (const PendingGame& g : spill.games)
            if (stored.insert(g.record.game).second) {
                last = insert.insert(launch, g.endedAtMs, g.record);
                ++added;
            }
        insert.finish();
        t.commit();
        store.wrote(last);
        ::unlink(file.c_str());
        ++taken.files;
        taken.games += added;
        taken.already += static_cast<std::int64_t>(spill.games.size()) - added;
    }
    return taken;
}

} // namespace marovel::history
