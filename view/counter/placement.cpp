// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement.h"

#include <algorithm>

namespace marovel::view {

QRect counterPlace(const QRect& machineFrame, const QRect& area, const QList<QRect>& areas,
                   std::optional<QRect> remembered, const QMargins& frame, QSize minimum) {
    const int extraW = frame.left() + frame.right(), extraH = frame.top() + frame.bottom();
    if (remembered) {
        const QSize client = remembered->size().expandedTo(minimum);
        const QRect outer(remembered->topLeft(), client + QSize(extraW, extraH));
        for (const QRect& a : areas)
            if (a.contains(outer)) return {remembered->topLeft(), client};
    }
    const QSize client(std::clamp(kCounterNatural.width(), 1, std::max(1, area.width() - extraW)),
                       std::clamp(kCounterNatural.height(), 1,
                                  std::max(1, area.height() - extraH)));
    const QSize outer(client.width() + extraW, client.height() + extraH);
    const int top = std::clamp(machineFrame.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - outer.height()));
    constexpr int gap = 8;
    int left;
    if (machineFrame.right() + gap + outer.width() <= area.right() + 1)
        left = machineFrame.right() + 1 + gap;
    else if (machineFrame.left() - gap - outer.width() >= area.left())
        left = machineFrame.left() - gap - outer.width();
    else
        left = std::max(area.left(), area.right() + 1 - outer.width());
    return {QPoint(left, top), client};
}

} // namespace marovel::view
