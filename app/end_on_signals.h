// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP as events of the window's loop: the handler only writes the
// signal's number into a pipe, and the loop reads it and says which signal came. Nothing else
// happens inside the handler.

#include <QObject>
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

} // namespace marovel::app
