// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine window's layout: where every control stands, its font, colour and fixed text, in
// twips from the top-left corner of the client area, as the window opens. The machine moves
// some of them later (reels, group notice); those changes come from the control model.

#include "machine/form.h"
#include "rules/machine_file.h"

#include <QRectF>
#include <array>
#include <cstdint>
#include <string_view>

namespace marovel::view {

inline constexpr double kTwipsPerPixel = 15.0;

constexpr double px(std::int32_t twips) {
    return twips / kTwipsPerPixel;
}
constexpr QRectF twipsRect(std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) {
    return {px(left), px(top), px(width), px(height)};
}

// The client area: 707 x 687 pixels at 96 dots per inch.
inline constexpr std::int32_t kClientWidth = 10605, kClientHeight = 10305;

// The five faces, by the names the system knows them; fonts.h maps them to substitutes.
enum class Face : std::uint8_t {
    PGothic,     // "ＭＳ Ｐゴシック", proportional gothic
    Brush,       // "HG正楷書体-PRO", brush script
    HeavyGothic, // "HG創英角ｺﾞｼｯｸUB"
    PopS,        // "HGS創英角ﾎﾟｯﾌﾟ体", pop-style display face
    Pop,         // "HG創英角ﾎﾟｯﾌﾟ体"
};

struct FontStyle {
    Face face;
    double points;
    bool bold = false;
    bool italic = false;
};

// A label: transparent background, centred text. An auto-size label takes the size of its text
// in its font and keeps its top-left corner; the width and height here are those of the text
// in the named face, a fixed box for the others.
struct LabelLayout {
    std::string_view text; // UTF-8; empty where the control model holds the text
    std::int32_t left, top, width, height;
    FontStyle font;
    Rgb color;
    bool autoSize;
};

inline constexpr FontStyle kTitleFont{Face::Brush, 36, true, false};
inline constexpr FontStyle kCreditFont{Face::PGothic, 20.25, true, true};
inline constexpr FontStyle kSubtitleFont{Face::PGothic, 18, true, true};

// Tai(0) .. Tai(6): the title line, a credit line and a subtitle. Their colour is in the model.
inline constexpr std::array<LabelLayout, 7> kTai{{
    {"大地", 1522, 630, 1485, 720, kTitleFont, kTitleUnlit, true},
    {"と", 3007, 630, 735, 720, kTitleFont, kTitleUnlit, false},
    {"青空", 3742, 630, 1485, 720, kTitleFont, kTitleUnlit, true},
    {" in ", 5227, 600, 1185, 720, kTitleFont, kTitleUnlit, true},
    {"Marovel", 6277, 660, 2805, 720, kTitleFont, kTitleUnlit, true},
    {"© Marovel project", 3600, 1440, 3405, 405, kCreditFont, kTitleUnlit, true},
    {"Marovel群予告 再抽選搭載", 3360, 2010, 3885, 360, kSubtitleFont, kTitleUnlit, true},
}};

// Siyou(0) .. Siyou(2): fixed texts along the top edge, the machine's claims as its rules
// declare them.
inline constexpr FontStyle kSiyouFont{Face::PGothic, 11.25, true, false};
inline constexpr std::array<LabelLayout, 3> kSiyou{{
    {kMarovel.labels.odds, 1155, 90, 3495, 225, kSiyouFont, 0x0000FF, true},
    {kMarovel.labels.kakuhenShare, 5115, 90, 2565, 225, kSiyouFont, 0x0000FF, true},
    {kMarovel.labels.payout, 8145, 90, 1305, 225, kSiyouFont, 0x0000FF, true},
}};

// The texts of Siyou(0) .. Siyou(2): the claims of the machine played, in the boxes above.
inline std::string_view siyouText(std::size_t i) {
    const Labels& l = playedRules().labels;
    return i == 0 ? l.odds : i == 1 ? l.kakuhenShare : l.payout;
}

// The kakuhen sign below the centre reel; hidden at start.
inline constexpr LabelLayout kKaku{
    "確  変  中", 4470, 5760, 1665, 315, {Face::HeavyGothic, 15.75, false, true}, 0xFFFF00, true};

// Date1(0) .. Date1(23): the statistics board. The texts are in the model; captions are
// auto-size, counters keep a fixed box and centre whatever number they hold.
inline constexpr FontStyle kBoardFont{Face::PGothic, 11.25, false, false};
inline constexpr Rgb kBoardColor = 0xFFFF80, kRelotteryColor = 0xFF8080;
namespace detail {
constexpr LabelLayout caption(std::int32_t left, std::int32_t top, std::int32_t width,
                              Rgb color = kBoardColor) {
    return {{}, left, top, width, 225, kBoardFont, color, true};
}
constexpr LabelLayout leftCounter(std::int32_t top, Rgb color = kBoardColor) {
    return {{}, 1530, top, 615, 285, kBoardFont, color, false};
}
constexpr LabelLayout rightCounter(std::int32_t top) {
    return {{}, 4320, top, 525, 285, kBoardFont, kBoardColor, false};
}
} // namespace detail
inline constexpr std::array<LabelLayout, board::kLabelCount> kDate1{{
    detail::caption(150, 8652, 915),                   // 0 games
    detail::caption(2250, 8340, 1425),                 // 1 normal hits
    detail::caption(2250, 8655, 1485),                 // 2 normal misses
    detail::caption(2250, 8970, 1485),                 // 3 super hits
    detail::caption(2250, 9270, 1545),                 // 4 super misses
    detail::caption(2250, 9585, 1935),                 // 5 notice super hits
    detail::caption(2250, 9900, 1995),                 // 6 notice super misses
    detail::caption(150, 8964, 1275),                  // 7 dry spell
    detail::caption(150, 9276, 1065),                  // 8 kakuhen jackpots
    detail::caption(150, 9900, 1065),                  // 9 normal jackpots
    detail::leftCounter(8652),                         // 10
    detail::leftCounter(8964),                         // 11
    detail::leftCounter(9276),                         // 12
    detail::leftCounter(9900),                         // 13
    detail::rightCounter(8340),                        // 14
    detail::rightCounter(8652),                        // 15
    detail::rightCounter(8964),                        // 16
    detail::rightCounter(9276),                        // 17
    detail::rightCounter(9588),                        // 18
    detail::rightCounter(9900),                        // 19
    detail::caption(150, 8340, 765),                   // 20 points
    detail::leftCounter(8340),                         // 21
    detail::caption(150, 9588, 1155, kRelotteryColor), // 22 re-lotteries
    detail::leftCounter(9588, kRelotteryColor),        // 23
}};

// Mei(0) .. Mei(5): the names of the group-notice pictures. Their Left is in the model.
inline constexpr FontStyle kMeiFont{Face::PopS, 14.25, false, false};
inline constexpr Rgb kMeiColor = 0x400040;
inline constexpr std::array<LabelLayout, 6> kMei{{
    {"ぶた丼", parade::MeiParkedLeft[0], 3930, 885, 285, kMeiFont, kMeiColor, true},
    {"メークイン", parade::MeiParkedLeft[1], 5040, 1455, 285, kMeiFont, kMeiColor, true},
    {"牧草ロール", parade::MeiParkedLeft[2], 2580, 1455, 285, kMeiFont, kMeiColor, true},
    {"えぞリス", parade::MeiParkedLeft[3], 3990, 1155, 285, kMeiFont, kMeiColor, true},
    {"極上水", parade::MeiParkedLeft[4], 2520, 885, 285, kMeiFont, kMeiColor, true},
    {"とうきび", parade::MeiParkedLeft[5], 4020, 1155, 285, kMeiFont, kMeiColor, true},
}};

// Waku2(0) .. Waku2(2): the frames, centred on the reels' home boxes, 390 twips beyond them.
inline constexpr std::array<std::int32_t, 3> kFrameLeft{1950, 4320, 6690};
inline constexpr std::int32_t kFrameTop = 3390, kFrameSize = 2055;

// The buttons and the text box, above everything else.
struct WidgetPlace {
    std::string_view text;
    std::int32_t left, top, width, height;
    FontStyle font;
};
inline constexpr FontStyle kButtonFont{Face::Pop, 9.75, false, false};
inline constexpr Rgb kButtonFace = 0x00FFFF;
inline constexpr WidgetPlace kStart{"Start", 9780, 1980, 675, 375, kButtonFont};
inline constexpr WidgetPlace kEnd{"End", 9780, 2460, 675, 375, kButtonFont};
// Text1: no border, yellow, black centred text. The project has no site of its own, so the
// address lies under a domain reserved for examples.
inline constexpr WidgetPlace kText1{"https://marovel.example/",         6600, 10020, 3975, 255,
                                    {Face::PGothic, 11.25, true, false}};
inline constexpr Rgb kText1Back = 0xFFFF00, kText1Color = 0x000000;

} // namespace marovel::view
