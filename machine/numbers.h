// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marovel {

// Counters and registers hold numbers as text.

// The shortest decimal text of a whole number: no point, no leading zero, no plus sign.
std::string textOf(std::int64_t value);
// The same, written into `text` in place: its buffer is reused, no new string is made.
void setText(std::string& text, std::int64_t value);
// One more than the number at the start of `text`, written into it: setText(text,
// numericValue(text) + 1), but a plain count just ticks over in place, digit by digit.
void countUp(std::string& text);

// The number at the start of a text: leading blanks skipped, then an optional sign, digits and
// an optional decimal part; whatever follows is ignored, and a text that does not begin with a
// number reads as 0. The machine only ever reads whole numbers it wrote itself, so the value is
// whole: a decimal part is read and dropped. Digits beyond the 64-bit range saturate.
std::int64_t numericValue(std::string_view text);

} // namespace marovel
