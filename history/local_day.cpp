// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/local_day.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace marovel::history {
namespace {

namespace chr = std::chrono;

// Turns local dates and clock times into UTC milliseconds and back. Date arithmetic and validity
// go through std::chrono's calendar, which knows no time zone; mktime and localtime_r alone bring
// in the local one. Texts pass through parseDate first, so the conversions behind it get only real
// dates.
chr::year_month_day calendarDate(const LocalDate& d) {
    return chr::year{d.year} / chr::month{static_cast<unsigned>(d.month)} /
           chr::day{static_cast<unsigned>(d.day)};
}

// tm counts years from 1900 and months from 0; mktime gives seconds, hence the factor of 1000.
std::int64_t localTimeMs(const LocalDate& d, int hour = 0, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1; // let the zone say whether summer time holds at that midnight
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

} // namespace

std::optional<LocalDate> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // The whole field must be used up, so "1x" fails. from_chars does take a minus sign; the lower
    // bounds below turn "-1" away.
    const auto number = [&](std::size_t at, std::size_t len) -> std::optional<int> {
        int v = 0;
        const char* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, first + len, v);
        if (ec != std::errc() || end != first + len) return std::nullopt;
        return v;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // ok() knows month lengths and leap years: 2023-02-29 fails, 2024-02-29 passes.
    if (!y || !m || !d || *y < 1970 || *m < 1 || *d < 1 || !calendarDate({*y, *m, *d}).ok())
        return std::nullopt;
    return LocalDate{*y, *m, *d};
}

std::optional<std::int64_t> parseLocalTime(std::string_view text) {
    const auto date = parseDate(text.substr(0, 10));
    if (!date) return std::nullopt;
    if (text.size() == 10) return localTimeMs(*date);
    // Gives -1 for anything but two digits, which the range check below refuses.
    const auto two = [&](std::size_t at) -> int {
        if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
            !std::isdigit(static_cast<unsigned char>(text[at + 1])))
            return -1;
        return (text[at] - '0') * 10 + (text[at + 1] - '0');
    };
    if ((text.size() != 16 && text.size() != 19) || text[10] != 'T' || text[13] != ':')
        return std::nullopt;
    const int h = two(11), m = two(14);
    int s = 0;
    if (text.size() == 19) {
        if (text[16] != ':') return std::nullopt;
        s = two(17);
    }
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    const std::int64_t at = localTimeMs(*date, h, m, s);
    // A time the clocks skipped on the night summer time began (02:30 in Berlin) is no moment:
    // mktime would move it an hour on without a word.
    const std::time_t t = static_cast<std::time_t>(at / 1000);
    // Converted back, the moment must show the same hour, minute and day; a skipped time does not.
    std::tm back{};
    localtime_r(&t, &back);
    if (back.tm_hour != h || back.tm_min != m || back.tm_mday != date->day) return std::nullopt;
    return at;
}

bool skippedLocalTime(std::string_view text) {
    if (parseLocalTime(text)) return false;
    // Of the right form, with the hour taken an hour back: a time the clocks went past.
    if (text.size() < 16 || !parseDate(text.substr(0, 10))) return false;
    std::string earlier(text);
    if (earlier[11] < '0' || earlier[11] > '2' || earlier[12] < '0' || earlier[12] > '9')
        return false;
    const int h = (earlier[11] - '0') * 10 + (earlier[12] - '0');
    // Hour 0 is refused, as an hour back would fall on the day before.
    if (h == 0 || h > 23) return false;
    // Both digits are rewritten: 02:30 is tried as 01:30, and 20:00 as 19:00.
    earlier[11] = static_cast<char>('0' + (h - 1) / 10);
    earlier[12] = static_cast<char>('0' + (h - 1) % 10);
    return parseLocalTime(earlier).has_value();
}

std::string formatDate(const LocalDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

LocalDate localDateOf(std::int64_t utcMs) {
    // Division rounds towards zero: -1 ms gives 0 and must become -1, the last second of 1969 in
    // UTC.
    std::int64_t s = utcMs / 1000;
    if (utcMs % 1000 < 0) --s; // floor for times before 1970
    const std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string formatClock(std::int64_t utcMs) {
    std::int64_t s = utcMs / 1000;
    if (utcMs % 1000 < 0) --s;
    const std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[8];
    // The remainders hold each number to two digits, so the text and its end fit the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d", tm.tm_hour % 100, tm.tm_min % 100);
    return text;
}

// Counts in calendar days, carrying over months and years: 31 January plus 1 is 1 February.
// Negative days go back.
LocalDate addDays(const LocalDate& date, int days) {
    const chr::year_month_day d{chr::sys_days{calendarDate(date)} + chr::days{days}};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

// Takes two midnights rather than adding 24 hours, so a day the clocks change comes out at 23 or
// 25 hours where they move by one.
DayRange dayRange(const LocalDate& date) {
    return {localTimeMs(date), localTimeMs(addDays(date, 1))};
}

} // namespace marovel::history
