#include "sim/draw_script.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace marovel::sim {
namespace {

struct Line {
    std::int16_t n, v;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::optional<int> readInt(std::string_view& rest) {
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc{} || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return value;
}

// nullopt for an empty line; throws for a malformed one.
std::optional<Line> parse(const std::string& text, std::size_t line) {
    std::string_view rest = text;
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    const auto n = readInt(rest);
    if (!n || rest.empty() || !isBlank(rest.front())) throw ScriptLineMalformed(line, text);
    const auto v = readInt(rest);
    if (!v || !rest.empty() || *n < 1 || *n > std::numeric_limits<std::int16_t>::max() || *v < 0 ||
        *v >= *n)
        throw ScriptLineMalformed(line, text);
    return Line{static_cast<std::int16_t>(*n), static_cast<std::int16_t>(*v)};
}

} // namespace

ScriptLineMalformed::ScriptLineMalformed(std::size_t lineNumber, const std::string& text)
    : std::runtime_error("draw script line " + std::to_string(lineNumber) +
                         ": expected \"n v\" with 0 <= v < n, found \"" + text + "\""),
      line(lineNumber) {}

ScriptDrawMismatch::ScriptDrawMismatch(std::size_t lineNumber, int script, int asked)
    : std::runtime_error("draw script line " + std::to_string(lineNumber) +
                         ": the line holds Draw(" + std::to_string(script) +
                         ") but the machine asked for Draw(" + std::to_string(asked) + ")"),
      line(lineNumber), scriptN(script), askedN(asked) {}

ScriptRanOut::ScriptRanOut(std::size_t held)
    : std::runtime_error("the draw script ran out after its " + std::to_string(held) + " draws"),
      draws(held) {}

std::int16_t DrawScriptSource::draw(std::int16_t n) {
    while (std::getline(in_, text_)) {
        ++line_;
        const auto next = parse(text_, line_);
        if (!next) continue;
        if (next->n != n) throw ScriptDrawMismatch(line_, next->n, n);
        ++used_;
        return next->v;
    }
    throw ScriptRanOut(used_);
}

std::size_t checkDrawScript(std::istream& in) {
    std::string text;
    std::size_t line = 0, draws = 0;
    while (std::getline(in, text))
        if (parse(text, ++line)) ++draws;
    return draws;
}

} // namespace marovel::sim
