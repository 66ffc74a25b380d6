// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small tmpfs of the test's own, in a private mount namespace, for a full disk and a
// read-only folder that even root cannot write to.

#include <string>

namespace marovel::history::testing {

// Entered once by main(), before any thread starts. False when the system allows neither a
// mount namespace as root nor one in a user namespace.
bool enterMountNamespace();
bool haveMounts();

void mountTmpfs(const std::string& dir, std::size_t bytes);
void remount(const std::string& dir, bool readOnly, std::size_t bytes);
void unmount(const std::string& dir);

} // namespace marovel::history::testing
