// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Local calendar days, as the hall counts them: from local midnight to the next local midnight,
// however long that is on a day the clocks change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marovel::history {

struct LocalDate {
    int year = 1970, month = 1, day = 1;
    bool operator==(const LocalDate&) const = default;
};

struct DayRange {
    std::int64_t fromMs = 0, toMs = 0; // UTC ms, [from, to)
};

// "YYYY-MM-DD" naming a real date; nullopt for anything else.
std::optional<LocalDate> parseDate(std::string_view text);
std::string formatDate(const LocalDate& date);

// "YYYY-MM-DD" (local midnight), "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" in local time,
// as UTC ms; nullopt for anything else.
std::optional<std::int64_t> parseLocalTime(std::string_view text);
// A text of the right form naming a local time the clocks skipped (summer time beginning).
bool skippedLocalTime(std::string_view text);

LocalDate localDateOf(std::int64_t utcMs);
// "HH:MM" in local time.
std::string formatClock(std::int64_t utcMs);
LocalDate addDays(const LocalDate& date, int days);
DayRange dayRange(const LocalDate& date);

} // namespace marovel::history
