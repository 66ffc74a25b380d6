// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary as a text table or as JSON.

#include "sim/stats/summary.h"

#include <string>

namespace marovel::sim {

std::string textReport(const Summary& summary);
std::string jsonReport(const Summary& summary); // one JSON document with its newline

} // namespace marovel::sim
