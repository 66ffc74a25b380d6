// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the game the machine is about to start on a copy of it, so that a skip can stop at the
// start of the game that brings a reach or a jackpot.

#include "machine/game_record.h"
#include "machine/machine.h"
#include "machine/play/prefetch_source.h"

#include <optional>

namespace marovel {

// The machine must stand between games (its next game's start set). Returns the record of the
// next game, or nullopt where its draws fail before it ends.
std::optional<GameRecord> nextGame(const Machine& machine, PrefetchSource& draws);

} // namespace marovel
