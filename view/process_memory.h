// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window's process has glibc's malloc keep its memory (another C library's malloc is left
// as it is).
// - Two arenas. glibc gives each thread that meets another in malloc an arena of its own, up to
//   eight a core, and each arena keeps the pages its threads freed: Qt's painting helpers, the
//   history's writer, the counter's reader and the check of the file each left some hundreds of
//   kilobytes behind. The window's threads seldom allocate at the same moment (at Max too: the
//   same games a second), so two arenas serve them.
// - Blocks of 128 KiB and more in mappings of their own, always. glibc raises that threshold
//   each time such a block is freed, after which the pictures decoded and scaled in play were
//   cut from the heap and left holes in it the size of a picture.

namespace marovel::view {

// Called first in main, before any thread starts: a thread keeps the arena it was given.
void tuneMalloc();

} // namespace marovel::view
