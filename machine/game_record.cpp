// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/game_record.h"

#include <charconv>

namespace marovel {
namespace {

// Writes a game record as one line of JSON, and turns reach and jackpot kinds into names and back.
// appendTraceLine hands a JsonFields to visitTraceFields, which calls it field by field; the text
// goes straight onto the end of the caller's string. The reverse lookups search through the
// forward ones, so each spelling stands in one place.
void appendInt(std::string& out, std::int64_t v) {
    // The longest int64 takes 20 characters with its sign, so to_chars always has room.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

// One JSON object: each field after the first gets its comma.
class JsonFields {
  public:
    explicit JsonFields(std::string& out) : out_(out) {}

    void number(std::string_view key, std::int64_t v) {
        this->key(key);
        appendInt(out_, v);
    }
    void boolean(std::string_view key, bool v) {
        this->key(key);
        out_ += v ? "true" : "false";
    }
    void name(std::string_view key, std::string_view name) {
        this->key(key);
        // A kind of None arrives as empty text and becomes null. Names go in unescaped, so they
        // must hold no quotes or backslashes.
        if (name.empty()) {
            out_ += "null";
        } else {
            out_ += '"';
            out_ += name;
            out_ += '"';
        }
    }
    void optionalNumber(std::string_view key, std::int64_t v) {
        // number() writes the key itself, so only the null branch calls key(): -1 gives
        // "relottery_symbol":null.
        if (v < 0) {
            this->key(key);
            out_ += "null";
        } else {
            number(key, v);
        }
    }
    void numbers(std::string_view key, const std::array<int, 3>& values) {
        this->key(key);
        out_ += '[';
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (k > 0) out_ += ',';
            appendInt(out_, values[k]);
        }
        out_ += ']';
    }
    template <class Fields> void group(std::string_view key, Fields fields) {
        this->key(key);
        out_ += '{';
        // The first field inside the braces takes no comma. Writing it clears first_ again, which
        // gives a field after the group its comma, so a group needs at least one field.
        first_ = true;
        fields();
        out_ += '}';
    }

  private:
    void key(std::string_view key) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":";
    }

    std::string& out_;
    bool first_ = true;
};

} // namespace

std::string_view reachName(ReachAction reach) {
    switch (reach) {
    case ReachAction::None: return "";
    case ReachAction::NormalHit: return "normal_hit";
    case ReachAction::NormalRevival: return "normal_revival";
    case ReachAction::SuperHit: return "super_hit";
    case ReachAction::SuperRevival: return "super_revival";
    case ReachAction::NormalMiss: return "normal_miss";
    case ReachAction::SuperMiss: return "super_miss";
    }
    return "";
}

std::string_view jackpotName(JackpotKind jackpot) {
    switch (jackpot) {
    case JackpotKind::None: return "";
    case JackpotKind::Kakuhen: return "kakuhen";
    case JackpotKind::Relottery: return "relottery";
    case JackpotKind::Normal: return "normal";
    }
    return "";
}

ReachAction reachFromName(std::string_view name) {
    // A new kind must be listed here as well as in reachName, or its name reads back as None.
    for (auto r : {ReachAction::NormalHit, ReachAction::NormalRevival, ReachAction::SuperHit,
                   ReachAction::SuperRevival, ReachAction::NormalMiss, ReachAction::SuperMiss})
        if (reachName(r) == name) return r;
    return ReachAction::None;
}

JackpotKind jackpotFromName(std::string_view name) {
    for (auto j : {JackpotKind::Kakuhen, JackpotKind::Relottery, JackpotKind::Normal})
        if (jackpotName(j) == name) return j;
    return JackpotKind::None;
}

// Written by hand rather than through a JSON library: a trace of a million games is a million
// lines, and the fields and their order are fixed.
void appendTraceLine(std::string& out, const GameRecord& g) {
    out += '{';
    JsonFields fields(out);
    visitTraceFields(g, fields);
    out += "}\n";
}

} // namespace marovel
