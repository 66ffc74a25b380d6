// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/same_file.h"

#include <filesystem>

namespace marovel::io {

namespace fs = std::filesystem;

// Compares by file identity first, which covers hard links, then by resolved path, which covers
// files not yet made; a failed resolution gives false.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    const auto ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const auto cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

} // namespace marovel::io
