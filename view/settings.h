// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window remembers between launches, typed, over QSettings: the view's choices and
// the places of its windows. The machine keeps nothing: play always begins from its start
// state at speed 1.

#include <QRect>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace marovel::view {

class Settings {
  public:
    // The user's settings (~/.config/marovel/marovel.conf), or the INI file `file` when given.
    explicit Settings(const QString& file = {});

    bool reduceFlashing() const;
    void setReduceFlashing(bool on);
    // Whether the one-line notice about the flashing lights has been shown once.
    bool flashNoticeShown() const;
    void setFlashNoticeShown(bool shown);

    // The history's size budget in bytes, as last given; nullopt when none was.
    std::optional<qint64> historyBudget() const;
    void setHistoryBudget(qint64 bytes);

    bool counterOpen() const;
    void setCounterOpen(bool open);
    // The windows whose places are remembered.
    enum class Window { Machine, Counter };
    // Frame geometry of a window, as last left.
    std::optional<QRect> geometry(Window window) const;
    void setGeometry(Window window, const QRect& frame);


  private:
    std::unique_ptr<QSettings> settings_;
};

// A remembered frame put back on the screens as they are now: kept where it lies wholly on
// one of `screens`' available areas; else moved (and shrunk where needed) onto the area it
// overlaps most, or the first. Never off-screen.
QRect onScreen(const QRect& frame, const QList<QRect>& screens);

} // namespace marovel::view
