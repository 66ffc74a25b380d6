// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/numbers.h"

#include <gtest/gtest.h>

namespace marovel {
namespace {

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
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-11}, std::int64_t{359}, INT64_MAX,
                               INT64_MIN, std::int64_t{7}}) {
        setText(text, value);
        EXPECT_EQ(text, textOf(value));
    }
    for (int s = 0; s < 14; ++s)
        EXPECT_EQ(symbolText(s), textOf(s));
}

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

} // namespace
} // namespace marovel
