// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted draws: pushed by tests, or read line by line from a stream as the machine asks.
#include "machine/scripted_source.h"

#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

namespace marovel {
namespace {

// A stream that can only be read forward, one character at a time, like a pipe: it cannot
// seek, and it tells how far it has been read.
class PipeBuffer final : public std::streambuf {
  public:
    // The text is moved in rather than viewed, so the buffer stays valid when the test passes a
    // literal.
    explicit PipeBuffer(std::string text) : text_(std::move(text)) {}
    std::size_t consumed() const { return pos_; }

  protected:
    // Offers a get area of a single character, so the stream has to come back here for each one.
    // That makes consumed() an exact measure of how far the reader has gone; a larger area would
    // hide reading ahead.
    int_type underflow() override {
        if (pos_ >= text_.size()) return traits_type::eof();
        current_ = text_[pos_];
        setg(&current_, &current_, &current_ + 1);
        // The count rises when a character is loaded, not when it is taken, so even a peek past
        // the end of a line would show in consumed().
        ++pos_;
        return traits_type::to_int_type(current_);
    }

  private:
    std::string text_;
    std::size_t pos_ = 0;
    char current_ = 0;
};

TEST(ScriptedSource, pushedDrawsComeInOrderAndAnotherNOrOneTooManyFails) {
    ScriptedSource s{{14, 4}, {12, 1}};
    s.push(9, 0);
    EXPECT_EQ(s.draw(14), 4);
    EXPECT_EQ(s.draw(12), 1);
    EXPECT_EQ(s.remaining(), 1u);
    try {
        s.draw(20);
        FAIL() << "a draw of another n must fail";
    } catch (const ScriptDrawMismatch& e) {
        EXPECT_EQ(e.line, 3u);
        EXPECT_EQ(e.scriptN, 9);
        EXPECT_EQ(e.askedN, 20);
        EXPECT_STREQ(
            e.what(),
            "draw script line 3: the line holds Draw(9) but the machine asked for Draw(20)");
    }
    try {
        // The mismatch above used up the entry for 9, so nothing is left here. It is not counted
        // as a draw, though: the error reports 2.
        s.draw(14);
        FAIL() << "the script has run out";
    } catch (const ScriptRanOut& e) {
        EXPECT_EQ(e.draws, 2u);
        EXPECT_STREQ(e.what(), "the draw script ran out after its 2 draws");
    }
}

TEST(ScriptedSource, aStreamIsReadOnlyAsFarAsTheMachineAsksAndNeverRewound) {
    PipeBuffer pipe("14 3\n\n  2 1  \r\n9 0\n");
    std::istream in(&pipe);
    ScriptedSource s(in);
    EXPECT_EQ(s.draw(14), 3);
    EXPECT_EQ(pipe.consumed(), 5u) << "only the first line";
    EXPECT_EQ(s.draw(2), 1);
    // The first line takes 5 characters, the blank one 1 and the third 9 with its blanks, the
    // carriage return and the newline: 15 in all.
    EXPECT_EQ(pipe.consumed(), 15u) << "the blank line and the third";
    try {
        s.draw(3);
        FAIL() << "a mismatch was expected";
    } catch (const ScriptDrawMismatch& e) {
        EXPECT_EQ(e.line, 4u) << "lines of the stream, blank ones counted";
        EXPECT_EQ(e.scriptN, 9);
        EXPECT_EQ(e.askedN, 3);
    }
    // The failed draw of 3 consumed the last line, so asking again does not find it, and used()
    // stays at the two draws that succeeded.
    EXPECT_THROW(s.draw(2), ScriptRanOut);
    EXPECT_EQ(s.used(), 2u);
}

TEST(ScriptedSource, pushedDrawsComeBeforeTheStream) {
    std::istringstream in("14 7\n");
    ScriptedSource s(in);
    s.push(12, 1);
    EXPECT_EQ(s.draw(12), 1);
    EXPECT_EQ(s.draw(14), 7);
}

TEST(ScriptedSource, aMalformedLineFailsWhenTheMachineReachesIt) {
    std::istringstream in("14 3\n12 x\n");
    ScriptedSource s(in);
    // This draw must succeed although a bad line follows: a line is parsed only when a draw needs
    // it, not when the source is built.
    EXPECT_EQ(s.draw(14), 3);
    try {
        s.draw(12);
        FAIL() << "a malformed line was expected";
    } catch (const ScriptLineMalformed& e) {
        EXPECT_EQ(e.line, 2u);
        EXPECT_STREQ(e.what(),
                     "draw script line 2: expected \"n v\" with 0 <= v < n, found \"12 x\"");
    }
}

TEST(ScriptLine, readsNAndVWithBlanksAroundAndRejectsEverythingElse) {
    struct Case {
        std::string_view text;
        std::optional<std::pair<int, int>> draw; // nullopt: blank
        bool malformed;
    };
    // The accepted extremes are the smallest n, 1, which leaves only the value 0, and the largest,
    // 32767, the top of the 16-bit integer a draw takes.
    const Case cases[] = {
        {"14 4", std::pair{14, 4}, false},   {" \t14\t 13 \r", std::pair{14, 13}, false},
        {"1 0", std::pair{1, 0}, false},     {"32767 32766", std::pair{32767, 32766}, false},
        {"", std::nullopt, false},           {" \t\r", std::nullopt, false},
        {"12", std::nullopt, true},          // one number
        {"12 0 3", std::nullopt, true},      // three
        {"14 x", std::nullopt, true},        // not a number
        {"14 14", std::nullopt, true},       // v not below n
        {"14 -1", std::nullopt, true},       // v negative
        {"0 0", std::nullopt, true},         // n not positive
        {"32768 0", std::nullopt, true},     // n beyond a draw's range
        {"14,4", std::nullopt, true},        // no blank between
        {"14 4 # four", std::nullopt, true}, // no comments
        {"+14 4", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // A blank line and a malformed one are different results: the first returns nullopt, the
        // second throws.
        if (c.malformed) {
            EXPECT_THROW(parseScriptLine(c.text, 1), ScriptLineMalformed);
            continue;
        }
        const auto d = parseScriptLine(c.text, 1);
        // This has to be an ASSERT: the lines below read c.draw, which must not be dereferenced
        // when the case expects a blank.
        ASSERT_EQ(d.has_value(), c.draw.has_value());
        if (d) {
            EXPECT_EQ(d->n, c.draw->first);
            EXPECT_EQ(d->value, c.draw->second);
        }
    }
}

} // namespace
} // namespace marovel
