// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "play_controls.h"

#include "machine/numbers.h"
#include "machine/play/lookahead.h"
#include "machine_window.h"
#include "window_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>

namespace marovel::view {

// Turns requests to pause, change speed, skip or watch for a game into settings of the window's
// driver, and fits messages into the space over the machine. The setters record a request in
// shared fields; apply() then derives the speed to drive at, passes it to the driver and refreshes
// the overlay and actions. The callback registered for game starts, beforeGameStart(), drops a
// skip or watch whose goal has come and returns the new speed if it differs. Messages take a
// separate path, from setNotice() through fitNotice().
QAction* newAction(MachineWindow& window, const QString& text, QList<QKeySequence> keys) {
    auto* action = new QAction(text, &window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

namespace {

QAction* separator(MachineWindow& window) {
    auto* action = new QAction(&window);
    action->setSeparator(true);
    window.addAction(action);
    return action;
}

} // namespace

PlayControls::PlayControls(MachineWindow& window) : QObject(&window), window_(window) {
    // Space belongs to a focused Start until play begins (it presses it, as ever); then it
    // pauses and resumes.
    pause_ = newAction(window, tr("Pause"), {});
    pause_->setCheckable(true);
    connect(pause_, &QAction::toggled, this, &PlayControls::setPaused);
    connect(&window, &MachineWindow::playBegan, this, &PlayControls::playBegan);

    QAction* up = newAction(window, tr("Faster"), keysOf(KeyAction::Faster));
    connect(up, &QAction::triggered, this, [this] { setSpeed(faster(speed_)); });
    QAction* down = newAction(window, tr("Slower"), keysOf(KeyAction::Slower));
    connect(down, &QAction::triggered, this, [this] { setSpeed(slower(speed_)); });

    auto* speedMenu = new QMenu(tr("Speed"), &window);
    speeds_ = new QActionGroup(this);
    for (Speed s : kSpeeds) {
        QAction* a = speedMenu->addAction(s == Speed::X1 ? tr("×1 (real time)") : speedLabel(s));
        a->setCheckable(true);
        a->setChecked(s == Speed::X1);
        a->setData(static_cast<int>(s));
        speeds_->addAction(a);
        connect(a, &QAction::triggered, this, [this, s] { setSpeed(s); });
    }
    window.addAction(speedMenu->menuAction());

    separator(window);
    QAction* nextReach =
        newAction(window, tr("Skip to the next reach"), keysOf(KeyAction::NextReach));
    connect(nextReach, &QAction::triggered, this, [this] { skipTo(Skip::Reach); });
    nextJackpot_ =
        newAction(window, tr("Skip to the next jackpot"), keysOf(KeyAction::NextJackpot));
    connect(nextJackpot_, &QAction::triggered, this, [this] { skipTo(Skip::Jackpot); });
    separator(window);

    state_ = new QLabel(&window);
    state_->setObjectName(QStringLiteral("playState"));
    QFont font = state_->font();
    font.setPixelSize(11);
    font.setBold(true);
    state_->setFont(font);
    state_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: "
                                         "white; padding: 1px 4px; border-radius: 3px; }"));
    state_->setAttribute(Qt::WA_TransparentForMouseEvents);
    state_->hide();

    // Return and keypad Enter never press End: once Start is pressed the focus moves on to End
    // (the next in the focus order), and an Enter meant for Start, or for nothing, must not end
    // the session. A click, Ctrl+Q, the close box and the menu's Quit still end at once.
    window.endButton()->installEventFilter(this);

    // Only a skip or a watch decides anything at a game start.
    window.driver().setBeforeGameStart(
        [this] { return beforeGameStart(); },
        [this] { return skip_ != Skip::None || watchFrom_ || speed_ != driving_; });
}

void PlayControls::playBegan() {
    playBegan_ = true;
    pause_->setShortcuts(keysOf(KeyAction::Pause));
    // Where the shortcut does not fire (the window not active, as under a bare X server), the
    // key would reach the focused button: End must never take a Space meant to pause.
    window_.startButton()->installEventFilter(this);
}

bool PlayControls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.endButton() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    if (playBegan_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) pause_->toggle();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Choosing a speed ends a skip, which would otherwise keep the driver at Max.
void PlayControls::setSpeed(Speed speed) {
    speed_ = speed;
    skip_ = Skip::None;
    apply();
}

// Also the slot of the pause action. A skip or watch is kept, so resuming carries on with it.
void PlayControls::setPaused(bool paused) {
    paused_ = paused;
    apply();
}

// Lifts a pause, as no game could be reached otherwise. speed_ stays untouched, to be returned to
// when the skip ends.
void PlayControls::skipTo(Skip target) {
    skip_ = target;
    paused_ = false;
    apply();
}

void PlayControls::watchFrom(std::int64_t game) {
    // Game G has started once the games counter reads G.
    const std::int64_t counter = numericValue(window_.machine().form().date1[board::Games]);
    watchFrom_.reset();
    // With the counter at 41, game 42 is still to start and is awaited; 41 or less leaves no watch
    // at all.
    if (game > counter) watchFrom_ = game;
    apply();
}

// Sends the whole state each time, so it can follow any change of the fields. Max goes into
// driving_ only, never over the user's choice in speed_.
void PlayControls::apply() {
    driving_ = (skip_ != Skip::None || watchFrom_) ? Speed::Max : speed_;
    window_.driver().setPaused(paused_);
    window_.driver().setSpeed(driving_);
    showState();
}

// Returns the speed to change to, or nothing where the present one stays.
std::optional<Speed> PlayControls::beforeGameStart() {
    const Machine& m = window_.machine();
    // The counter does not include the game about to start: at 41 the starting game is 42, and a
    // watch for 42 ends here.
    const std::int64_t starting = numericValue(m.form().date1[board::Games]) + 1;
    if (watchFrom_ && starting >= *watchFrom_) watchFrom_.reset();
    if (skip_ != Skip::None) {
        // Looks ahead at the game about to start, so the skip ends before it is played. Without a
        // result the skip goes on.
        const std::optional<GameRecord> game = nextGame(m, window_.prefetch());
        const bool found = game && (skip_ == Skip::Reach ? game->reach != ReachAction::None
                                                         : game->jackpot != JackpotKind::None);
        if (found) skip_ = Skip::None;
    }
    // Max holds until both the skip and the watch are done.
    const Speed then = (skip_ != Skip::None || watchFrom_) ? Speed::Max : speed_;
    if (then == driving_) return std::nullopt;
    driving_ = then;
    showState();
    return then;
}

void PlayControls::showState() {
    QStringList parts;
    if (paused_) parts << tr("Paused");
    if (driving_ != Speed::X1) parts << speedLabel(driving_);
    if (skip_ == Skip::Reach) parts << tr("→ reach");
    if (skip_ == Skip::Jackpot) parts << tr("→ jackpot");
    if (skip_ == Skip::None && watchFrom_) parts << tr("→ game %1").arg(*watchFrom_);
    state_->setText(parts.join(QStringLiteral("  ")));
    state_->adjustSize();
    // Right-aligned under End, on the sky beside the right reel: clear of every control.
    const QRect end = window_.endButton()->geometry();
    // right() is the last pixel inside the rectangle, hence the 1: with End's right at 699 and a
    // label 80 wide, x is 620 and the label covers 620 to 699. The width is valid only after
    // adjustSize().
    state_->move(end.right() - state_->width() + 1, end.bottom() + 12);
    state_->setVisible(!parts.isEmpty());

    // Without the block, setChecked() would emit toggled and re-enter setPaused() and, through
    // apply(), this method.
    pause_->blockSignals(true);
    pause_->setChecked(paused_);
    pause_->blockSignals(false);
    pause_->setText(paused_ ? tr("Resume") : tr("Pause"));
    // The menu marks the chosen speed even while a skip drives at Max.
    for (QAction* a : speeds_->actions())
        a->setChecked(a->data().toInt() == static_cast<int>(speed_));
}

} // namespace marovel::view
