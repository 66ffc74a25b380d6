// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "light_damper.h"

namespace marovel::view {

void LightDamper::setEnabled(bool on, const Form& shown, std::int64_t nowMs) {
    // A repeated call must not restart the hold or drop a change that waits.
    if (on == enabled_) return;
    enabled_ = on;
    tai_ = shown.taiColor;
    frames_ = shown.waku2;
    // Both areas count as changed just now, so the first change after switching on waits out a
    // full hold too.
    for (Area& a : areas_)
        a = Area{nowMs, std::nullopt};
}

Form LightDamper::present(const Form& machine, std::int64_t nowMs) {
    if (!enabled_) return machine;
    Form out = machine;
    const auto step = [&](std::size_t area, bool differs, auto take) {
        Area& a = areas_[area];
        // A light back at its held colour before the hold ends has nothing left to show, so that
        // blink is skipped.
        if (!differs) {
            a.pendingSince.reset();
            return;
        }
        if (nowMs - a.changedAt >= kHoldMs) {
            take();
            a.changedAt = nowMs;
            a.pendingSince.reset();
        } else if (!a.pendingSince) {
            a.pendingSince = nowMs;
        }
    };
    step(0, machine.taiColor != tai_, [&] { tai_ = machine.taiColor; });
    step(1, machine.waku2 != frames_, [&] { frames_ = machine.waku2; });
    out.taiColor = tai_;
    out.waku2 = frames_;
    return out;
}

std::optional<std::int64_t> LightDamper::nextDue() const {
    if (!enabled_) return std::nullopt;
    std::optional<std::int64_t> due;
    for (const Area& a : areas_)
        if (a.pendingSince) {
            // The hold runs from the last shown change, not from pendingSince: changed at 1000 and
            // pending since 1100, it falls due at 1350.
            const std::int64_t t = a.changedAt + kHoldMs;
            if (!due || t < *due) due = t;
        }
    return due;
}

} // namespace marovel::view
