#include "machine/game_record.h"

#include <charconv>

namespace marovel {
namespace {

void appendInt(std::string& out, std::int64_t v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void appendField(std::string& out, std::string_view key, std::int64_t v) {
    out += ",\"";
    out += key;
    out += "\":";
    appendInt(out, v);
}

void appendNameOrNull(std::string& out, std::string_view key, std::string_view name) {
    out += ",\"";
    out += key;
    out += "\":";
    if (name.empty()) {
        out += "null";
    } else {
        out += '"';
        out += name;
        out += '"';
    }
}

void appendBool(std::string& out, std::string_view key, bool v) {
    out += ",\"";
    out += key;
    out += v ? "\":true" : "\":false";
}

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

// Written by hand rather than through a JSON library: a trace of a million games is a million
// lines, and the fields and their order are fixed.
void appendTraceLine(std::string& out, const GameRecord& g) {
    out += "{\"machine\":";
    appendInt(out, g.machine);
    appendField(out, "game", g.game);
    appendField(out, "start_ms", g.startMs);
    appendField(out, "end_ms", g.endMs);
    appendBool(out, "kakuhen", g.kakuhen);
    appendField(out, "left", g.left);
    appendField(out, "right", g.right);
    out += ",\"reels\":[";
    for (std::size_t k = 0; k < 3; ++k) {
        if (k > 0) out += ',';
        appendInt(out, g.reels[k]);
    }
    out += ']';
    appendNameOrNull(out, "reach", reachName(g.reach));
    appendBool(out, "notice", g.notice);
    appendNameOrNull(out, "jackpot", jackpotName(g.jackpot));
    out += ",\"relottery_symbol\":";
    if (g.relotterySymbol < 0)
        out += "null";
    else
        appendInt(out, g.relotterySymbol);
    const Board& b = g.board;
    out += ",\"board\":{\"points\":";
    appendInt(out, b.points);
    appendField(out, "games", b.games);
    appendField(out, "dry_spell", b.drySpell);
    appendField(out, "kakuhen_jackpots", b.kakuhenJackpots);
    appendField(out, "relotteries", b.relotteries);
    appendField(out, "normal_jackpots", b.normalJackpots);
    appendField(out, "normal_hits", b.normalHits);
    appendField(out, "normal_misses", b.normalMisses);
    appendField(out, "super_hits", b.superHits);
    appendField(out, "super_misses", b.superMisses);
    appendField(out, "notice_hits", b.noticeHits);
    appendField(out, "notice_misses", b.noticeMisses);
    out += "}}\n";
}

} // namespace marovel
