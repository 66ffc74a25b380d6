// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine.h"

#include "numbers.h"

#include <cstdlib>

namespace marovel {

Machine::Machine(RandomSource& random) : random_(&random) {}

Machine::Machine(const Machine& original, RandomSource& random) : Machine(original) {
    random_ = &random;
    observer_ = nullptr;
    onClose_ = nullptr;
    holdAtGameEnds_ = false;
}

void Machine::clickStart() {
    if (closed_ || !form_.startEnabled) return;
    on(TimerId::Timer8);
    form_.startEnabled = false;
}

void Machine::clickEnd() {
    if (closed_) return;
    closed_ = true;
    if (onClose_) onClose_();
}

// --- helpers on the control model ---

void Machine::Bump(int k) {
    form_.date1[static_cast<std::size_t>(k)].add(1);
}

void Machine::addPoints(std::int64_t delta) {
    form_.date1[board::Points].add(delta);
}

void Machine::showSymbol(int reelIndex, int s) {
    form_.waku[static_cast<std::size_t>(reelIndex)].picture =
        form_.youso[static_cast<std::size_t>(s)];
}

bool Machine::showsSymbol(int reelIndex, int s) const {
    return form_.waku[static_cast<std::size_t>(reelIndex)].picture ==
           form_.youso[static_cast<std::size_t>(s)];
}

void Machine::setGeometry(int k, std::int32_t size, std::int32_t top, std::int32_t left) {
    Image& r = form_.waku[static_cast<std::size_t>(k)];
    r.height = size;
    r.width = size;
    r.top = top;
    r.left = left;
}

void Machine::setHomeGeometry(int k) {
    setGeometry(k, reel::HomeSize, reel::HomeTop, reel::HomeLeft[static_cast<std::size_t>(k)]);
}

void Machine::setStoppedGeometry(int k) {
    setGeometry(k, reel::StoppedSize, reel::StoppedTop,
                reel::StoppedLeft[static_cast<std::size_t>(k)]);
}

// Relative to the reel's present geometry; from home it gives the stopped geometry.
void Machine::stopEnlargement(int k) {
    Image& r = form_.waku[static_cast<std::size_t>(k)];
    r.height += reel::Enlarge;
    r.width += reel::Enlarge;
    r.top -= reel::Shift;
    r.left -= reel::Shift;
}

void Machine::hideFrames() {
    for (Frame& f : form_.waku2)
        f.visible = false;
}

// c = |L + o| mod 14, from the left symbol L and the near-miss offset o in Ind(4).
int Machine::nearMissSymbol() const {
    const std::int64_t sum = numericValue(form_.ind[0]) + numericValue(form_.ind[4]);
    return static_cast<int>(std::llabs(sum) % kSymbolCount);
}

} // namespace marovel
