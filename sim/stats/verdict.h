// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The verdict of a run over its summary's tests and judged figures (the tests themselves are
// declared with the figures, in summary.h).

#include "sim/stats/summary.h"

namespace marovel::sim {

Verdict judge(const Summary& s);

} // namespace marovel::sim
