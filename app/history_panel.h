// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's history: every ended game handed to the history writer (a lock and a push; the
// writing is the writer thread's), the data counter beside the machine, opened and closed with
// D or from the context menu and remembered between launches, and the export without a window.

#include "app/options.h"
#include "app/tr.h"
#include "history/writer.h"
#include "view/counter/counter_window.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class QAction;

namespace marovel::view {
class MachineWindow;
class Settings;
} // namespace marovel::view

namespace marovel::app {

// DIR/history.sqlite, DIR from --data-dir or the platform's application data folder.
QString historyPath(const Options& options);
// The same as the bytes the system knows it by.
std::string historyFile(const Options& options);

// Where an output the options name would write over an input (the history or its companions,
// its spill files and check record, the settings, the draw script): the message; none when no
// output does.
LaterText outputsOverInputs(const Options& options);

// --export-csv FILE [--day D]: the games as CSV without a window; the exit status.
int exportHistory(const Options& options);

class HistoryPanel final : public QObject {
    Q_OBJECT
  public:
    HistoryPanel(view::MachineWindow& window, const Options& options, view::Settings& settings);
    ~HistoryPanel() override;

    view::DataCounter& counter() { return *counter_; }
    QAction* counterAction() const { return toggle_; }
    // Closes the counter if it is open; returns whether it was.
    bool closeCounter();
    // Closes the counter and writes out what waits (about a second at most; then to a spill
    // file): the number of games that could be kept nowhere. Done once; the destructor does it
    // when no one has.
    std::int64_t finish();
    // The program is being ended by exit() under the windows: only the writer's last attempts
    // and spill, and the count of games kept nowhere said.
    void finishInHaste();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The writer's last attempts and spill; the games kept nowhere, said on stderr.
    std::int64_t finishWriter();
    void placeCounter();
    // A notice of the writer's (printed as it came), shown over the machine for a while.
    void showNotice(const QString& text);

    view::MachineWindow& window_;
    view::Settings& settings_;
    std::unique_ptr<history::HistoryWriter> writer_;
    std::unique_ptr<view::DataCounter> counter_;
    QAction* toggle_ = nullptr;
    std::atomic<bool> closing_ = false;
    bool fitted_ = false; // the framed counter has been put whole on the screen
};

} // namespace marovel::app
