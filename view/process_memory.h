// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's process keeps its memory to few malloc arenas. glibc gives each thread that meets
// another in malloc an arena of its own, up to eight a core, and each arena keeps the pages its
// threads freed: Qt's painting helpers, the history's writer, the counter's reader and the check
// of the file each left some hundreds of kilobytes behind. The window's threads seldom allocate
// at the same moment (at Max too: measured the same games a second), so two arenas serve them.

namespace marovel::view {

// Called first in main, before any thread starts: a thread keeps the arena it was given.
void limitMallocArenas();

} // namespace marovel::view
