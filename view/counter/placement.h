// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the data counter opens: where it was left when that lies wholly on a screen; else
// beside the machine window on the machine's screen where there is room (right, then left), at
// its natural width or narrower down to its minimum; else, where the two fit side by side and
// the machine stands where the program put it, beside the machine moved to make room; else over
// the machine at the screen's right edge. Always whole on the screen, as tall as the screen
// allows up to its natural height.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace marovel::view {

inline constexpr QSize kCounterNatural{480, 900};

struct CounterPlace {
    QRect counter;                 // the counter's frame top-left and its client size
    std::optional<QPoint> machine; // where the machine's frame moves to make room, if it must
};

// `machineFrame` is a frame geometry, `remembered` a frame's top-left with its client's size (as
// rememberedPlace() gives it); `frame` the margins a window manager adds around a client area;
// `minimum` the counter's smallest client size. `machineMovable`: the machine stands where the
// program put it, not where the user did.
CounterPlace counterPlace(const QRect& machineFrame, const QRect& screenArea,
                          const QList<QRect>& areas, std::optional<QRect> remembered,
                          const QMargins& frame, QSize minimum, bool machineMovable);

// What is remembered of a window: its frame's top-left corner and its client area's size.
inline QRect rememberedPlace(const QRect& frame, const QRect& client) {
    return {frame.topLeft(), client.size()};
}

} // namespace marovel::view
