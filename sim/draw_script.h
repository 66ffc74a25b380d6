#pragma once
// Replays: every Draw(n) takes its value from a file of lines "n v" (0 <= v < n), read as the
// machine asks, so a long script costs no memory.

#include "machine/random_source.h"

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>

namespace marovel::sim {

// A script line that is not "n v" with 0 <= v < n.
class ScriptLineMalformed : public std::runtime_error {
  public:
    ScriptLineMalformed(std::size_t line, const std::string& text);
    std::size_t line;
};

// The machine asked for Draw(askedN) where the script's line holds a draw of another n.
class ScriptDrawMismatch : public std::runtime_error {
  public:
    ScriptDrawMismatch(std::size_t line, int scriptN, int askedN);
    std::size_t line;
    int scriptN, askedN;
};

// The machine asked for one draw more than the script holds.
class ScriptRanOut : public std::runtime_error {
  public:
    explicit ScriptRanOut(std::size_t draws);
    std::size_t draws; // the draws the script held
};

class DrawScriptSource final : public RandomSource {
  public:
    explicit DrawScriptSource(std::istream& in) : in_(in) {}
    std::int16_t draw(std::int16_t n) override;
    std::size_t drawsUsed() const { return used_; }

  private:
    std::istream& in_;
    std::string text_;
    std::size_t line_ = 0;
    std::size_t used_ = 0;
};

// Reads a script through once and returns the number of draws it holds; throws
// ScriptLineMalformed at the first bad line.
std::size_t checkDrawScript(std::istream& in);

} // namespace marovel::sim
