// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message over the machine: a screenshot saved, a key's new setting, a trouble of
// the history or of the drawing. Anyone with the window says his message here; the run controls
// keep only what belongs to play.

#include <QLabel>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace marovel::view {

class MachineWindow;

class MessageBanner final : public QLabel {
    Q_OBJECT
  public:
    explicit MessageBanner(MachineWindow& window);

    using Clock = std::function<std::int64_t()>; // milliseconds, steady

    // A message over the machine that stays until the window closes, or none at all (every
    // message gone) with an empty text. It stands in the fields between the reels and the
    // statistics board, and is fitted into them at every draw scale: wrapped, in a smaller
    // letter, or cut short where it must be.
    void setNotice(const QString& text);
    // Says `text` for `ms` milliseconds. A newer message stands over it meanwhile; when that
    // one ends first, this one comes back for what is left of its time, so a short notice
    // ("Sound on") never wipes a long one (the settings cannot be saved) or a lasting one.
    void sayFor(const QString& text, int ms);
    // The message shown, as given (the label may show it cut short).
    QString noticeText() const { return noticeText_; }

    // For tests: the clock the messages' times are kept on, and a look at it (the banner's own
    // timer does this when a message's time is up).
    void setClock(Clock clock) { clock_ = std::move(clock); }
    void refresh();

  private:
    struct Said {
        QString text;
        std::int64_t until; // on clock_; INT64_MAX for a message that stays
    };
    void say(const QString& text, std::int64_t until);
    void show(const QString& text);

    // Where a message may stand, in the window's pixels.
    QRect noticeRoom() const;
    void fitNotice();

    MachineWindow& window_;
    QString noticeText_;
    std::vector<Said> said_; // oldest first; the newest is shown
    Clock clock_;
    QTimer expiry_;
};

} // namespace marovel::view
