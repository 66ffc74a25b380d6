// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/run/progress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace marovel::sim {

// Draws a progress line that overwrites itself through a leading carriage return, and blanks it at
// the end. The caller passes the terminal answer to the constructor; show() draws nothing without
// a terminal, without a positive total or in the first second, and finish() writes only if show()
// has drawn.
bool stderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

ProgressBar::ProgressBar(std::ostream& err, bool terminal, double total, std::string unit)
    : err_(err), terminal_(terminal), total_(total), unit_(std::move(unit)) {}

void ProgressBar::show(double done) {
    using namespace std::chrono;
    if (!terminal_ || total_ <= 0) return;
    const double elapsed = duration<double>(steady_clock::now() - start_).count();
    if (elapsed < 1.0) return;
    const double part = std::clamp(done / total_, 0.0, 1.0);
    constexpr int width = 30;
    const int filled = static_cast<int>(part * width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(width - filled), '-');
    char line[160];
    // At a quarter done after 10 s: 10 * 0.75 / 0.25 = 30 s left.
    const double left = part > 0 ? elapsed * (1 - part) / part : 0;
    std::snprintf(line, sizeof line, "\r[%s] %3.0f%%  %.0f of %.0f %s  %.0f s left ", bar.c_str(),
                  part * 100, done, total_, unit_.c_str(), left);
    err_ << line << std::flush;
    drawn_ = true;
}

void ProgressBar::finish() {
    if (drawn_) err_ << "\r" << std::string(100, ' ') << "\r" << std::flush;
    drawn_ = false;
}

} // namespace marovel::sim
