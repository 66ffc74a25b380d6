// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/form.h"
#include "machine/numbers.h"

#include <gtest/gtest.h>

namespace marovel {
namespace {

// Checks the conversions between numbers and the decimal texts in which the form keeps its
// counters and registers. Numbers are written as a new text, over an old one, or as a register;
// they are read back leniently, and a counter can be raised in place. The tests hold these ways
// against each other, so that a text gives the same number and the same comparison whichever way
// it was made.
TEST(Numbers, textOfANumberIsItsShortestDecimalText) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},     {10, "10"},         {-11, "-11"},
        {359, "359"}, {-12345, "-12345"}, {9'000'000'000'000LL, "9000000000000"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(textOf(value), text) << value;
}

TEST(Numbers, textsWrittenInPlaceAndSymbolTextsAreTheSameTexts) {
    // Written over a longer and a shorter text, and at both ends of the range.
    std::string text = "ノーマル当たり";
    // The order makes the text shrink and grow between writes: 0 over the long Japanese text, -11
    // over 0, and at the end 7 over the 20 characters of INT64_MIN. A character left over from a
    // longer text would show.
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-11}, std::int64_t{359}, INT64_MAX,
                               INT64_MIN, std::int64_t{7}}) {
        setText(text, value);
        EXPECT_EQ(text, textOf(value));
    }
    for (int s = 0; s < 14; ++s)
        EXPECT_EQ(symbolRegister(s), textOf(s));
}

// A register compares as the text it holds, whatever it held before.
TEST(Numbers, aRegisterIsTheTextWrittenLast) {
    // Writing "1" over "13" leaves a shorter text; the old second digit must not take part in the
    // comparison.
    Register r("13");
    r = "1";
    EXPECT_EQ(r, Register("1"));
    EXPECT_EQ(r, symbolRegister(1));
    EXPECT_EQ(numericValue(r), 1);
    r = "-1";
    EXPECT_NE(r, symbolRegister(1));
    EXPECT_EQ(numericValue(r), -1);
    r = "";
    EXPECT_EQ(r, Register());
}

// The reading skips leading spaces, takes an optional sign and then digits up to the first other
// character. With no digit right after the sign the result is 0, and too large a number stops at
// INT64_MAX.
TEST(Numbers, numericValueReadsTheNumberAtTheStart) {
    const std::pair<const char*, std::int64_t> cases[] = {{"0", 0},
                                                          {"13", 13},
                                                          {"-1", -1},
                                                          {"  42", 42},
                                                          {"+7", 7},
                                                          {"-11", -11},
                                                          {"12abc", 12},
                                                          {"3.75", 3},
                                                          {"-4.2x", -4},
                                                          {"abc", 0},
                                                          {"", 0},
                                                          {"-", 0},
                                                          {" - 5", 0},
                                                          {"9223372036854775807", INT64_MAX},
                                                          {"99999999999999999999", INT64_MAX}};
    for (auto [text, value] : cases)
        EXPECT_EQ(numericValue(text), value) << '"' << text << '"';
}

TEST(Numbers, countersCountAcrossADigitAndAcrossZero) {
    EXPECT_EQ(textOf(numericValue("9") + 1), "10");
    EXPECT_EQ(textOf(numericValue("-1") + 1), "0");
    EXPECT_EQ(textOf(numericValue("-11") + 370), "359");
}

TEST(Numbers, countingUpInPlaceGivesWhatReadingAndWritingGives) {
    // Plain counts tick over digit by digit; the rest (a sign, a leading zero, trailing text,
    // the limit) are read and written anew.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"},       {"8", "9"},          {"9", "10"},
        {"1999", "2000"}, {"-1", "0"},         {"-12", "-11"},
        {"007", "8"},     {"12abc", "13"},     {"", "1"},
        {"abc", "1"},     {" 41", "42"},       {"999999999999999999", "1000000000000000000"},
        {"9223372036854775806", "9223372036854775807"}};
    for (auto [before, after] : cases) {
        std::string text = before;
        countUp(text);
        EXPECT_EQ(text, after) << '"' << before << '"';
        // Ties counting in place to reading, adding and writing. The table ends with INT64_MAX -
        // 1, because one more would overflow the addition here.
        EXPECT_EQ(text, textOf(numericValue(before) + 1)) << '"' << before << '"';
    }
}

} // namespace
} // namespace marovel
