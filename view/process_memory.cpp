// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace marovel::view {

void tuneMalloc() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace marovel::view
