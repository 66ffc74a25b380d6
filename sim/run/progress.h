// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress bar on stderr: only on a terminal, and only once a run has taken a second.

#include <chrono>
#include <ostream>
#include <string>

namespace marovel::sim {

class ProgressBar {
  public:
    ProgressBar(std::ostream& err, bool terminal, double total, std::string unit);

    void setTotal(double total) { total_ = total; }
    void show(double done);
    void finish(); // clears the bar, if one was drawn

  private:
    std::ostream& err_;
    bool terminal_;
    double total_;
    std::string unit_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool drawn_ = false;
};

bool stderrIsTerminal();

} // namespace marovel::sim
