// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The machine file's reader. The file is read whole, parsed by toml++, then walked key by key
// against the one list of keys below: each key read, its type and range checked, and whatever
// key is left over refused. Every fault found is kept, so one run names them all.
#include "rules/machine_file.h"

#include "rules/theory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

namespace marovel {
namespace {

// The names of the reach actions in a file, in the order of Action.
constexpr std::array<std::string_view, kActions> kActionNames{
    "normal_hit",           "normal_revival", "super_hit",  "super_revival",    "notice_super_hit",
    "notice_super_revival", "normal_miss",    "super_miss", "notice_super_miss"};

// Indexed by mode, in step with Rules::mode: entry m names the table that fills r.mode[m], and
// canonicalForm and prefixOf use the same index. Swapping the two names would swap the rules of
// the modes without any fault.
constexpr std::array<std::string_view, kModes> kModeTables{"outside", "inside"};

// The stage intervals, by the names a file gives them.
struct StageKey {
    std::string_view key;
    // A pointer to member, so that the reader can write the field and canonicalForm can read it
    // through one list of keys.
    std::int32_t Stages::*field;
};
// A stage left out of this list is neither read nor written, and a file that names it is refused
// for an unknown key. The order here is the order of the lines in the canonical form, so moving an
// entry changes the hash of every machine.
constexpr std::array<StageKey, 16> kStageKeys{{
    {"next_game", &Stages::nextGame},
    {"spin_step", &Stages::spinStep},
    {"slow_spin", &Stages::slowSpin},
    {"pulse", &Stages::pulse},
    {"lottery_step", &Stages::lotteryStep},
    {"opening", &Stages::opening},
    {"wait", &Stages::wait},
    {"poll", &Stages::poll},
    {"restart", &Stages::restart},
    {"landing", &Stages::landing},
    {"kakuhen_delay", &Stages::kakuhenDelay},
    {"relottery_start", &Stages::relotteryStart},
    {"relottery_end", &Stages::relotteryEnd},
    {"relottery_step", &Stages::relotteryStep},
    {"display_start", &Stages::displayStart},
    {"display", &Stages::display},
}};

// The position ties each key to its limit in kMaxLabelChars and to its field when read() builds
// r.labels as odds, kakuhen share, payout. All three orders must change together.
constexpr std::array<std::string_view, 3> kLabelKeys{"odds", "kakuhen_share", "payout"};

// Counts the bytes that begin a character, leaving out the continuation bytes of the form
// 10xxxxxx. The full-width "＆" takes three bytes and counts as one, so the limits are in
// characters and not in bytes.
std::size_t utf8Chars(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The code points of a text toml++ has read (and so checked as UTF-8).
template <class F> void eachCodePoint(std::string_view s, F&& f) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The first byte tells the length of the sequence. The text is valid UTF-8, so a byte from
        // 0x80 to 0xBF never stands here, and anything below 0xE0 that is not ASCII begins a pair.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the first byte; the loop then appends six bits from each byte
        // that follows. For NEL, the bytes C2 85: C2 leaves 2, and 2 * 64 + 5 = 0x85.
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        f(cp);
        i += static_cast<std::size_t>(n);
    }
}

// The control characters beyond ASCII, U+0080 to U+009F (NEL among them, a line break).
bool hasC1Control(std::string_view s) {
    bool found = false;
    eachCodePoint(s, [&](char32_t cp) { found = found || (cp >= 0x80 && cp <= 0x9F); });
    return found;
}

// The first mark that sets or turns the writing direction, 0 for none.
char32_t directionMark(std::string_view s) {
    char32_t mark = 0;
    eachCodePoint(s, [&](char32_t cp) {
        const bool direction = cp == 0x061C || cp == 0x200E || cp == 0x200F ||
                               (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
        // Later marks are passed over: the fault names one mark, the first in reading order.
        if (direction && mark == 0) mark = cp;
    });
    return mark;
}

// Walks one parsed file, collecting faults.
class Reader {
  public:
    // Keeps a reference to the table, not a copy, so the table must outlive the reader. The maps
    // below also use the addresses of its subtables as keys.
    Reader(const toml::table& root, std::string shownAs) : root_(root), file_(std::move(shownAs)) {}

    // Reads every key even after a fault, putting a harmless stand-by value in place of what could
    // not be read, so that one run gathers all the faults. Those values never leave this function:
    // any fault ends in the throw below, and a machine is built only when the list is empty.
    MachineFile read() {
        Rules r = kMarovel; // every field is then read from the file: nothing stays from here
        std::string name = text(root_, "name", 1, 40).value_or("");
        r.payout = integer(root_, "payout", 0, kMaxPoints).value_or(0);
        r.mode[kOutside].cost = integer(root_, "cost_outside", 0, kMaxPoints).value_or(0);
        r.mode[kInside].cost = integer(root_, "cost_inside", 0, kMaxPoints).value_or(0);
        r.kakuhenSymbols = symbols(root_, "kakuhen_symbols");
        r.relottery = chance(root_, "relottery", "relottery_from");
        r.nearMissOffsets = offsets(root_, "near_miss_offsets");
        r.stGames =
            static_cast<std::int32_t>(integer(root_, "st_games", 0, kMaxModeGames).value_or(0));
        r.jitanGames =
            static_cast<std::int32_t>(integer(root_, "jitan_games", 0, kMaxModeGames).value_or(0));
        for (int m = 0; m < kModes; ++m)
            if (const toml::table* t = table(root_, kModeTables[static_cast<std::size_t>(m)])) {
                ModeRules& mr = r.mode[static_cast<std::size_t>(m)];
                mr.forcedReach = chance(*t, "forced_reach", "forced_reach_from");
                mr.reachHit = chance(*t, "reach_hit", "reach_hit_from");
                mr.stops = stops(*t, "stops");
                // Must follow every read from this table: leftOver takes any key not yet asked for
                // as unknown.
                leftOver(*t, kModeTables[static_cast<std::size_t>(m)]);
            }
        if (const toml::table* t = table(root_, "actions")) {
            r.hitRows = rows(*t, "hit", true);
            r.missRows = rows(*t, "miss", false);
            leftOver(*t, "actions");
        }
        if (const toml::table* t = table(root_, "stages")) {
            for (const StageKey& k : kStageKeys)
                r.stages.*k.field = static_cast<std::int32_t>(
                    integer(*t, k.key, 1, kMaxIntervalMs, "stages.").value_or(1));
            leftOver(*t, "stages");
        }
        std::array<std::string, 3> labels{};
        if (const toml::table* t = table(root_, "labels")) {
            for (std::size_t i = 0; i < kLabelKeys.size(); ++i)
                labels[i] = text(*t, kLabelKeys[i], 1, kMaxLabelChars[i], "labels.").value_or("");
            leftOver(*t, "labels");
        }
        // Last of the root's checks, once the tables too have been asked for. Called earlier, it
        // would report [stages] or [labels] as unknown keys.
        leftOver(root_, "");
        std::shared_ptr<const Theory> theory;
        r.labels = {labels[0], labels[1], labels[2]}; // until machineOf keeps their texts
        // Runs only on a file without faults, since whole() relies on every table being there and
        // every number being in range. It may add faults of its own, hence the second look at the
        // list.
        if (faults_.empty()) theory = whole(r);
        if (!faults_.empty()) {
            // Faults come in the order the keys were asked for, and missing keys come last of
            // their table; sorting puts them in the order of the file. The stable sort keeps
            // faults on the same line in the order they were found.
            std::stable_sort(faults_.begin(), faults_.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::string> lines;
            for (auto& f : faults_)
                lines.push_back(std::move(f.second));
            throw MachineFileError(std::move(lines));
        }
        MachineFile m = machineOf(std::move(name), r, std::move(labels));
        // The solved theory travels with the machine, so that playMachine need not solve the same
        // rules again.
        m.theory = std::move(theory);
        return m;
    }

  private:
    // What holds only for the numbers together.
    std::shared_ptr<const Theory> whole(const Rules& r) {
        // The report sets the labels' claims beside the exact figures: each must claim one.
        const Claims claims = claimsOf(r.labels);
        // Neither pointer is checked: read() calls this only after [labels] was found and is a
        // table.
        const toml::table& labels = *root_.get("labels")->as_table();
        // Odds must be above 0 to count as claimed, while the share and the payout below are
        // refused only when negative, so a claim of 0 passes there.
        if (claims.oddsOutside <= 0 || claims.oddsInside <= 0)
            fault(lineOf(labels, "odds"), "labels.odds",
                  "claims no odds outside and inside kakuhen mode, as \"1/58.14 ＆ 1/7.41\"");
        if (claims.kakuhenPercent < 0)
            fault(lineOf(labels, "kakuhen_share"), "labels.kakuhen_share",
                  "claims no share into kakuhen mode, as \"48.6/100\"");
        if (claims.payout < 0)
            fault(lineOf(labels, "payout"), "labels.payout", "claims no payout, as \"370\"");
        // The delay must be shorter than the three intervals together. With display_start 1000,
        // display 2000 and next_game 500 the sum is 3500, so a kakuhen_delay of 3499 passes and
        // 3500 is refused.
        const Stages& st = r.stages;
        // Kakuhen mode must have begun when the next game starts.
        if (st.kakuhenDelay >= st.displayStart + st.display + st.nextGame)
            fault(lineOf(*root_.get("stages")->as_table(), "kakuhen_delay"), "stages.kakuhen_delay",
                  "kakuhen mode would begin after the next game has started: at most " +
                      std::to_string(st.displayStart + st.display + st.nextGame - 1));
        // An endless chain shows in two ways: solve() throws, or it returns a streak that
        // continues with chance exactly 1. The throw below sends the second case to the same
        // handler, so both give one fault. The comparison is between exact fractions, so no
        // rounding can hide a 1.
        try {
            auto t = std::make_shared<const Theory>(solve(r));
            if (t->streakContinues == Rational(1)) throw std::domain_error("");
            return t;
        } catch (const std::domain_error&) {
            fault(lineOf(root_, "relottery"), "relottery",
                  "every jackpot leads into kakuhen mode and it never ends: the machine plays "
                  "one endless chain (give st_games, or a normal jackpot)");
        }
        // Reached only after the fault above, so read() throws before it could use the null
        // pointer.
        return nullptr;
    }
    // Lines count from 1; the floor gives a node without a recorded position a line that an editor
    // can still open.
    int lineOf(const toml::node& n) const {
        return static_cast<int>(std::max<toml::source_index>(1, n.source().begin.line));
    }
    int lineOf(const toml::table& t, std::string_view key) const {
        // The line of the key's value when the key is there, otherwise the line of the table that
        // should hold it.
        if (const toml::node* n = t.get(key)) return lineOf(*n);
        return lineOf(t);
    }
    void fault(int line, std::string_view key, const std::string& what) {
        faults_.emplace_back(line, file_ + ":" + std::to_string(line) + ": " + std::string(key) +
                                       ": " + what);
    }
    // The node of a key that must be there; marks it read.
    const toml::node* need(const toml::table& t, std::string_view key, const std::string& shown) {
        // Noted as read even when absent. An absent key is not a fault yet: it waits in missing_
        // until leftOver can tell whether a misspelt key stands in its place.
        readKeys_[&t].insert(std::string(key));
        const toml::node* n = t.get(key);
        if (!n) missing_[&t].emplace_back(std::string(key), shown);
        return n;
    }
    const toml::table* table(const toml::table& t, std::string_view key) {
        const toml::node* n = need(t, key, std::string(key));
        if (!n) return nullptr;
        if (const toml::table* sub = n->as_table()) return sub;
        fault(lineOf(*n), key, "is not a table ([" + std::string(key) + "])");
        return nullptr;
    }
    // Empty both for an absent key and for a refused value; in either case the fault is reported
    // or waiting in missing_, so callers may fill in any default. Both ends of the range are
    // allowed.
    std::optional<std::int64_t> integer(const toml::table& t, std::string_view key, std::int64_t lo,
                                        std::int64_t hi, const std::string& prefix = "") {
        const std::string shown = prefix + std::string(key);
        const toml::node* n = need(t, key, shown);
        if (!n) return std::nullopt;
        // Null for any other type of value, and TOML keeps integers and floats apart: 370 is
        // taken, 370.0 is refused.
        const auto* v = n->as_integer();
        if (!v) {
            fault(lineOf(*n), shown, "is not a whole number");
            return std::nullopt;
        }
        const std::int64_t x = v->get();
        if (x < lo || x > hi) {
            fault(lineOf(*n), shown,
                  std::to_string(x) + " is not from " + std::to_string(lo) + " to " +
                      std::to_string(hi));
            return std::nullopt;
        }
        return x;
    }
    std::optional<std::string> text(const toml::table& t, std::string_view key,
                                    std::size_t minChars, int maxChars,
                                    const std::string& prefix = "") {
        const std::string shown = prefix + std::string(key);
        const toml::node* n = need(t, key, shown);
        if (!n) return std::nullopt;
        const auto* v = n->as_string();
        if (!v) {
            fault(lineOf(*n), shown, "is not a text in quotes");
            return std::nullopt;
        }
        const std::string& s = v->get();
        const std::size_t chars = utf8Chars(s);
        if (chars < minChars) {
            fault(lineOf(*n), shown, "is empty");
            return std::nullopt;
        }
        if (chars > static_cast<std::size_t>(maxChars)) {
            fault(lineOf(*n), shown,
                  "has " + std::to_string(chars) + " characters; at most " +
                      std::to_string(maxChars) + " fit");
            return std::nullopt;
        }
        // One line of plain text: it stands in reports, traces and on the machine's face.
        if (std::any_of(s.begin(), s.end(),
                        [](char c) {
                            const auto u = static_cast<unsigned char>(c);
                            return u < 0x20 || u == 0x7F;
                        }) ||
            hasC1Control(s)) {
            fault(lineOf(*n), shown, "holds a line break, a tab or another control character");
            return std::nullopt;
        }
        // A mark that turns the writing direction would reorder what follows the text on a
        // line of a report or a terminal, or hide part of it.
        if (const char32_t mark = directionMark(s)) {
            // Room to spare: the marks looked for end at U+2069, so the text is "U+", four digits
            // and the closing NUL.
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(mark));
            fault(lineOf(*n), shown,
                  std::string("holds the writing direction mark ") + code +
                      ", which reorders what stands after it");
            return std::nullopt;
        }
        return s;
    }
    // "a/b": a draw of b values, a of them winning, the first of them `fromKey`.
    Win chance(const toml::table& t, std::string_view key, std::string_view fromKey) {
        const std::string shown = prefixOf(t) + std::string(key);
        const toml::node* n = need(t, key, shown);
        // The fields are size, first and count: a draw of one value that wins. It stays a
        // well-formed draw if the text is refused, and `good` tells the check of `fromKey` below
        // not to measure against it.
        Win w{1, 0, 1};
        bool good = false;
        if (n) {
            const auto* v = n->as_string();
            long a = 0, b = 0;
            std::string top, bottom;
            if (!v || !fraction(v->get(), top, bottom)) {
                fault(lineOf(*n), shown, "is not a chance as a fraction in quotes, as \"1/12\"");
            } else if (!small(bottom, b) || b < 1 || b > kMaxDrawSize) {
                fault(lineOf(*n), shown,
                      "the draw " + bottom + " is not from 1 to " + std::to_string(kMaxDrawSize));
            } else if (!small(top, a)) {
                fault(lineOf(*n), shown,
                      v->get() + " is not a chance in (0, 1]: a chance of 0 never comes, one "
                                 "above 1 cannot");
            } else if (a < 1 || a > b) {
                fault(lineOf(*n), shown,
                      v->get() + " is not a chance in (0, 1]: a chance of 0 never comes, one "
                                 "above 1 cannot");
            } else {
                // Size first, count last, the reverse of how the fraction is written: "5/12"
                // becomes {12, 0, 5}. The range checks above come before the narrowing to 16 bits,
                // which relies on kMaxDrawSize fitting in them.
                w = {static_cast<std::int16_t>(b), 0, static_cast<std::int16_t>(a)};
                good = true;
            }
        }
        // Read even when the chance was refused, so that a missing key or a wrong type is reported
        // in the same run. The range is checked only against a good draw: 5 of 12 from 7 wins 7 to
        // 11 and passes, from 8 it would reach 12, past the last value 11.
        const std::string fromShown = prefixOf(t) + std::string(fromKey);
        const toml::node* f = need(t, fromKey, fromShown);
        if (!f) return w;
        const auto* fv = f->as_integer();
        if (!fv) {
            fault(lineOf(*f), fromShown, "is not a whole number");
        } else if (good && (fv->get() < 0 || fv->get() + w.count > w.size)) {
            fault(lineOf(*f), fromShown,
                  "the winning values " + std::to_string(fv->get()) + " to " +
                      std::to_string(fv->get() + w.count - 1) +
                      " are not all among the draw's 0 to " + std::to_string(w.size - 1));
        } else if (good) {
            w.first = static_cast<std::int16_t>(fv->get());
        }
        return w;
    }
    // "a/b" with spaces around the parts allowed: the two runs of digits.
    static bool fraction(std::string_view text, std::string& top, std::string& bottom) {
        const auto trim = [](std::string_view x) {
            while (!x.empty() && x.front() == ' ')
                x.remove_prefix(1);
            while (!x.empty() && x.back() == ' ')
                x.remove_suffix(1);
            return x;
        };
        const auto slash = text.find('/');
        // Split at the first slash. A second one ends up in the lower part and fails the test for
        // digits, as do signs, points and tabs: "1 / 12" passes, "1/2/3" and "-1/12" do not.
        if (slash == std::string_view::npos) return false;
        const std::string_view a = trim(text.substr(0, slash)), b = trim(text.substr(slash + 1));
        const auto digits = [](std::string_view x) {
            return !x.empty() &&
                   std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!digits(a) || !digits(b)) return false;
        top = std::string(a);
        bottom = std::string(b);
        return true;
    }
    // A run of digits as a number, when it has at most nine (any chance's part has fewer).
    static bool small(const std::string& digits, long& value) {
        // Leading zeros do not count, and a run of zeros alone gives npos and the value 0. Nine
        // digits fit even a 32-bit long, so std::stol below cannot throw for a number out of
        // range.
        const auto first = digits.find_first_not_of('0');
        if (first != std::string::npos && digits.size() - first > 9) return false;
        value = std::stol(digits);
        return true;
    }
    Symbols symbols(const toml::table& t, std::string_view key) {
        const toml::node* n = need(t, key, std::string(key));
        Symbols out{};
        if (!n) return out;
        const toml::array* a = n->as_array();
        if (!a) {
            fault(lineOf(*n), key, "is not a list of symbols, as [1, 3, 5]");
            return out;
        }
        // Finds repeats and also sorts: the symbols are added in rising order, so [5, 1, 3] and
        // [1, 3, 5] make the same machine with the same hash.
        std::set<std::int64_t> seen;
        for (const toml::node& e : *a) {
            const auto* v = e.as_integer();
            if (!v || v->get() < 0 || v->get() >= kSymbolCount) {
                // The text spells out 13, as does the range in offsets(), so both must change
                // along with kSymbolCount.
                fault(lineOf(e), key, "a symbol is a whole number from 0 to 13");
                continue;
            }
            if (!seen.insert(v->get()).second)
                fault(lineOf(e), key, "symbol " + std::to_string(v->get()) + " stands twice");
        }
        if (seen.size() == static_cast<std::size_t>(kSymbolCount))
            fault(lineOf(*n), key,
                  "every symbol is a kakuhen symbol: the re-lottery needs another one");
        for (const std::int64_t s : seen)
            out = out.with(static_cast<int>(s));
        // Also comes when the list had entries but each was refused above.
        if (seen.empty()) fault(lineOf(*n), key, "names no symbol: a re-lottery ends on one");
        return out;
    }
    std::array<std::int8_t, 2> offsets(const toml::table& t, std::string_view key) {
        std::array<std::int8_t, 2> out{-1, 1};
        const toml::node* n = need(t, key, std::string(key));
        if (!n) return out;
        const toml::array* a = n->as_array();
        if (!a || a->size() != 2) {
            fault(lineOf(*n), key, "is not a list of two offsets, as [-1, 1]");
            return out;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            // The size was checked above, so indexing the array stays within it. A refused entry
            // keeps its default while the other is still checked.
            const auto* v = (*a)[i].as_integer();
            if (!v || v->get() < -13 || v->get() > 13 || v->get() == 0) {
                fault(lineOf((*a)[i]), key, "an offset is a whole number from -13 to 13, not 0");
                continue;
            }
            out[i] = static_cast<std::int8_t>(v->get());
        }
        return out;
    }
    std::array<std::int32_t, 3> stops(const toml::table& t, std::string_view key) {
        std::array<std::int32_t, 3> out{1, 1, 1};
        const std::string shown = prefixOf(t) + std::string(key);
        const toml::node* n = need(t, key, shown);
        if (!n) return out;
        const toml::array* a = n->as_array();
        if (!a || a->size() != 3) {
            fault(lineOf(*n), shown,
                  "is not a list of three intervals in ms (left, right, centre)");
            return out;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const auto* v = (*a)[i].as_integer();
            if (!v || v->get() < 1 || v->get() > kMaxIntervalMs) {
                fault(lineOf((*a)[i]), shown,
                      "an interval is a whole number of ms from 1 to " +
                          std::to_string(kMaxIntervalMs));
                continue;
            }
            out[i] = static_cast<std::int32_t>(v->get());
        }
        return out;
    }
    std::array<Action, 20> rows(const toml::table& t, std::string_view key, bool hitSide) {
        std::array<Action, 20> out{};
        // Fills with an action of the proper side, so that a refused row still holds one that
        // belongs there. Without the fill, miss rows would start as the action of value 0, a hit.
        out.fill(hitSide ? Action::NormalHit : Action::NormalMiss);
        const std::string shown = "actions." + std::string(key);
        const toml::node* n = need(t, key, shown);
        if (!n) return out;
        const toml::array* a = n->as_array();
        if (!a) {
            fault(lineOf(*n), shown, "is not a list of 20 reach actions");
            return out;
        }
        if (a->size() != out.size())
            fault(lineOf(*n), shown,
                  "has " + std::to_string(a->size()) +
                      " rows; the draw of 20 wants one for each "
                      "value 0 to 19");
        // A wrong number of rows is a fault but does not end the check: the rows present are still
        // looked at, up to the shorter of the two lengths, so neither array is overrun.
        for (std::size_t i = 0; i < std::min(a->size(), out.size()); ++i) {
            const auto* v = (*a)[i].as_string();
            const auto it = v ? std::find(kActionNames.begin(), kActionNames.end(), v->get())
                              : kActionNames.end();
            if (it == kActionNames.end()) {
                fault(lineOf((*a)[i]), shown, "row " + std::to_string(i) + " is no reach action");
                continue;
            }
            // The position of the name is the value of the action: "super_hit" stands third and
            // gives 2. This holds only while kActionNames follows the order of Action.
            const auto action = static_cast<Action>(it - kActionNames.begin());
            if (isHit(action) != hitSide) {
                fault(lineOf((*a)[i]), shown,
                      "row " + std::to_string(i) + ": " + v->get() + " is a " +
                          (hitSide ? "miss" : "hit") + ", not on this side");
                continue;
            }
            out[i] = action;
        }
        return out;
    }
    // Finds the table by its address, not by its contents, so `t` must be the very node inside
    // root_ and not a copy. The root itself matches neither mode and gets no prefix.
    std::string prefixOf(const toml::table& t) const {
        for (int m = 0; m < kModes; ++m)
            if (root_.get(kModeTables[static_cast<std::size_t>(m)]) == &t)
                return std::string(kModeTables[static_cast<std::size_t>(m)]) + ".";
        return "";
    }
    // The keys of a table that were not read, and those it lacks: a key that is unknown but
    // near a missing one is taken as its typo, one fault for both.
    void leftOver(const toml::table& t, std::string_view where) {
        const auto& known = readKeys_[&t];
        auto& missing = missing_[&t];
        for (auto&& [k, v] : t) {
            const std::string key(k.str());
            if (known.contains(key)) continue;
            const int line =
                static_cast<int>(std::max<toml::source_index>(1, k.source().begin.line));
            const std::string shown = (where.empty() ? "" : std::string(where) + ".") + key;
            // Takes the first missing key, in the order they were asked for, that is at most two
            // edits away. "payuot" differs from "payout" in two places and is matched; anything
            // further off is reported as unknown, and the missing key gets a fault of its own.
            const auto near = std::find_if(missing.begin(), missing.end(), [&](const auto& m) {
                return editDistance(m.first, key) <= 2;
            });
            if (near != missing.end()) {
                fault(line, shown, "unknown key; is it " + near->first + "?");
                // Taken off the list so that it is not also reported as missing, nor offered for a
                // second unknown key. The iterator is dead after this, which is why the fault is
                // written first.
                missing.erase(near);
                continue;
            }
            fault(line, shown, "unknown key (every key this file may hold is in docs/MACHINES.md)");
        }
        for (const auto& m : missing)
            fault(lineOf(t), m.second, "missing");
        missing.clear();
    }
    static std::size_t editDistance(std::string_view a, std::string_view b) {
        // Levenshtein's distance kept in a single row: after step i, row[j] is the number of edits
        // from the first i bytes of `a` to the first j of `b`. It begins as 0, 1, 2 and so on, the
        // insertions needed from an empty text.
        std::vector<std::size_t> row(b.size() + 1);
        for (std::size_t j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= b.size(); ++j) {
                // The value of the previous row, saved before it is overwritten: it becomes the
                // diagonal of the next column. For "ab" against "b" the row goes 0 1, then 1 1,
                // then 2 1, and the distance is 1.
                const std::size_t above = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        return row[b.size()];
    }

    const toml::table& root_;
    std::string file_;
    std::vector<std::pair<int, std::string>> faults_;
    // For each table, the absent keys as pairs: the bare key to compare with typos, and the full
    // name to show in the fault.
    std::map<const toml::table*, std::vector<std::pair<std::string, std::string>>> missing_;
    std::map<const toml::table*, std::set<std::string>> readKeys_;
};

std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : s) {
        // Through unsigned char, because where char is signed a byte above 0x7F would be widened
        // with ones and the hash would differ between platforms. The multiplication wraps modulo
        // 2^64, as the hash intends.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        // These two are the only escapes a text read from a file needs, since text() refuses
        // control characters.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string fraction(const Win& w) {
    // Written as read, not reduced: "2/24" and "1/12" are the same chance but give different
    // canonical forms and hashes.
    return "\"" + std::to_string(w.count) + "/" + std::to_string(w.size) + "\"";
}

// Every machine chosen in this process, the last one played, each with its theory: a machine
// or theory made from an earlier one keeps pointing at it. Chosen at launch, before any thread
// plays, so reading needs no lock.
struct Played {
    MachineFile machine;
    Theory theory;
};
std::vector<std::unique_ptr<Played>>& chosen() {
    // Held by pointer so that growth of the vector moves only the pointers: a reference handed out
    // by playedMachine() or playedTheory() stays valid when another machine is chosen. Nothing is
    // ever taken out.
    static std::vector<std::unique_ptr<Played>> machines;
    return machines;
}
const Played& builtInPlayed() {
    // Built and solved at the first call, so a process that chooses its machine before asking
    // never pays for solving the built-in one.
    static const Played p{builtInMachine(), solve(kMarovel)};
    return p;
}
const Played& played() {
    const auto& machines = chosen();
    return machines.empty() ? builtInPlayed() : *machines.back();
}

} // namespace

MachineFileError::MachineFileError(std::vector<std::string> lines)
    : std::runtime_error(lines.empty() ? std::string() : lines.front()), lines_(std::move(lines)) {}

bool MachineFile::builtIn() const {
    // Compared by hash, so a file that spells out the built-in machine counts as built in,
    // whatever its comments, spacing or order of keys. The name and the labels are part of the
    // hash, so they must match as well.
    static const std::string builtInHash = builtInMachine().hash;
    return hash == builtInHash;
}

MachineFile machineOf(std::string name, const Rules& rules, std::array<std::string, 3> labels) {
    MachineFile m;
    m.name = std::move(name);
    // The texts live on the heap because rules.labels only points into them. A short string keeps
    // its characters inside the object itself, so with the array held directly, moving the
    // MachineFile would leave the labels pointing at the old place.
    m.labelTexts_ = std::make_unique<std::array<std::string, 3>>(std::move(labels));
    m.rules = rules;
    // Must come after the copy of the rules, whose labels still point at the caller's texts, and
    // before canonicalForm, which reads them.
    m.rules.labels = {(*m.labelTexts_)[0], (*m.labelTexts_)[1], (*m.labelTexts_)[2]};
    m.canonical = canonicalForm(m.name, m.rules);
    // Sixteen hex digits, with leading zeros kept, and the closing NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(m.canonical)));
    m.hash = hex;
    return m;
}

MachineFile builtInMachine() {
    return machineOf("Marovel", kMarovel,
                     {std::string(kMarovel.labels.odds), std::string(kMarovel.labels.kakuhenShare),
                      std::string(kMarovel.labels.payout)});
}

// Writes every key in one fixed order and spacing, so files that differ only in layout or comments
// give the same text. The hash is taken over this text: any change to its wording, order or
// spacing gives every machine a new hash.
std::string canonicalForm(std::string_view name, const Rules& r) {
    std::ostringstream o;
    const auto list = [&](const auto& xs) {
        o << '[';
        bool first = true;
        for (const auto x : xs) {
            // The cast matters for the near miss offsets: they are std::int8_t, which a stream
            // would print as characters, not numbers.
            o << (first ? "" : ", ") << static_cast<long long>(x);
            first = false;
        }
        o << "]\n";
    };
    o << "name = " << quoted(name) << '\n';
    o << "payout = " << r.payout << '\n';
    o << "cost_outside = " << r.mode[kOutside].cost << '\n';
    o << "cost_inside = " << r.mode[kInside].cost << '\n';
    std::vector<int> symbols;
    for (int i = 0; i < r.kakuhenSymbols.size(); ++i)
        symbols.push_back(r.kakuhenSymbols.at(i));
    o << "kakuhen_symbols = ";
    list(symbols);
    o << "relottery = " << fraction(r.relottery) << '\n';
    o << "relottery_from = " << r.relottery.first << '\n';
    o << "near_miss_offsets = ";
    list(r.nearMissOffsets);
    o << "st_games = " << r.stGames << '\n';
    o << "jitan_games = " << r.jitanGames << '\n';
    // The tables come after all the root's keys, since in TOML a key that follows a header belongs
    // to that table.
    for (int m = 0; m < kModes; ++m) {
        const ModeRules& mr = r.mode[static_cast<std::size_t>(m)];
        o << "\n[" << kModeTables[static_cast<std::size_t>(m)] << "]\n";
        o << "forced_reach = " << fraction(mr.forcedReach) << '\n';
        o << "forced_reach_from = " << mr.forcedReach.first << '\n';
        o << "reach_hit = " << fraction(mr.reachHit) << '\n';
        o << "reach_hit_from = " << mr.reachHit.first << '\n';
        o << "stops = ";
        list(mr.stops);
    }
    o << "\n[actions]\n";
    for (const auto* side : {&r.hitRows, &r.missRows}) {
        o << (side == &r.hitRows ? "hit = [" : "miss = [");
        for (std::size_t i = 0; i < side->size(); ++i)
            o << (i ? ", " : "") << quoted(kActionNames[static_cast<std::size_t>((*side)[i])]);
        o << "]\n";
    }
    o << "\n[stages]\n";
    for (const StageKey& k : kStageKeys)
        o << k.key << " = " << r.stages.*k.field << '\n';
    o << "\n[labels]\n";
    o << "odds = " << quoted(r.labels.odds) << '\n';
    o << "kakuhen_share = " << quoted(r.labels.kakuhenShare) << '\n';
    o << "payout = " << quoted(r.labels.payout) << '\n';
    return o.str();
}

MachineFile parseMachine(std::string_view text, const std::string& shownAs) {
    // Looked for before parsing, so that a binary file gets one plain fault instead of a complaint
    // about its syntax.
    if (text.find('\0') != std::string_view::npos)
        throw MachineFileError({shownAs + ":1: (file): is not a text file (it holds a NUL byte)"});
    toml::table root;
    try {
        root = toml::parse(text, std::string_view(shownAs));
    } catch (const toml::parse_error& e) {
        // Gives a syntax error the same form as the reader's faults. It comes alone, because the
        // parser stops at the first one and no key can be checked without a table.
        throw MachineFileError(
            {shownAs + ":" +
             std::to_string(std::max<toml::source_index>(1, e.source().begin.line)) +
             ": (file): " + std::string(e.description())});
    }
    // A file holding nothing but comments ends here too. Without this check every key would be
    // reported missing, one fault each.
    if (root.empty())
        throw MachineFileError({shownAs + ":1: (file): is empty: a machine file names every key, "
                                          "as machines/marovel.toml does"});
    return Reader(root, shownAs).read();
}

MachineFile readMachineFile(const std::string& path) {
    // Opened first and then looked at, so that the file read is the one checked: a FIFO put in
    // its place after a look would hold the reader; without blocking, opening one never waits.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw MachineFileError({path + ":1: (file): " + std::strerror(errno)});
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw MachineFileError({path + ":1: (file): " + std::strerror(errno)});
    // Opening a folder for reading succeeds on Linux, so it has to be refused here; the next check
    // refuses FIFOs, devices and sockets.
    if (S_ISDIR(st.st_mode)) throw MachineFileError({path + ":1: (file): is a folder, not a file"});
    if (!S_ISREG(st.st_mode)) throw MachineFileError({path + ":1: (file): is not a regular file"});
    constexpr std::size_t kMost = 1 << 20;
    const auto tooLarge = [&] {
        return MachineFileError({path + ":1: (file): is larger than 1 MiB: no machine file is"});
    };
    // Spares reading a file already known to be too large. Exactly 1 MiB is still accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > kMost) throw tooLarge();
    // Read to its end, however its size changes meanwhile: never more than the limit.
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no fault: the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw MachineFileError({path + ":1: (file): cannot be read: " + std::strerror(errno)});
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each piece, for a file that grew since fstat or whose reported size was
        // too small. Reading stops within one buffer of the limit.
        if (text.size() > kMost) throw tooLarge();
    }
    return parseMachine(text, path);
}

// The reference stays valid for the life of the machine list, but it does not follow a later
// playMachine: call again to get the newly chosen one.
const MachineFile& playedMachine() {
    return played().machine;
}

const Theory& playedTheory() {
    return played().theory;
}

void playMachine(MachineFile machine) {
    // A machine straight from machineOf carries no theory and is solved here. This comes before
    // the list is touched, so if solve() throws, the machine played so far remains. It must also
    // come before the next line moves the machine away.
    Theory theory = machine.theory ? *machine.theory : solve(machine.rules);
    chosen().push_back(std::make_unique<Played>(Played{std::move(machine), std::move(theory)}));
}

} // namespace marovel
