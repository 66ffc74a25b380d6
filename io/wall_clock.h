// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reading of the wall clock: what a launch, a file moved aside or a history's start is
// stamped with. The machine itself never reads it.

#include <cstdint>

namespace marovel::io {

// Milliseconds since 1970-01-01 00:00 UTC.
std::int64_t wallNowMs();

} // namespace marovel::io
