// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run controls beside the machine: pause, speed, skip to the next reach or jackpot, and the
// overlay that says when the window is paused or not at speed 1 (the program's other messages
// are the window's banner, message_banner.h). They act on the driver only;
// the machine does not know them. Every control is an action of the window, so it is in the
// context menu and its key works wherever the focus is; another panel adds its own action to
// the window the same way (QWidget::addAction).

#include "speed.h"

#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QObject>
#include <optional>

class QAction;
class QActionGroup;

namespace marovel::view {

class MachineWindow;

// An action of the machine window with its keys, which work while the window is active.
QAction* newAction(MachineWindow& window, const QString& text, QList<QKeySequence> keys);

class PlayControls final : public QObject {
    Q_OBJECT
  public:
    enum class Skip { None, Reach, Jackpot };

    explicit PlayControls(MachineWindow& window);

    Speed speed() const { return speed_; }
    bool paused() const { return paused_; }
    Skip skipping() const { return skip_; }

    void setSpeed(Speed speed);
    void setPaused(bool paused);
    // Plays at Max until the start of the next game that brings a reach (or a jackpot), then at
    // the speed from before.
    void skipTo(Skip target);
    // Plays at Max until game `game` starts, then at speed 1.
    void watchFrom(std::int64_t game);

    QString overlayText() const { return state_->isHidden() ? QString() : state_->text(); }
    QLabel* overlay() const { return state_; }

    QAction* pauseAction() const { return pause_; }
    QAction* nextJackpotAction() const { return nextJackpot_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<Speed> beforeGameStart();
    void apply();
    void showState();
    void playBegan();

    MachineWindow& window_;
    Speed speed_ = Speed::X1;   // the speed the user chose
    Speed driving_ = Speed::X1; // the speed the driver runs at (Max while skipping)
    bool paused_ = false;
    bool playBegan_ = false;
    Skip skip_ = Skip::None;
    std::optional<std::int64_t> watchFrom_;
    QAction* pause_ = nullptr;
    QAction* nextJackpot_ = nullptr;
    QActionGroup* speeds_ = nullptr;
    QLabel* state_ = nullptr;
};

} // namespace marovel::view
