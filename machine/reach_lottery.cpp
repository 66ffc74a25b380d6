// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reach lottery: hit or miss, then which reach action plays it out.
#include "machine.h"
#include "numbers.h"

namespace marovel {

void Machine::Timer7() {
    const Win& hit = rules_->mode[kakuhen() ? kInside : kOutside].reachHit;
    on(hit.wins(Draw(hit.size)) ? TimerId::Hit : TimerId::Out);
    off(TimerId::Timer7);
}

// The second draw picks a row of its side's table, and the row's reach action is prepared:
// the group notice first for a notice super reach, the reach target, the board slot, the
// opening stage.
void Machine::Hit() {
    playReachAction(rules_->hitRows[static_cast<std::size_t>(
        Draw(static_cast<std::int16_t>(rules_->hitRows.size())))]);
    off(TimerId::Hit);
}

void Machine::Out() {
    playReachAction(rules_->missRows[static_cast<std::size_t>(
        Draw(static_cast<std::int16_t>(rules_->missRows.size())))]);
    off(TimerId::Out);
}

void Machine::playReachAction(Action action) {
    if (isNotice(action)) on(TimerId::Gungo);
    switch (action) {
    case Action::NormalHit: on(TimerId::Hit1); break;
    case Action::NormalRevival:
        // revival target, may be the left symbol itself
        form_.ind[4] = symbolRegister(Draw(kSymbolCount));
        on(TimerId::Hit2);
        break;
    case Action::SuperHit:
    case Action::NoticeSuperHit:
        on(TimerId::Hit3);
        form_.hitSlot = isNotice(action) ? board::NoticeHits : board::SuperHits;
        break;
    case Action::SuperRevival:
    case Action::NoticeSuperRevival:
        nearMissOffsetDraw();
        on(TimerId::Hit4);
        form_.hitSlot = isNotice(action) ? board::NoticeHits : board::SuperHits;
        break;
    case Action::NormalMiss:
        missTargetDraw();
        on(TimerId::Out1);
        break;
    case Action::SuperMiss:
    case Action::NoticeSuperMiss:
        nearMissOffsetDraw();
        form_.outSlot = isNotice(action) ? board::NoticeMisses : board::SuperMisses;
        on(TimerId::Out2);
        break;
    }
}

// The side of the near miss: its offset from the left symbol.
void Machine::nearMissOffsetDraw() {
    const auto& offsets = rules_->nearMissOffsets;
    form_.ind[4] =
        textOf(offsets[static_cast<std::size_t>(Draw(static_cast<std::int16_t>(offsets.size())))]);
}

// Never the left symbol: a draw of it becomes the symbol just below (1 below 0).
void Machine::missTargetDraw() {
    std::int64_t b = Draw(kSymbolCount);
    const std::int64_t left = numericValue(form_.ind[0]);
    if (b == left) b = left == 0 ? 1 : left - 1;
    form_.ind[4] = symbolRegister(static_cast<int>(b));
}

} // namespace marovel
