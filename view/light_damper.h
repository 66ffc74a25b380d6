// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reduce flashing: what the window shows of the title and frame lights, held so that no light
// changes more than three times a second (at most one and a half flashes a second, well under
// the three that photosensitive viewers are protected by). The machine's lights run exactly as
// ever; only the copy of the control model that is drawn lags them, by at most kHoldMs.
//
// There are two areas: the title banner (its seven labels, held together, so that no part of
// it, nor the whole, changes more often than the banner does) and the three frames (which
// always change alike). A change of an area shows at once when the area last changed kHoldMs
// or longer ago; otherwise it waits until then, and shows as the machine has it at that moment. The
// clock is the viewer's: wall-clock time, so speeds above 1 do not make the held lights blink
// faster.

#include "machine/form.h"

#include <array>
#include <cstdint>
#include <optional>

namespace marovel::view {

class LightDamper {
  public:
    static constexpr std::int64_t kHoldMs = 350;

    bool enabled() const { return enabled_; }
    // Switching it on takes the lights as shown now; switching it off shows the machine's.
    void setEnabled(bool on, const Form& shown, std::int64_t nowMs);

    // The copy to draw: `machine` with the lights as held. Without the setting, `machine`.
    Form present(const Form& machine, std::int64_t nowMs);
    // When a held change falls due, if one waits.
    std::optional<std::int64_t> nextDue() const;

  private:
    static constexpr std::size_t kAreas = 2; // the title banner, the frames
    struct Area {
        std::int64_t changedAt = INT64_MIN / 2;
        std::optional<std::int64_t> pendingSince;
    };
    std::array<Area, kAreas> areas_{};
    std::array<Rgb, 7> tai_{};
    std::array<Frame, 3> frames_{};
    bool enabled_ = false;
};

} // namespace marovel::view
