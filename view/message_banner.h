// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message over the machine: a screenshot saved, a key's new setting, a trouble of
// the history or of the drawing. Anyone with the window says his message here; the run controls
// keep only what belongs to play.

#include <QLabel>

namespace marovel::view {

class MachineWindow;

class MessageBanner final : public QLabel {
    Q_OBJECT
  public:
    explicit MessageBanner(MachineWindow& window);

    // A message over the machine, or none with an empty text. It stands in the fields between
    // the reels and the statistics board, and is fitted into them at every draw scale: wrapped,
    // in a smaller letter, or cut short where it must be.
    void setNotice(const QString& text);
    // Says `text` for `ms` milliseconds, unless something else is said meanwhile.
    void sayFor(const QString& text, int ms);
    // The message as given (the label may show it cut short).
    QString noticeText() const { return noticeText_; }

  private:
    // Where a message may stand, in the window's pixels.
    QRect noticeRoom() const;
    void fitNotice();

    MachineWindow& window_;
    QString noticeText_;
};

} // namespace marovel::view
