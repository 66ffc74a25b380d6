// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Outside input quoted in a message: short and printable, whatever the input holds.

#include <string>
#include <string_view>

namespace marovel::sim {

// At most `limit` characters of `text` in double quotes; bytes that are not printable ASCII
// or part of valid UTF-8 shown as \xNN, a longer text cut with "..." and its length.
std::string excerpt(std::string_view text, std::size_t limit = 60);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// The text made safe for XML character data and attribute values.
std::string xmlEscaped(std::string_view text);

} // namespace marovel::sim
