// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run puts around the machine window: its keys and its history panel, wired to each
// other once, here, for the program and for whoever drives the same window in a test.

#include "app/history_panel.h"
#include "app/options.h"
#include "view/window_keys.h"

namespace marovel::app {

class WindowAssembly {
  public:
    // Escape closes the data counter before it does anything else, and the counter carries the
    // window's keys, so every key works from either window.
    WindowAssembly(view::MachineWindow& window, const Options& options, view::Settings& settings,
                   const QString& version);

    view::WindowKeys& keys() { return keys_; }
    HistoryPanel& history() { return history_; }

  private:
    // In this order: the panel adds its actions after the keys', and goes first at the end.
    view::WindowKeys keys_;
    HistoryPanel history_;
};

} // namespace marovel::app
