// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's keys beyond play: help, About, a screenshot, Reduce flashing, sound, Quit (as
// End), Escape, and the context menu from the keyboard. Every key of the window is declared in
// keyTable() alone: the actions take their keys from it, and the help overlay, --help and the
// manual page list it. Each is an action of the
// window, so it is in the context menu and works from any window that carries the window's
// actions (the data counter does).

#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;

namespace marovel::view {

class MachineWindow;
class Settings;
class Sound;

// What a key of the window does.
enum class KeyAction {
    Start,
    End,
    Quit,
    Pause,
    Faster,
    Slower,
    NextReach,
    NextJackpot,
    Counter,
    ReduceFlashing,
    Sound,
    Volume,
    Screenshot,
    Help,
    Escape,
    Menu,
};

struct KeyEntry {
    KeyAction action;
    QString keys; // as the user presses them, in the catalogues' language
    QString what;
};

// Every key and control of the machine window and the data counter, in the order of help.
std::vector<KeyEntry> keyTable();
// The key sequences that trigger `action` (none for a control that only a click or the menu
// reaches).
QList<QKeySequence> keysOf(KeyAction action);
// The table as plain text, a line a key: the keys, two spaces or more, what they do.
QString keyLines();

// The words of the machine's board and play, as the README's glossary has them.
struct GlossaryEntry {
    QString word;
    QString meaning;
};
std::vector<GlossaryEntry> glossary();

class WindowKeys final : public QObject {
    Q_OBJECT
  public:
    WindowKeys(MachineWindow& window, Settings& settings, QString version);

    // Escape closes the help overlay first, then whatever this closes (the data counter);
    // it returns whether it closed something.
    void setEscapeHook(std::function<bool()> hook) { escape_ = std::move(hook); }
    // Where screenshots go; default: the Pictures folder.
    void setPicturesFolder(const QString& folder) { pictures_ = folder; }

    void showHelp(bool shown);
    bool helpShown() const { return !help_->isHidden(); }
    QLabel* helpOverlay() const { return help_; }
    // Saves the machine window as a time-stamped PNG; returns the file, or "" with the notice.
    QString screenshot();
    void showContextMenu();
    // Escape and the context-menu keys in another window too (the window's actions it carries
    // by QWidget::addActions).
    void carryTo(QWidget& other);
    // The notice of the first launch, once: the lights flash, and how to calm them; the sound is
    // off, and how to turn it on.
    void noticeFlashingOnce();

    QAction* helpAction() const { return helpAct_; }
    QAction* reduceFlashingAction() const { return reduce_; }
    Sound& sound() const { return *sound_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showAbout();
    void escapePressed();
    void placeHelp();

    MachineWindow& window_;
    Settings& settings_;
    QString version_;
    QString pictures_;
    std::function<bool()> escape_;
    QLabel* help_ = nullptr;
    QAction* start_ = nullptr;
    QAction* helpAct_ = nullptr;
    QAction* reduce_ = nullptr;
    QAction* quit_ = nullptr;
    Sound* sound_ = nullptr;
};

} // namespace marovel::view
