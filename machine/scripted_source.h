// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws given in advance: by the tests (push, or a list), or read from a stream of lines "n v"
// (0 <= v < n, one per Draw(n)) as the machine asks for them, so that a replay from a file, a
// pipe or a FIFO reads each line once and holds none of it.

#include "machine/random_source.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace marovel {

struct ScriptedDraw {
    std::int16_t n;
    std::int16_t value;
};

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

// One line of a script: nullopt for a blank line; throws ScriptLineMalformed (naming `line`)
// for anything but "n v" with 0 <= v < n, blanks around the numbers allowed.
std::optional<ScriptedDraw> parseScriptLine(std::string_view text, std::size_t line);

// Draws pushed (each counts as one line of the script) come first, then the lines of the
// stream, if there is one. A draw of another n than the machine asks for, a malformed line
// or the end of the script throw, and the machine's course stops there.
class ScriptedSource final : public RandomSource {
  public:
    ScriptedSource() = default;
    ScriptedSource(std::initializer_list<ScriptedDraw> draws) : pending_(draws) {}
    explicit ScriptedSource(std::istream& lines) : lines_(&lines) {}

    void push(std::int16_t n, std::int16_t value) { pending_.push_back({n, value}); }
    std::int16_t draw(std::int16_t n) override;

    // Pushed draws not yet taken.
    std::size_t remaining() const { return pending_.size(); }
    std::size_t used() const { return used_; }

  private:
    std::optional<ScriptedDraw> next();

    std::deque<ScriptedDraw> pending_;
    std::istream* lines_ = nullptr;
    std::string text_; // the line read last, its buffer kept between reads
    std::size_t line_ = 0;
    std::size_t used_ = 0;
    bool streamStarted_ = false; // the stream's first line has been read
};

} // namespace marovel
