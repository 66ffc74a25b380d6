// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The six reach actions. Each is a chain of stages: an opening stage that starts the slow reach
// spin 2000 ms after the lottery, a wait stage, then a polling stage that stops the centre reel
// on the symbol the lottery fixed. Revivals stand still, spin again and land on the left symbol.
#include "machine.h"

namespace marovel {

// --- shared steps ---

// Timer2 is running; restarting its countdown at 500 ms makes the steps slow and pulsing.
void Machine::startSlowSpin() {
    on(TimerId::Timer2);
    timers_.setInterval(TimerId::Timer2, rules_->stages.slowSpin);
}

void Machine::stopCentreReel() {
    off(TimerId::Timer2);
    timers_.setInterval(TimerId::Timer2, rules_->stages.spinStep);
}

// The centre register and counter follow the left reel, which a hit has landed on.
void Machine::alignCentreWithLeft() {
    form_.ind[1] = form_.ind[0];
    form_.roll1 = form_.roll0;
}

void Machine::landOnLeftSymbol() {
    form_.waku[1].picture = form_.waku[0].picture;
    off(TimerId::Timer2);
    alignCentreWithLeft();
}

// The polling stages' stop conditions: a left match, a text match against the reach target,
// or a near-miss match beside the left symbol.
bool Machine::stopConditionHolds(TimerId poll) const {
    switch (poll) {
    case TimerId::Hit12:
    case TimerId::Hit33: return samePicture(1, 0);
    case TimerId::Hit21:
    case TimerId::Out12: return form_.ind[1] == form_.ind[4];
    case TimerId::Hit43:
    case TimerId::Out23: return showsSymbol(1, nearMissSymbol());
    default: return false;
    }
}

// How many of the centre reel's steps go by before the one after which the poll's stop
// condition holds (0: the next step), or -1 if no step ever makes it hold. A step shows the
// symbol of the rotation counter and then counts on, so the steps show every symbol in turn;
// the left reel, the target and the near-miss offset stand still meanwhile.
int Machine::centreStepsToStop(TimerId poll) const {
    // What the step must show: a picture, or for a text match the register of its symbol.
    Picture picture{};
    switch (poll) {
    case TimerId::Hit12:
    case TimerId::Hit33: picture = form_.waku[0].picture; break;
    case TimerId::Hit21:
    case TimerId::Out12: break;
    case TimerId::Hit43:
    case TimerId::Out23: picture = form_.youso[static_cast<std::size_t>(nearMissSymbol())]; break;
    default: return -1;
    }
    const bool text = poll == TimerId::Hit21 || poll == TimerId::Out12;
    for (int k = 0; k < kSymbolCount; ++k) {
        const auto s = static_cast<std::size_t>((std::int64_t{form_.roll1} + k) % kSymbolCount);
        if (text ? symbolRegister(static_cast<int>(s)) == form_.ind[4] : form_.youso[s] == picture)
            return k;
    }
    return -1;
}

// --- normal reach hit ---

void Machine::Hit1() {
    startSlowSpin();
    on(TimerId::Timer22);
    on(TimerId::Hit11);
    off(TimerId::Hit1);
}

void Machine::Hit11() {
    on(TimerId::Hit12);
    off(TimerId::Hit11);
}

void Machine::Hit12() {
    if (!stopConditionHolds(TimerId::Hit12)) return;
    stopCentreReel();
    alignCentreWithLeft();
    off(TimerId::Hit12);
    ResolveJackpot(board::NormalHits);
}

// --- normal reach revival ---

void Machine::Hit2() {
    startSlowSpin();
    on(TimerId::Hit20);
    off(TimerId::Hit2);
}

void Machine::Hit20() {
    on(TimerId::Hit21);
    off(TimerId::Hit20);
}

void Machine::Hit21() {
    if (!stopConditionHolds(TimerId::Hit21)) return;
    stopCentreReel();
    on(TimerId::Hit22);
    off(TimerId::Hit21);
}

void Machine::Hit22() {
    // A revival target that was the left symbol stays where it stopped.
    if (!samePicture(1, 0)) on(TimerId::Timer2);
    on(TimerId::Hit23);
    off(TimerId::Hit22);
}

void Machine::Hit23() {
    landOnLeftSymbol();
    off(TimerId::Hit23);
    ResolveJackpot(board::NormalHits);
}

// --- super reach hit ---

void Machine::Hit3() {
    startSlowSpin();
    on(TimerId::Sp);
    on(TimerId::Hit32);
    off(TimerId::Hit3);
}

void Machine::Hit32() {
    on(TimerId::Hit33);
    off(TimerId::Hit32);
}

void Machine::Hit33() {
    if (!stopConditionHolds(TimerId::Hit33)) return;
    stopCentreReel();
    alignCentreWithLeft();
    off(TimerId::Hit33);
    off(TimerId::Sp);
    hideFrames();
    ResolveJackpot(form_.hitSlot);
}

// --- super reach revival ---

void Machine::Hit4() {
    startSlowSpin();
    on(TimerId::Sp);
    on(TimerId::Hit42);
    off(TimerId::Hit4);
}

void Machine::Hit42() {
    on(TimerId::Hit43);
    off(TimerId::Hit42);
}

void Machine::Hit43() {
    if (!stopConditionHolds(TimerId::Hit43)) return;
    stopCentreReel();
    off(TimerId::Sp);
    on(TimerId::Hit44);
    hideFrames();
    off(TimerId::Hit43);
}

void Machine::Hit44() {
    on(TimerId::Timer2);
    on(TimerId::Hit45);
    off(TimerId::Hit44);
}

void Machine::Hit45() {
    landOnLeftSymbol();
    off(TimerId::Hit45);
    ResolveJackpot(form_.hitSlot);
}

// --- normal reach miss ---

void Machine::Out1() {
    startSlowSpin();
    on(TimerId::Out11);
    off(TimerId::Out1);
}

void Machine::Out11() {
    on(TimerId::Out12);
    off(TimerId::Out11);
}

void Machine::Out12() {
    if (!stopConditionHolds(TimerId::Out12)) return;
    stopCentreReel();
    off(TimerId::Out12);
    Bump(board::NormalMisses);
    on(TimerId::Timer8);
}

// --- super reach miss ---

void Machine::Out2() {
    startSlowSpin();
    on(TimerId::Sp);
    on(TimerId::Out22);
    off(TimerId::Out2);
}

void Machine::Out22() {
    on(TimerId::Out23);
    off(TimerId::Out22);
}

void Machine::Out23() {
    if (!stopConditionHolds(TimerId::Out23)) return;
    stopCentreReel();
    off(TimerId::Sp);
    hideFrames();
    off(TimerId::Out23);
    Bump(form_.outSlot);
    on(TimerId::Timer8);
}

} // namespace marovel
