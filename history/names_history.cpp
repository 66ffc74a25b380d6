// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/names_history.h"

#include "history/store.h"
#include "io/same_file.h"

namespace marovel::history {

// Compares the output with the history's path, then with that path plus each suffix in
// kCompanions, and stops at the first io::sameFile match.
bool namesHistory(const std::string& output, const std::string& historyPath) {
    if (io::sameFile(output, historyPath)) return true;
    for (const char* suffix : kCompanions)
        if (io::sameFile(output, historyPath + suffix)) return true;
    return false;
}

} // namespace marovel::history
