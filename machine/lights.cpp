// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Title lights (a chase along Tai(0)..Tai(6) during a game, a flash from a reach on) and frame
// lights (fast during a super reach, slow during the jackpot display).
#include "machine.h"

#include <array>

namespace marovel {

namespace {
// The seven title labels all in one colour, copied whole: cheaper than a fill at every tick.
using TitleRow = std::array<Rgb, 7>;
constexpr TitleRow kUnlitRow{kTitleUnlit, kTitleUnlit, kTitleUnlit, kTitleUnlit,
                             kTitleUnlit, kTitleUnlit, kTitleUnlit};
constexpr TitleRow kLitRow{kTitleLit, kTitleLit, kTitleLit, kTitleLit,
                           kTitleLit, kTitleLit, kTitleLit};
} // namespace

void Machine::Ttai() {
    form_.taiColor = kUnlitRow;
    form_.taiColor[static_cast<std::size_t>(form_.taiCount % 7)] = kTitleLit;
    form_.taiCount += 1;
}

void Machine::Ttai2() {
    // Only Tai(0) is looked at; all seven follow it.
    form_.taiColor = form_.taiColor[0] == kTitleUnlit ? kLitRow : kUnlitRow;
}

void Machine::Sp() {
    for (Frame& f : form_.waku2)
        f.visible = true;
    for (Frame& f : form_.waku2) {
        if (f.backColor == kFrameRest)
            f.backColor = kFrameLit;
        else if (f.backColor == kFrameLit)
            f.backColor = kFrameRest;
    }
}

void Machine::Hitiv2() {
    for (Frame& f : form_.waku2)
        f.visible = true;
    for (Frame& f : form_.waku2)
        f.backColor = f.backColor == kFrameRest ? kFrameLit : kFrameRest;
}

// --- runs of ticks at once, each ending as its ticks one by one ---

namespace {

Rgb titleFlipped(Rgb c) {
    return c == kTitleUnlit ? kTitleLit : kTitleUnlit;
}

} // namespace

void Machine::TtaiRun(std::int64_t ticks) {
    form_.taiColor = kUnlitRow;
    form_.taiColor[static_cast<std::size_t>((form_.taiCount + ticks - 1) % 7)] = kTitleLit;
    form_.taiCount = static_cast<std::int32_t>(form_.taiCount + ticks);
}

void Machine::Ttai2Run(std::int64_t ticks) {
    // The first tick makes all seven lit or unlit; each further tick flips them.
    Rgb c = titleFlipped(form_.taiColor[0]);
    if ((ticks - 1) % 2 == 1) c = titleFlipped(c);
    form_.taiColor = c == kTitleLit ? kLitRow : kUnlitRow;
}

void Machine::SpRun(std::int64_t ticks) {
    for (Frame& f : form_.waku2)
        f.visible = true;
    if (ticks % 2 == 0) return;
    for (Frame& f : form_.waku2) {
        if (f.backColor == kFrameRest)
            f.backColor = kFrameLit;
        else if (f.backColor == kFrameLit)
            f.backColor = kFrameRest;
    }
}

void Machine::Hitiv2Run(std::int64_t ticks) {
    for (Frame& f : form_.waku2) {
        f.visible = true;
        // The first tick makes it lit or at rest; each further tick flips it.
        f.backColor = f.backColor == kFrameRest ? kFrameLit : kFrameRest;
        if ((ticks - 1) % 2 == 1) f.backColor = f.backColor == kFrameRest ? kFrameLit : kFrameRest;
    }
}

} // namespace marovel
