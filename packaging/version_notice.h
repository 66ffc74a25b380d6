// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both programs' --version says below their name and version: who holds the copyright and
// under which licence, in the words the GNU programs use (help2man makes it the manual pages'
// COPYRIGHT section).

namespace marovel {

inline constexpr char kCopyrightNotice[] =
    "Copyright (C) 2026 Marovel developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";

} // namespace marovel
