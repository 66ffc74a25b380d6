// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trace: one line per game, grouped by machine in machine order, whatever the threads. The
// first machine writes into the output itself, each other one into a temporary file of its own
// that is copied in as soon as it and every machine before it are done. A file is open only
// while its machine plays, so the open files stay as few as the threads.

#include "machine/game_record.h"
#include "sim/run/simulation.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace marovel::sim {

using TraceLineWriter = void (*)(std::string& out, const GameRecord& game);

// The trace could not be written: to the output (what() says so; the caller knows its name and
// the reason), or to a temporary file (what() names it and the reason).
class TraceFailed : public std::runtime_error {
  public:
    TraceFailed(const std::string& what, bool output)
        : std::runtime_error(what), toOutput(output) {}
    bool toOutput;
};

class TraceOutput final : public MachineGames {
  public:
    TraceOutput(std::ostream& out, TraceLineWriter line);
    ~TraceOutput() override;
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    void begin(const std::vector<int>& machines) override;
    GameSink* machineBegins(std::size_t k) override;
    void machineEnds(std::size_t k) override;
    void poll() override;

  private:
    class TempDir;
    class Writer;

    std::ostream& out_;
    TraceLineWriter line_;
    std::vector<int> machines_;
    std::unique_ptr<TempDir> temp_;
    std::vector<std::unique_ptr<Writer>> writers_;
    std::mutex mutex_;
    std::vector<char> done_;
    std::size_t written_ = 1; // the first machine writes into the output itself
};

} // namespace marovel::sim
