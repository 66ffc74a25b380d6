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

// A register's own reading gives what reading its text gives.
TEST(Numbers, aRegisterReadsAsItsText) {
    for (const char* text :
         {"0", "9", "10", "13", "99", "-1", "1", "05", "", "7x", " 3", "+4", "-13", "1234567"}) {
        EXPECT_EQ(numericValue(Register(text)), numericValue(std::string_view(text))) << text;
    }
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
        {"0", "1"},
        {"8", "9"},
        {"9", "10"},
        {"1999", "2000"},
        {"-1", "0"},
        {"-12", "-11"},
        {"007", "8"},
        {"12abc", "13"},
        {"", "1"},
        {"abc", "1"},
        {" 41", "42"},
        {"999999999999999999", "1000000000000000000"},
        {"9223372036854775806", "9223372036854775807"}};
    for (auto [before, after] : cases) {
        std::string text = before;
        countUp(text);
        EXPECT_EQ(text, after) << '"' << before << '"';
        EXPECT_EQ(text, textOf(numericValue(before) + 1)) << '"' << before << '"';
    }
}

// A board label holds a counter as a number, yet reads as the text written into it and counts up
// as that text would: the counting in place on a text is the measure.
TEST(Numbers, aBoardLabelReadsAndCountsAsTheTextWrittenIntoIt) {
    const char* const texts[] = {"0",
                                 "7",
                                 "10",
                                 "-11",
                                 "359",
                                 "007",
                                 "-0",
                                 "+7",
                                 " 41",
                                 "12abc",
                                 "",
                                 "abc",
                                 "3.5",
                                 "ポイント",
                                 "9223372036854775806",
                                 "-9223372036854775797"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("\"") + text + '"');
        BoardLabel label(text);
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(label, text);
        EXPECT_EQ(numericValue(label), numericValue(text));
        std::string counted = text;
        countUp(counted);
        label.add(1);
        EXPECT_EQ(label.text(), counted);
        EXPECT_EQ(numericValue(label), numericValue(counted));
        BoardLabel written;
        written = text;
        written.add(-11);
        EXPECT_EQ(written.text(), textOf(numericValue(text) - 11));
    }
}

// At the ends of the 64-bit range a label reads as its text reads, digits beyond it saturating.
TEST(Numbers, aBoardLabelAtTheEndsOfTheRangeReadsAsItsText) {
    for (const char* text : {"99999999999999999999", "-9223372036854775808", "9223372036854775807",
                             "-99999999999999999999"}) {
        SCOPED_TRACE(text);
        BoardLabel label(text);
        EXPECT_EQ(label, text);
        EXPECT_EQ(numericValue(label), numericValue(text));
    }
    BoardLabel least;
    least.setValue(INT64_MIN);
    EXPECT_EQ(least, "-9223372036854775808");
    EXPECT_EQ(numericValue(least), numericValue("-9223372036854775808"));
    BoardLabel greatest;
    greatest.setValue(INT64_MAX);
    greatest.add(1);
    EXPECT_EQ(greatest, "-9223372036854775808") << "wraps round, as the text of the sum";
}

// Two labels are equal when their texts are, however each came to hold its text.
TEST(Numbers, boardLabelsAreEqualWhenTheirTextsAre) {
    BoardLabel counted;
    for (int k = 0; k < 12; ++k)
        counted.add(1);
    BoardLabel written("12"), set;
    set.setValue(12);
    EXPECT_EQ(counted, written);
    EXPECT_EQ(counted, set);
    EXPECT_EQ(counted.text(), "12");
    EXPECT_NE(BoardLabel("012"), written) << "the same number, another text";
    EXPECT_NE(BoardLabel("12 "), written);
    EXPECT_EQ(BoardLabel("abc"), BoardLabel("abc"));
    EXPECT_EQ(BoardLabel(), BoardLabel("0"));
    written = "ノーマル当たり";
    EXPECT_EQ(written, "ノーマル当たり");
    EXPECT_EQ(numericValue(written), 0);
}

} // namespace
} // namespace marovel
