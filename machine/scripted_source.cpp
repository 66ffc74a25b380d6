// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/scripted_source.h"

#include <charconv>
#include <limits>

namespace marovel {
namespace {

// Supplies the machine with draws fixed in advance and refuses any that do not fit the request. A
// draw takes one entry, from the pushed queue until it is empty and then from the stream, where
// each line is parsed and range-checked before use. Both routes advance the same line count, so an
// error can name the entry it stopped at, while the count of used draws moves only once an entry
// is accepted.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Consumes the number from the front of rest, so a second call reads on from there. from_chars
// takes a minus sign but no plus, and a value too large for int gives nullopt, as text without
// digits does.
std::optional<int> readInt(std::string_view& rest) {
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc{} || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return value;
}

// A line as a message shows it: its first 60 bytes, printable ones as they are and the others
// as \xNN, and the length of a longer line; a line from outside may hold anything.
std::string excerpt(const std::string& text) {
    constexpr std::size_t kShown = 60;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        // Unsigned, so that a high byte indexes kHex correctly: 0xE9 gives 14 and 9, shown as
        // \xe9.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            // Escaped so that a backslash in the line cannot pass for the start of a \xNN.
            if (c == '"' || c == '\\') out += '\\';
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out += '"';
    if (text.size() > kShown) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace

ScriptLineMalformed::ScriptLineMalformed(std::size_t lineNumber, const std::string& text)
    : std::runtime_error("draw script line " + std::to_string(lineNumber) +
                         ": expected \"n v\" with 0 <= v < n, found " + excerpt(text)),
      line(lineNumber) {}

ScriptDrawMismatch::ScriptDrawMismatch(std::size_t lineNumber, int script, int asked)
    : std::runtime_error("draw script line " + std::to_string(lineNumber) +
                         ": the line holds Draw(" + std::to_string(script) +
                         ") but the machine asked for Draw(" + std::to_string(asked) + ")"),
      line(lineNumber), scriptN(script), askedN(asked) {}

ScriptRanOut::ScriptRanOut(std::size_t held)
    : std::runtime_error("the draw script ran out after its " + std::to_string(held) + " draws"),
      draws(held) {}

std::optional<ScriptedDraw> parseScriptLine(std::string_view text, std::size_t line) {
    std::string_view rest = text;
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    const auto malformed = [&] { return ScriptLineMalformed(line, std::string(text)); };
    const auto n = readInt(rest);
    // A blank must end the first number: "14,3" stops at the comma and is refused, and "14" alone
    // leaves rest empty.
    if (!n || rest.empty() || !isBlank(rest.front())) throw malformed();
    const auto v = readInt(rest);
    // Trailing blanks are already gone, so anything left is extra text, as in "14 3 x". The upper
    // bound on n, with v below n, keeps both casts lossless.
    if (!v || !rest.empty() || *n < 1 || *n > std::numeric_limits<std::int16_t>::max() || *v < 0 ||
        *v >= *n)
        throw malformed();
    return ScriptedDraw{static_cast<std::int16_t>(*n), static_cast<std::int16_t>(*v)};
}

std::optional<ScriptedDraw> ScriptedSource::next() {
    if (!pending_.empty()) {
        const ScriptedDraw d = pending_.front();
        pending_.pop_front();
        ++line_;
        return d;
    }
    while (lines_ && std::getline(*lines_, text_)) {
        // A byte-order mark, as some editors write at the start of a text file, is no draw.
        if (!streamStarted_ && text_.starts_with("\xEF\xBB\xBF")) text_.erase(0, 3);
        streamStarted_ = true;
        // Blank lines are skipped but still counted, so numbers in errors match the stream's own
        // lines.
        if (const auto d = parseScriptLine(text_, ++line_)) return d;
    }
    return std::nullopt;
}

std::int16_t ScriptedSource::draw(std::int16_t n) {
    const auto d = next();
    if (!d) throw ScriptRanOut(used_);
    // The entry is already taken by now: a mismatch does not put it back.
    if (d->n != n) throw ScriptDrawMismatch(line_, d->n, n);
    ++used_;
    return d->value;
}

} // namespace marovel
