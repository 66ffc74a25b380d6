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
#include <openssl/evp.h>
#include <set>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace marovel::history {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kEndedAt = ",\"ended_at\":";
// After ended_at on the line of a game the player watched: the pace is the history's, not the
// trace's, so it follows the trace's fields.
constexpr std::string_view kWatched = ",\"watched\":true";

// The last line of a spill file of form 2: how many games it holds and the SHA-256 of every byte
// before it, so that a file cut at a line's end or edited by hand is told from a whole one.
constexpr std::string_view kEnd = "{\"marovel_spill_end\":";

// SHA-256 over bytes given piece by piece (a spill file may hold hundreds of megabytes).
class Sha256 {
  public:
    Sha256() : ctx_(EVP_MD_CTX_new()) {
        if (!ctx_ || EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 is not available");
    }
    ~Sha256() { EVP_MD_CTX_free(ctx_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void add(std::string_view bytes) { EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()); }
    std::string hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(ctx_, digest, &size);
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        for (unsigned int i = 0; i < size; ++i) {
            out += kHex[digest[i] >> 4];
            out += kHex[digest[i] & 15];
        }
        return out;
    }

  private:
    EVP_MD_CTX* ctx_;
};

// history.sqlite -> history.spill-
std::string prefixFor(const std::string& historyPath) {
    return fs::path(historyPath).stem().string() + ".spill-";
}

// A bare file name has an empty parent path. Joined with "/" in writeSpill, that would name the
// root folder, so "." stands in for it.
std::string folderOf(const std::string& historyPath) {
    const fs::path parent = fs::path(historyPath).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

[[noreturn]] void failWith(const std::string& file, const std::string& why) {
    throw std::runtime_error(file + ": " + why);
}

std::string headerLine(const SpillLaunch& l) {
    const json header = {
        {"marovel_spill", 2},
        {"launch",
         {{"id", l.id}, {"started_at", l.startedAtMs}, {"program", l.program}, {"seed", l.seed}}}};
    return header.dump() + "\n";
}

// Reads each field of a trace line under its key; a group's from the group's object.
struct JsonReader {
    // The object whose keys are read now: the whole line, or a group's object while group() runs.
    const json* object;
    const json& at(std::string_view key) const { return object->at(std::string(key)); }
    template <class T> void number(std::string_view key, T& v) { v = at(key).get<T>(); }
    void boolean(std::string_view key, bool& v) { v = at(key).get<bool>(); }
    template <class Kind> void name(std::string_view key, Kind& v) {
        setFromName(v, at(key).is_null() ? std::string() : at(key).get<std::string>());
    }
    void optionalNumber(std::string_view key, int& v) {
        // A null stands for -1 here, while a missing key still throws from at().
        v = at(key).is_null() ? -1 : at(key).get<int>();
    }
    void numbers(std::string_view key, std::array<int, 3>& v) {
        v = at(key).get<std::array<int, 3>>();
    }
    template <class Fields> void group(std::string_view key, Fields fields) {
        // The new pointer is looked up in the outer object before the exchange replaces it, so
        // groups can nest. An exception skips the restore, but it also ends recordFrom, which owns
        // the reader.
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
    // Comparing the text also catches what parsing lets through, such as unknown keys, another key
    // order or extra spaces. A 1.5 read into an integer field becomes 1 and no longer matches.
    if (again != traceLine) throw std::runtime_error("not a game as this machine records it");
    return g;
}

PendingGame gameFrom(std::string_view line) {
    const bool watched =
        line.size() > kWatched.size() &&
        line.substr(line.size() - 1 - kWatched.size(), kWatched.size()) == kWatched;
    std::string bare;
    if (watched) {
        bare = std::string(line.substr(0, line.size() - 1 - kWatched.size())) + "}";
        line = bare;
    }
    const std::size_t at = line.rfind(kEndedAt);
    if (at == std::string_view::npos || line.back() != '}')
        throw std::runtime_error("no \"ended_at\"");
    const std::string_view number =
        line.substr(at + kEndedAt.size(), line.size() - 1 - at - kEndedAt.size());
    PendingGame p;
    p.endedAtMs = json::parse(number).get<std::int64_t>();
    p.record = recordFrom(std::string(line.substr(0, at)) + "}");
    p.record.pace.watched = watched;
    return p;
}

// The launch the file's games belong to in this history: the row they were written under, if
// the history holds it still; else one with the same start, program and seed; else a new row.
std::int64_t launchFor(HistoryStore& store, const SpillLaunch& l) {
    Connection& db = store.connection();
    if (l.id > 0) {
        Statement s(db,
                    "SELECT started_at, program, coalesce(seed, '') FROM launches WHERE id = ?");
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
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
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
    Sha256 sum;
    std::string line = headerLine(launch);
    file.stream() << line;
    sum.add(line);
    for (const PendingGame& g : games) {
        line.clear();
        appendTraceLine(line, g.record);
        line.resize(line.size() - 2); // "}\n"
        line += kEndedAt;
        line += std::to_string(g.endedAtMs);
        if (g.record.pace.watched) line += kWatched;
        line += "}\n";
        file.stream() << line;
        sum.add(line);
    }
    file.stream() << kEnd << json{{"games", games.size()}, {"sha256", sum.hex()}}.dump() << "}\n";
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
        Sha256 sum;
        sum.add(line + "\n");
        const json header = json::parse(line);
        const int form = header.at("marovel_spill").get<int>();
        // Form 1, written before files had their last line, is read as it was then.
        if (form != 1 && form != 2) throw std::runtime_error("a spill file of another version");
        const json& l = header.at("launch");
        out.launch = {l.at("id").get<std::int64_t>(), l.at("started_at").get<std::int64_t>(),
                      l.at("program").get<std::string>(), l.at("seed").get<std::string>()};
        bool ended = false;
        std::set<std::int64_t> numbers;
        while (std::getline(in, line)) {
            ++number;
            if (in.eof()) throw std::runtime_error("the last line is cut short");
            if (ended) throw std::runtime_error("a line after the last");
            if (form == 2 && line.starts_with(kEnd)) {
                const json end = json::parse(line).at("marovel_spill_end");
                if (end.at("games").get<std::int64_t>() !=
                    static_cast<std::int64_t>(out.games.size()))
                    throw std::runtime_error("it holds " + std::to_string(out.games.size()) +
                                             " games where it was written with " +
                                             end.at("games").dump() + ": cut or added to");
                if (end.at("sha256").get<std::string>() != sum.hex())
                    throw std::runtime_error("its checksum does not match: changed since it was "
                                             "written");
                ended = true;
                continue;
            }
            sum.add(line + "\n");
            out.games.push_back(gameFrom(line));
            if (!numbers.insert(out.games.back().record.game).second)
                throw std::runtime_error("game " + std::to_string(out.games.back().record.game) +
                                         " twice");
        }
        if (form == 2 && !ended) throw std::runtime_error("no last line: cut short");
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
                db,
                (std::string("SELECT game FROM games WHERE launch = ? AND ") + within.sql).c_str());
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
