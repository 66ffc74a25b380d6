// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in machine as a chain of two states, outside and inside kakuhen mode, with the
// exact chances of its theory.

#include "rules/law/session_chain.h"

namespace marovel::rules {

inline constexpr int kChainOutside = 0, kChainInside = 1;

// Begins outside kakuhen mode, as the machine does.
const SessionChain& builtInChain();

} // namespace marovel::rules
