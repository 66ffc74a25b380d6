// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether an output would land on a history: the file itself or one of the companions SQLite
// keeps beside it.

#include <string>

namespace marovel::history {

// Writing to `output` would write over the history at `historyPath` or a companion of it.
bool namesHistory(const std::string& output, const std::string& historyPath);

} // namespace marovel::history
