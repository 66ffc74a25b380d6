// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The games' rows: how game_rows keeps a game record (made from its fields), the INSERT of
// games, their reading through `games`, and the lookups of games by time and by launch.
#include "history/game_rows.h"

#include "history/schema.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>

namespace marovel::history {
namespace game_rows {
namespace {

// The fields kept as symbols in `face`; every other number has a column of its own.
constexpr std::string_view kSymbols[] = {"left", "right", "reels", "relottery_symbol"};
// The fields kept as the difference from an earlier field of the same game.
struct Difference {
    std::string_view field, column, from;
};
constexpr Difference kDifferences[] = {{"end_ms", "span_ms", "start_ms"},
                                       {"board_games", "board_games_ahead", "game"}};
constexpr int kFlagBits = 1, kNameBits = 3, kSymbolBits = 6;
// The largest symbol the bits of `face` keep: all ones is symbol + 1.
constexpr std::int64_t kMaxSymbol = (std::int64_t{1} << kSymbolBits) - 2;

enum class Sort { Number, Flag, Name, Symbol, OptionalSymbol };

// One value of a game record (each reel one) and how game_rows keeps it.
struct Field {
    std::string name; // its column in `games`: start_ms, reels_0, board_points ...
    Sort sort = Sort::Number;
    std::string column;              // Number: its column in game_rows
    std::optional<std::size_t> from; // Number: the field it is kept as the difference from
    int shift = 0, bits = 0;         // the others: where it lies in `face`
    std::string_view (*nameOf)(int) = nullptr; // Name: the name of each number; "" for none
    bool inFace() const { return sort != Sort::Number; }
};

// A field's values as numbers, told by visitGameFields in its order.
constexpr std::size_t kMostFields = 40;
using Values = std::array<std::int64_t, kMostFields>;

struct Layout {
    std::vector<Field> fields;
    std::vector<std::string> stored; // the columns of game_rows after id
    int faceBits = 0;
    std::string table, view, columns, values;
    // The same, as a game is stored (once per game, so in a few bytes): the fields with a
    // column of their own in the columns' order, and those in `face`.
    struct Own {
        std::uint8_t field, from; // from == field: kept as it is
    };
    std::vector<Own> own;
    struct Packed {
        std::uint8_t field, shift;
        Sort sort;
    };
    std::vector<Packed> packed;
};

bool isSymbol(std::string_view key) {
    return std::find(std::begin(kSymbols), std::end(kSymbols), key) != std::end(kSymbols);
}

// A column's name in SQL, quoted where it is one of SQLite's keywords ("left", "right").
std::string quoted(const std::string& name) {
    if (sqlite3_keyword_check(name.data(), static_cast<int>(name.size()))) return '"' + name + '"';
    return name;
}

// Collects the fields, in the order visitGameFields() tells them.
struct FieldsOf {
    Layout& layout;
    std::string prefix;

    Field& add(std::string_view key, Sort sort) {
        Field f;
        f.name = prefix + std::string(key);
        f.sort = sort;
        if (f.inFace()) {
            f.bits = sort == Sort::Flag ? kFlagBits : sort == Sort::Name ? kNameBits : kSymbolBits;
            f.shift = layout.faceBits;
            layout.faceBits += f.bits;
        } else {
            f.column = f.name;
            for (const Difference& d : kDifferences) {
                if (f.name != d.field) continue;
                f.column = std::string(d.column);
                const auto from = std::find_if(layout.fields.begin(), layout.fields.end(),
                                               [&](const Field& e) { return e.name == d.from; });
                if (from == layout.fields.end() || from->inFace())
                    throw std::logic_error("game_rows: " + f.name + " is kept from " +
                                           std::string(d.from) + ", which comes later");
                f.from = static_cast<std::size_t>(from - layout.fields.begin());
            }
            layout.stored.push_back(f.column);
        }
        layout.fields.push_back(std::move(f));
        return layout.fields.back();
    }
    template <class T> void number(std::string_view key, const T&) {
        add(key, isSymbol(key) ? Sort::Symbol : Sort::Number);
    }
    void boolean(std::string_view key, const bool&) { add(key, Sort::Flag); }
    template <class Kind> void name(std::string_view key, const Kind&) {
        add(key, Sort::Name).nameOf = [](int k) { return nameOf(static_cast<Kind>(k)); };
    }
    void optionalNumber(std::string_view key, const int&) {
        // A column of its own could hold NULL; the record has no such field yet.
        if (!isSymbol(prefix + std::string(key)))
            throw std::logic_error("game_rows keeps an optional number only as a symbol");
        add(key, Sort::OptionalSymbol);
    }
    void numbers(std::string_view key, const std::array<int, 3>& values) {
        for (std::size_t k = 0; k < values.size(); ++k)
            add(std::string(key) + "_" + std::to_string(k),
                isSymbol(key) ? Sort::Symbol : Sort::Number);
    }
    template <class Fields> void group(std::string_view key, Fields fields) {
        prefix = std::string(key) + "_";
        fields();
        prefix.clear();
    }
};

// "(face >> 31)", or "face" for bit 0.
std::string shifted(const Field& f) {
    return f.shift == 0 ? std::string("face") : "(face >> " + std::to_string(f.shift) + ")";
}

// The line of the view that shows a named field: CASE ... END, wrapped at the width of the
// tree's lines.
std::string caseOf(const Field& f, bool last) {
    std::vector<std::string> words = {"CASE " + shifted(f) + " & " +
                                      std::to_string((1 << f.bits) - 1)};
    for (int k = 1; k < 1 << f.bits; ++k) {
        const std::string_view name = f.nameOf(k);
        if (!name.empty())
            words.push_back("WHEN " + std::to_string(k) + " THEN '" + std::string(name) + "'");
    }
    words.push_back("END AS " + quoted(f.name) + (last ? "" : ","));
    constexpr std::size_t kWidth = 100;
    std::string out = "    " + words.front();
    std::size_t lineStart = 0;
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (out.size() - lineStart + 1 + words[k].size() > kWidth) {
            out += "\n";
            lineStart = out.size();
            out += "        " + words[k];
        } else {
            out += " " + words[k];
        }
    }
    return last ? out : out.substr(0, out.size() - 1);
}

// What the view shows for one field, as SQL.
std::string shownAs(const Layout& layout, const Field& f, bool last) {
    const std::string mask = std::to_string((1 << f.bits) - 1);
    switch (f.sort) {
    case Sort::Number:
        if (f.from)
            return "    " + quoted(layout.fields[*f.from].column) + " + " + quoted(f.column) +
                   " AS " + quoted(f.name);
        return "    " + quoted(f.name);
    case Sort::Flag: return "    " + shifted(f) + " & " + mask + " AS " + quoted(f.name);
    case Sort::Symbol: return "    (" + shifted(f) + " & " + mask + ") - 1 AS " + quoted(f.name);
    case Sort::OptionalSymbol:
        return "    nullif(" + shifted(f) + " & " + mask + ", 0) - 1 AS " + quoted(f.name);
    case Sort::Name: return caseOf(f, last);
    }
    return {};
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

Layout makeLayout() {
    Layout layout;
    layout.stored = {"launch", "ended_at"};
    FieldsOf collect{layout, {}};
    const GameRecord g;
    visitGameFields(g, collect);
    if (layout.fields.size() > kMostFields)
        throw std::logic_error("game_rows: more fields than kMostFields");
    if (layout.faceBits > kPaceShift)
        throw std::logic_error("game_rows: the fields in face reach the pace's bits");
    layout.stored.push_back("face");
    for (std::size_t k = 0; k < layout.fields.size(); ++k) {
        const Field& f = layout.fields[k];
        const auto field = static_cast<std::uint8_t>(k);
        if (f.inFace())
            layout.packed.push_back({field, static_cast<std::uint8_t>(f.shift), f.sort});
        else
            layout.own.push_back({field, f.from ? static_cast<std::uint8_t>(*f.from) : field});
    }

    std::vector<std::string> table = {"id INTEGER PRIMARY KEY"};
    for (const std::string& c : layout.stored)
        table.push_back(quoted(c) + " INTEGER NOT NULL");
    layout.table = "CREATE TABLE game_rows(\n    " + joined(table, ",\n    ") + ")";

    std::vector<std::string> view = {"    id", "    launch", "    ended_at"};
    for (std::size_t k = 0; k < layout.fields.size(); ++k)
        view.push_back(shownAs(layout, layout.fields[k], k + 1 == layout.fields.size()));
    layout.view = "CREATE VIEW games AS SELECT\n" + joined(view, ",\n") + "\n    FROM game_rows";

    std::vector<std::string> columns, values = {"launch", "ended_at"}, face;
    for (const std::string& c : layout.stored)
        columns.push_back(quoted(c));
    for (const Field& f : layout.fields) {
        if (f.inFace())
            face.push_back(quoted(f.name));
        else if (f.from)
            values.push_back(quoted(f.name) + " - " + quoted(layout.fields[*f.from].name));
        else
            values.push_back(quoted(f.name));
    }
    values.push_back("face_of(" + joined(face, ", ") + ")");
    layout.columns = joined(columns, ", ");
    layout.values = joined(values, ", ");
    return layout;
}

const Layout& layout() {
    static const Layout l = makeLayout();
    return l;
}

// Tells each field's value as a number, in the fields' order: a flag as 0 or 1, a name as its
// number, none as -1.
struct ValuesOf {
    Values& out;
    std::size_t k = 0;
    template <class T> void number(std::string_view, const T& v) { out[k++] = v; }
    void boolean(std::string_view, const bool& v) { out[k++] = v; }
    template <class Kind> void name(std::string_view, const Kind& v) {
        out[k++] = static_cast<int>(v);
    }
    void optionalNumber(std::string_view, const int& v) { out[k++] = v; }
    void numbers(std::string_view, const std::array<int, 3>& values) {
        for (int v : values)
            out[k++] = v;
    }
    template <class Fields> void group(std::string_view, Fields fields) { fields(); }
};

// `face` of the fields' values; throws SqliteError for a symbol its bits cannot keep.
std::int64_t packFace(const Layout& l, const Values& v) {
    std::int64_t face = 0;
    for (const Layout::Packed& p : l.packed) {
        std::int64_t x = v[p.field];
        if (p.sort == Sort::Flag) {
            x = x != 0;
        } else if (p.sort != Sort::Name) {
            if (x < -1 || x > kMaxSymbol)
                throw SqliteError(SQLITE_RANGE, "a symbol out of range: " + std::to_string(x));
            ++x;
        }
        face |= x << p.shift;
    }
    return face;
}

// face_of() in SQL: packFace() of the `face` fields' columns of a row of `games`.
void faceOf(sqlite3_context* context, int, sqlite3_value** args) {
    const Layout& l = layout();
    Values v{};
    int arg = 0;
    for (std::size_t k = 0; k < l.fields.size(); ++k) {
        const Field& f = l.fields[k];
        if (!f.inFace()) continue;
        sqlite3_value* a = args[arg++];
        if (f.sort == Sort::Flag) {
            v[k] = sqlite3_value_int64(a) != 0;
        } else if (f.sort == Sort::Name) {
            const auto* p = sqlite3_value_text(a);
            const std::string_view text =
                p ? std::string_view(reinterpret_cast<const char*>(p),
                                     static_cast<std::size_t>(sqlite3_value_bytes(a)))
                  : std::string_view();
            v[k] = 0; // none, as for a name that is none of them
            for (int n = 1; n < 1 << f.bits && !text.empty(); ++n)
                if (f.nameOf(n) == text) v[k] = n;
        } else {
            v[k] = sqlite3_value_type(a) == SQLITE_NULL ? -1 : sqlite3_value_int64(a);
            if (v[k] < -1 || v[k] > kMaxSymbol) {
                sqlite3_result_error(
                    context,
                    ("a game holds a symbol out of range: " + std::to_string(v[k])).c_str(), -1);
                sqlite3_result_error_code(context, SQLITE_CORRUPT);
                return;
            }
        }
    }
    sqlite3_result_int64(context, packFace(l, v));
}

} // namespace

const std::string& tableSql() {
    return layout().table;
}
const std::string& viewSql() {
    return layout().view;
}
const std::string& storedColumns() {
    return layout().columns;
}
const std::string& storedValues() {
    return layout().values;
}
std::size_t storedCount() {
    return layout().stored.size();
}
int faceBits() {
    return layout().faceBits;
}

void appendStoredRow(std::vector<std::int64_t>& out, std::int64_t launch, std::int64_t endedAtMs,
                     const GameRecord& g, std::int64_t paceBits) {
    const Layout& l = layout();
    Values v; // every field is told
    ValuesOf values{v};
    visitGameFields(g, values);
    const std::int64_t face = packFace(l, v) | paceBits;
    out.push_back(launch);
    out.push_back(endedAtMs);
    for (const Layout::Own& o : l.own)
        out.push_back(o.from == o.field ? v[o.field] : v[o.field] - v[o.from]);
    out.push_back(face);
}

void addFaceOf(Connection& db) {
    int faceFields = 0;
    for (const Field& f : layout().fields)
        faceFields += f.inFace();
    const int rc = sqlite3_create_function_v2(db.handle(), "face_of", faceFields,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, faceOf, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) db.fail(rc);
}

} // namespace game_rows

namespace {

// The pace a game was played at, in its place in `face`. Kept apart from packFace(), which also
// packs the games of files older than the pace: theirs stays unknown.
std::int64_t paceBits(const GameRecord& g) {
    const Pace pace = g.pace.watched ? Pace::Watched : Pace::Fast;
    return std::int64_t{static_cast<int>(pace)} << kPaceShift;
}

// Reads each field from its column, from column `c` on.
struct Reader {
    const Statement& row;
    int c;
    template <class T> void number(std::string_view, T& v) { v = static_cast<T>(row.integer(c++)); }
    void boolean(std::string_view, bool& v) { v = row.integer(c++) != 0; }
    template <class Kind> void name(std::string_view, Kind& v) { setFromName(v, row.text(c++)); }
    void optionalNumber(std::string_view, int& v) {
        v = row.isNull(c) ? -1 : static_cast<int>(row.integer(c));
        ++c;
    }
    void numbers(std::string_view, std::array<int, 3>& values) {
        for (int& v : values)
            v = static_cast<int>(row.integer(c++));
    }
    template <class Fields> void group(std::string_view, Fields fields) { fields(); }
};

} // namespace

const std::vector<std::string>& gameColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> out = {"id", "launch", "ended_at"};
        for (const auto& field : game_rows::layout().fields)
            out.push_back(field.name);
        return out;
    }();
    return columns;
}

EndedWithin endedWithin(Connection& db, std::int64_t fromMs, std::int64_t toMs) {
    // The stretches of ids, in order, merged where they meet or overlap.
    std::vector<std::pair<std::int64_t, std::int64_t>> ids;
    if (fromMs < toMs) {
        Statement s(db, "SELECT first_id, last_id FROM game_quarters WHERE quarter BETWEEN ? "
                        "AND ? ORDER BY first_id");
        s.bind(1, fromMs / kQuarterMs);
        s.bind(2, (toMs - 1) / kQuarterMs);
        while (s.step()) {
            const std::int64_t first = s.integer(0), last = s.integer(1);
            if (!ids.empty() && first <= ids.back().second + 1)
                ids.back().second = std::max(ids.back().second, last);
            else
                ids.emplace_back(first, last);
        }
    }
    // A handful at most: past that, the stretches closest together are joined.
    constexpr std::size_t kMost = 8;
    while (ids.size() > kMost) {
        std::size_t closest = 0;
        for (std::size_t k = 1; k + 1 < ids.size(); ++k)
            if (ids[k + 1].first - ids[k].second < ids[closest + 1].first - ids[closest].second)
                closest = k;
        ids[closest].second = ids[closest + 1].second;
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
    if (ids.empty()) ids.emplace_back(1, 0); // none: an empty stretch
    EndedWithin w;
    for (const auto& [first, last] : ids) {
        w.sql += w.sql.empty() ? "id BETWEEN ? AND ?" : " OR id BETWEEN ? AND ?";
        w.values.push_back(first);
        w.values.push_back(last);
    }
    if (ids.size() > 1) w.sql = "(" + w.sql + ")";
    w.sql += " AND ended_at >= ? AND ended_at < ?";
    w.values.push_back(fromMs);
    w.values.push_back(toMs);
    return w;
}

void EndedWithin::bind(Statement& s, int at) const {
    for (std::int64_t v : values)
        s.bind(at++, v);
}

namespace {

// Runs `each` over the stretches of ids that `quarters` gives (first and last id, its columns 0
// and 1), with `third` as its third parameter, until one gives a value: its column 0 then.
std::optional<std::int64_t> firstInStretches(Statement& quarters, Statement& each,
                                             std::int64_t third) {
    while (quarters.step()) {
        each.bind(1, quarters.integer(0));
        each.bind(2, quarters.integer(1));
        each.bind(3, third);
        if (each.step() && !each.isNull(0)) return each.integer(0);
        each.reset();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> firstEndedSince(Connection& db, std::int64_t fromMs) {
    Statement quarters(db, "SELECT min(first_id), max(last_id) FROM game_quarters "
                           "WHERE quarter >= ? GROUP BY quarter ORDER BY quarter");
    quarters.bind(1, fromMs / kQuarterMs - 1);
    Statement first(db, "SELECT min(ended_at) FROM game_rows WHERE id BETWEEN ? AND ? "
                        "AND ended_at >= ?");
    return firstInStretches(quarters, first, fromMs);
}

std::int64_t pointsBefore(Connection& db, std::int64_t launch, std::int64_t id) {
    // By game order, not by time: the launch's games are stored in the order they were played,
    // whatever the clock said as they ended (a clock set back or forward). Its stretches of ids
    // are looked at from the one nearest below `id` down.
    Statement quarters(db, "SELECT first_id, min(last_id, ?) AS upto FROM game_quarters "
                           "WHERE launch = ? AND first_id < ? ORDER BY upto DESC");
    quarters.bind(1, id - 1);
    quarters.bind(2, launch);
    quarters.bind(3, id);
    Statement last(db, "SELECT board_points FROM game_rows WHERE id BETWEEN ? AND ? AND "
                       "launch = ? ORDER BY id DESC LIMIT 1");
    return firstInStretches(quarters, last, launch).value_or(0);
}

namespace {

// The INSERT of `rows` rows of game_rows. SQLite gives each the next id: it finds the end of
// the table without the search an id given would take.
std::string insertRows(int rows) {
    std::string row = "(NULL";
    for (std::size_t k = 0; k < game_rows::storedCount(); ++k)
        row += ", ?";
    row += ")";
    std::string sql = "INSERT INTO game_rows(id, " + game_rows::storedColumns() + ") VALUES " + row;
    for (int k = 1; k < rows; ++k)
        sql += ", " + row;
    return sql;
}

} // namespace

GameInsert::GameInsert(Connection& db)
    : db_(db), one_(db, insertRows(1).c_str()), many_(db, insertRows(kRowsAtOnce).c_str()),
      quarter_(db, R"(INSERT INTO game_quarters VALUES(?, ?, ?, ?)
                      ON CONFLICT(quarter, launch) DO UPDATE
                      SET first_id = min(first_id, excluded.first_id),
                          last_id = max(last_id, excluded.last_id))"),
      lastId_(db, "SELECT coalesce(max(id), 0) FROM game_rows") {}

std::int64_t GameInsert::insert(std::int64_t launch, std::int64_t endedAtMs, const GameRecord& g) {
    try {
        if (nextId_ == 0) {
            lastId_.step();
            nextId_ = lastId_.integer(0) + 1;
            lastId_.reset();
        }
        game_rows::appendStoredRow(held_, launch, endedAtMs, g, paceBits(g));
        const std::int64_t id = nextId_++;
        const auto [it, fresh] =
            quarters_.try_emplace({endedAtMs / kQuarterMs, launch}, Ids{id, id});
        it->second.first = std::min(it->second.first, id);
        it->second.last = std::max(it->second.last, id);
        if (held_.size() == kRowsAtOnce * game_rows::storedCount()) {
            write(many_, 0, kRowsAtOnce);
            held_.clear();
        }
        return id;
    } catch (...) {
        forget();
        throw;
    }
}

void GameInsert::write(Statement& s, std::size_t from, std::size_t rows) {
    const std::size_t width = game_rows::storedCount();
    for (std::size_t k = 0; k < rows * width; ++k)
        s.bind(static_cast<int>(k + 1), held_[from * width + k]);
    s.step();
    sqlite3_reset(s.handle()); // every parameter is bound anew for the next rows
    // The ids told are those the rows got: the next after the largest, one after another.
    const auto held = static_cast<std::int64_t>(held_.size() / width);
    const std::int64_t last = nextId_ - held + static_cast<std::int64_t>(from + rows) - 1;
    if (sqlite3_last_insert_rowid(db_.handle()) != last)
        throw SqliteError(SQLITE_INTERNAL,
                          "game rows got other ids than those up to " + std::to_string(last));
}

void GameInsert::finish() {
    try {
        for (std::size_t row = 0; row < held_.size() / game_rows::storedCount(); ++row)
            write(one_, row, 1);
        for (const auto& [key, ids] : quarters_) {
            quarter_.bind(1, key.first);
            quarter_.bind(2, key.second);
            quarter_.bind(3, ids.first);
            quarter_.bind(4, ids.last);
            quarter_.step();
            quarter_.reset();
        }
    } catch (...) {
        forget();
        throw;
    }
    forget();
}

void GameInsert::forget() {
    held_.clear();
    quarters_.clear();
    nextId_ = 0;
}

const std::string& gameSelect() {
    static const std::string select = [] {
        std::string out = "SELECT ";
        for (const std::string& column : gameColumns()) {
            if (out.size() > 7) out += ", ";
            out += '"' + column + '"';
        }
        return out + " FROM games";
    }();
    return select;
}

StoredGame readGame(const Statement& row) {
    StoredGame s;
    s.id = row.integer(0);
    s.launch = row.integer(1);
    s.endedAtMs = row.integer(2);
    Reader read{row, 3};
    visitGameFields(s.record, read);
    return s;
}

} // namespace marovel::history
