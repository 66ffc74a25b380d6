// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window remembers between launches, typed, over QSettings: the view's choices and
// the places of its windows. The machine keeps nothing: play always begins from its start
// state at speed 1.

#include <QObject>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace marovel::view {

class Settings {
  public:
    // The user's settings (~/.config/marovel/marovel.conf), or the INI file `file` when given.
    explicit Settings(const QString& file = {});

    bool reduceFlashing() const;
    void setReduceFlashing(bool on);
    // Sound: off until turned on; the volume as a step, 0 soft, 1 middle, 2 loud.
    bool soundOn() const;
    void setSoundOn(bool on);
    int soundVolume() const;
    void setSoundVolume(int step);
    // Whether the one-line notice about the flashing lights has been shown once.
    bool flashNoticeShown() const;
    void setFlashNoticeShown(bool shown);

    // The history's size budget in bytes, as last given; nullopt when none was.
    std::optional<qint64> historyBudget() const;
    void setHistoryBudget(qint64 bytes);

    bool counterOpen() const;
    void setCounterOpen(bool open);
    // Whether the counter shows the watched games alone.
    bool counterWatchedOnly() const;
    void setCounterWatchedOnly(bool on);
    // The windows whose places are remembered.
    enum class Window { Machine, Counter };
    // Frame geometry of a window, as last left.
    std::optional<QRect> geometry(Window window) const;
    void setGeometry(Window window, const QRect& frame);

    // The file the settings are kept in.
    QString fileName() const { return settings_ ? settings_->fileName() : fileName_; }
    // The file ~/.config/marovel/marovel.conf, named without opening it.
    static QString defaultFileName();
    // Why the file cannot be read (a pipe, too large, no permission), or "" when it can. Then
    // nothing is read from it or written to it, and what is set holds until the program ends.
    const QString& unreadable() const { return unreadable_; }
    // The values of a readable file that are not what their setting takes (a hand-edited
    // "soundOn=banana"), as "key=value": each reads as its default until set again.
    QStringList unreadableValues() const;
    // Called the first time the file cannot be written (a read-only folder or file, a full
    // disk), and only then; what was set still holds until the program ends.
    void setOnWriteFailure(std::function<void()> told) { onWriteFailure_ = std::move(told); }

  private:
    // Sets `key`, and writes the file as soon as the event loop runs (never before the window
    // is up: writing takes a lock on the file), so that a file that cannot be written is known.
    void write(const QString& key, const QVariant& value);
    void writeNow();

    QVariant get(const QString& key, const QVariant& otherwise = {}) const;
    bool flag(const QString& key) const;

    QString fileName_;
    QString unreadable_;
    std::unique_ptr<QSettings> settings_; // none when the file cannot be read
    QVariantMap memory_;                  // what is set then
    QObject writes_; // the pending write belongs to it, and goes with the settings
    bool writePending_ = false;
    std::function<void()> onWriteFailure_;
    bool writeFailed_ = false;
};

// A remembered frame put back on the screens as they are now: kept where it lies wholly on
// one of `screens`' available areas; else moved (and shrunk where needed) onto the area it
// overlaps most, or the first. Never off-screen.
QRect onScreen(const QRect& frame, const QList<QRect>& screens);

} // namespace marovel::view
