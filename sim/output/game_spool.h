// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run's games kept in the order they ended until the run is over, a few bytes each: each
// field is stored as its change from the game before (a varint of the zigzagged difference),
// about 28 bytes a game. They live in a file that has no name (made in a given folder and
// removed at once), which the system takes back however the process ends. The history needs
// them so: where the run lies in time is known only from its last game.

#include "machine/game_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marovel::sim {

class GameSpool {
  public:
    // Throws std::system_error when no such file can be made in `folder`.
    explicit GameSpool(const std::string& folder);
    ~GameSpool();
    GameSpool(const GameSpool&) = delete;
    GameSpool& operator=(const GameSpool&) = delete;

    // Throws std::system_error when the file cannot take it (a full disk).
    void put(const GameRecord& game);
    std::int64_t count() const { return count_; }

    // After the last put: the games from the first on, one at a time; false after the last.
    // Throws std::system_error when the file cannot be read back.
    bool next(GameRecord& game);

    // The number of values a game is kept as.
    static constexpr std::size_t kValues = 26;

  private:
    void flush();
    void refill();

    int fd_ = -1;
    std::vector<unsigned char> buffer_;
    std::size_t at_ = 0, end_ = 0; // reading: the unread bytes of the buffer
    bool reading_ = false;
    std::int64_t count_ = 0, read_ = 0;
    std::array<std::uint64_t, kValues> last_{};
};

} // namespace marovel::sim
