// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement.h"

#include <algorithm>

namespace marovel::view {

// Tries the places in order and returns at the first that fits. Widths and heights here are client
// sizes; extraW and extraH are added wherever the whole frame has to fit.
CounterPlace counterPlace(const QRect& machineFrame, const QRect& area, const QList<QRect>& areas,
                          std::optional<QRect> remembered, const QMargins& frame, QSize minimum,
                          bool machineMovable) {
    const int extraW = frame.left() + frame.right(), extraH = frame.top() + frame.bottom();
    if (remembered) {
        // The size is raised to the minimum before the test, so what is tested is what would be
        // opened. A place on a screen since removed, or one spanning two screens, lies in no
        // single area and falls through.
        const QSize client = remembered->size().expandedTo(minimum);
        const QRect outer(remembered->topLeft(), client + QSize(extraW, extraH));
        for (const QRect& a : areas)
            if (a.contains(outer)) return {{remembered->topLeft(), client}, std::nullopt};
    }
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined. An area 768 high with 30 of frame gives 738 instead of 900.
    const int height = std::clamp(kCounterNatural.height(), 1, std::max(1, area.height() - extraH));
    const int natural = kCounterNatural.width();
    const int narrowest = std::clamp(minimum.width(), 1, natural);
    const auto top = [&](const QRect& machine) {
        // Lines the counter up with the machine's top unless it would then run off the bottom: in
        // an area from 0 to 1080, with height 900 and 30 of frame, a machine at 200 gives 150.
        return std::clamp(machine.top(), area.top(),
                          std::max(area.top(), area.bottom() + 1 - height - extraH));
    };
    constexpr int gap = 8;
    // The client widths that fit right and left of the machine as it stands.
    const int right = area.right() + 1 - (machineFrame.right() + 1 + gap) - extraW;
    // Either width may be negative when the machine reaches past that side; the comparisons below
    // then rule the side out.
    const int left = machineFrame.left() - gap - area.left() - extraW;
    const auto beside = [&](bool onRight, int width, const QRect& machine) -> QRect {
        const int x = onRight ? machine.right() + 1 + gap : machine.left() - gap - width - extraW;
        return {QPoint(x, top(machine)), QSize(width, height)};
    };
    if (right >= natural) return {beside(true, natural, machineFrame), std::nullopt};
    if (left >= natural) return {beside(false, natural, machineFrame), std::nullopt};
    // With 400 free on the right and 430 on the left, neither takes the natural 480, so the
    // counter goes left at 430. A tie goes right.
    if (std::max(right, left) >= narrowest)
        return {beside(right >= left, std::max(right, left), machineFrame), std::nullopt};
    // The two side by side, centred together on the screen, the machine at its own height.
    const int room = area.width() - machineFrame.width() - gap - extraW;
    if (machineMovable && room >= narrowest) {
        // As width never exceeds room, the pair always fits the area. An area 1280 wide, a machine
        // of 860 and 2 of frame leave 410; the pair is then 860 + 8 + 410 + 2 = 1280 and the
        // machine starts at the left edge.
        const int width = std::min(room, natural);
        const int pair = machineFrame.width() + gap + width + extraW;
        QRect machine = machineFrame;
        // moveLeft() shifts the frame and keeps its size, where setLeft() would stretch it. This
        // is the only branch that asks the caller to move the machine.
        machine.moveLeft(area.left() + (area.width() - pair) / 2);
        return {beside(true, width, machine), machine.topLeft()};
    }
    const int width = std::clamp(natural, 1, std::max(1, area.width() - extraW));
    // The counter may cover the machine here. The max keeps its left edge on the screen if the
    // frame is wider than the area.
    const int x = std::max(area.left(), area.right() + 1 - width - extraW);
    return {{QPoint(x, top(machineFrame)), QSize(width, height)}, std::nullopt};
}

} // namespace marovel::view
