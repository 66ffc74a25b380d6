// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace marovel {

// Converts between whole numbers and the decimal text that the machine's counters are kept in.
// Writing goes through a small stack buffer into the caller's string, and reading tries plain
// digits first before handling blanks, signs and very long input. Counting up edits plain digits
// directly and otherwise reads, adds one and rewrites.
std::string textOf(std::int64_t value) {
    return std::to_string(value);
}

void setText(std::string& text, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign; to_chars adds no terminator, so
    // the length comes from its end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.assign(digits, static_cast<std::size_t>(end - digits));
}

void countUp(std::string& text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Plain: digits only, no leading zero, too few to reach the limit.
    const bool plain = !text.empty() && text.size() < 19 && (text[0] != '0' || text.size() == 1) &&
                       std::all_of(text.begin(), text.end(), digit);
    if (!plain) {
        // Empty text reads as 0 and becomes "1"; "007" becomes "8".
        setText(text, numericValue(text) + 1);
        return;
    }
    // Carries from the right: "199" turns both nines to 0 and stops at "200".
    for (std::size_t k = text.size(); k-- > 0;) {
        if (text[k] != '9') {
            ++text[k];
            return;
        }
        text[k] = '0';
    }
    // Reached only when every digit was 9: "99" is now "00" and becomes "100".
    text.insert(text.begin(), '1');
}

std::int64_t numericValue(std::string_view text) {
    // Mostly a plain count: digits only, too few to pass the limit.
    if (!text.empty() && text.size() <= 18) {
        std::uint64_t count = 0;
        std::size_t k = 0;
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
            count = count * 10 + static_cast<std::uint64_t>(text[k] - '0');
        if (k == text.size()) return static_cast<std::int64_t>(count);
    }
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // The index moves past the sign only if there is one.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t magnitude = 0;
    // Eighteen digits never pass the limit; only further ones are checked against it.
    const std::size_t unchecked = std::min(text.size(), i + 18);
    for (; i < unchecked && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests for overflow before multiplying. After 922337203685477580, a 7 still fits exactly,
        // but an 8 gives the limit, and further digits keep it there.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

} // namespace marovel
