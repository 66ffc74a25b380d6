// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals that end a program (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM
// ...) as events of the window's loop: the handler only writes the signal's number into a pipe,
// and the loop reads it and says which signal came. Nothing else happens inside the handler.
//
// AtExit: what must be done even when a library ends the program with exit() (Qt's X11 plugin
// does when the X server goes): while one is alive, its work runs from an atexit handler.

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace marovel::app {

class EndOnSignals final : public QObject {
    Q_OBJECT
  public:
    EndOnSignals();
    // The signals go back to what they did before.
    ~EndOnSignals() override;

  signals:
    void received(const char* name);

  private:
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

class AtExit {
  public:
    explicit AtExit(std::function<void()> work);
    // Not run any more: the program ends its own way.
    ~AtExit();
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;
};

} // namespace marovel::app
