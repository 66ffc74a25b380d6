// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether two names lead to one file: an output must never be written over an input or over
// another output.

#include <string>

namespace marovel::io {

// Two names for one file, or for the same place for a file to be (links followed).
bool sameFile(const std::string& a, const std::string& b);

} // namespace marovel::io
