#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace marovel {

// The 44 timers of the machine window. The order is the one of the timer table;
// the names are the timers' own.
enum class TimerId : std::uint8_t {
    Timer8,
    Timer1,
    Timer2,
    Timer3,
    Timer4,
    Timer5,
    Timer6,
    Timer22,
    Timer7,
    Hit,
    Out,
    Hit1,
    Hit11,
    Hit12,
    Hit2,
    Hit20,
    Hit21,
    Hit22,
    Hit23,
    Hit3,
    Hit32,
    Hit33,
    Hit4,
    Hit42,
    Hit43,
    Hit44,
    Hit45,
    Out1,
    Out11,
    Out12,
    Out2,
    Out22,
    Out23,
    Tkaku2,
    Tkaku,
    Resel1,
    Resel2,
    Hitiv1,
    Hitiv3,
    Hitiv2,
    Sp,
    Ttai,
    Ttai2,
    Gungo,
};

inline constexpr std::size_t kTimerCount = 44;

struct TimerEntry {
    std::string_view name;
    std::int32_t startInterval; // ms, as the window opens
};

inline constexpr std::array<TimerEntry, kTimerCount> kTimerTable{{
    {"Timer8", 1500}, {"Timer1", 30},   {"Timer2", 30},   {"Timer3", 30},   {"Timer4", 2000},
    {"Timer5", 1000}, {"Timer6", 1000}, {"Timer22", 40},  {"Timer7", 1},    {"Hit", 1},
    {"Out", 1},       {"Hit1", 2000},   {"Hit11", 3000},  {"Hit12", 1},     {"Hit2", 2000},
    {"Hit20", 3000},  {"Hit21", 1},     {"Hit22", 1000},  {"Hit23", 1000},  {"Hit3", 2000},
    {"Hit32", 3000},  {"Hit33", 1},     {"Hit4", 2000},   {"Hit42", 3000},  {"Hit43", 1},
    {"Hit44", 1000},  {"Hit45", 1000},  {"Out1", 2000},   {"Out11", 3000},  {"Out12", 1},
    {"Out2", 2000},   {"Out22", 3000},  {"Out23", 1},     {"Tkaku2", 3000}, {"Tkaku", 1000},
    {"Resel1", 1500}, {"Resel2", 1500}, {"Hitiv1", 1500}, {"Hitiv3", 5600}, {"Hitiv2", 700},
    {"Sp", 70},       {"Ttai", 700},    {"Ttai2", 100},   {"Gungo", 10},
}};

constexpr std::size_t index(TimerId id) {
    return static_cast<std::size_t>(id);
}
constexpr TimerId timerAt(std::size_t i) {
    return static_cast<TimerId>(i);
}
constexpr std::string_view name(TimerId id) {
    return kTimerTable[index(id)].name;
}

// The polling stages: Interval 1, and on a tick whose stop condition does not hold
// they change nothing.
inline constexpr std::array<TimerId, 6> kPollingStages{
    TimerId::Hit12, TimerId::Hit21, TimerId::Hit33, TimerId::Hit43, TimerId::Out12, TimerId::Out23};

} // namespace marovel
