// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window does when its draws fail: a draw script that does not fit, or one that has run
// out. Play stops for good; after a script that ran out the window shows the board as the last
// game the script completed left it. Either way the window says why, in the simulator's words.

#include "machine/form.h"

#include <QObject>
#include <QString>
#include <exception>
#include <optional>

namespace marovel::view {

class MachineWindow;

class DrawFailure final : public QObject {
    Q_OBJECT
  public:
    explicit DrawFailure(MachineWindow& window);

  signals:
    // message: what the simulator says ("draw script line 3: ...", or "the draw script ran out
    // after its 9 draws; the run ends after game 2"); ranOut: the script only ended.
    void stopped(const QString& message, bool ranOut);

  private:
    void failed(std::exception_ptr failure);

    MachineWindow& window_;
    std::optional<Form> lastGameEnd_;
};

} // namespace marovel::view
