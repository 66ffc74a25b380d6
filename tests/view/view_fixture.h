// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine window in virtual-clock mode with scripted draws, and the verbs the scenarios use:
// press Start, advance the clock, look at the pixels. The pictures are plain coloured test
// pictures (pictures of the real landscape change as they are drawn), so a pixel's colour tells
// which control is on top.

#include "machine/machine.h"
#include "machine/numbers.h"
#include "view/machine_window.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace marovel::view::testing {

// The test pictures: a dark plain background; each symbol its own plain colour; each
// group-notice picture opaque in its left half and transparent in its right half.
inline QColor symbolColor(int s) {
    return QColor(QColor::fromHsv((s * 360 / 14) % 360, 200, 230).rgb());
}
inline const QColor kBackground(0x10, 0x20, 0x30);
inline const QColor kNoticeColor(0xE0, 0x40, 0xA0);

inline PictureSet testPictures() {
    PictureSet set;
    set.background = QImage(kBackgroundSize, QImage::Format_RGB32);
    set.background.fill(kBackground);
    for (int s = 0; s < kSymbolCount; ++s) {
        QImage img(kSymbolSize, QImage::Format_RGB32);
        img.fill(symbolColor(s));
        set.symbols[static_cast<std::size_t>(s)] = img;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        QImage img(kNoticeSize[i], QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.fillRect(QRect(0, 0, img.width() / 2, img.height()), kNoticeColor);
        set.notices[i] = img;
    }
    QPixmap icon(32, 32);
    icon.fill(Qt::green);
    set.icon = QIcon(icon);
    return set;
}

// Colour distance, the largest difference of one channel.
inline int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// Pixels of `image` within `area` whose colour is within `tolerance` of `color`.
inline int countNear(const QImage& image, const QRect& area, const QColor& color,
                     int tolerance = 40) {
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (distance(image.pixelColor(x, y), color) <= tolerance) ++n;
    return n;
}

inline QRect pixelsOf(const QRectF& r) {
    return r.toAlignedRect();
}

class WindowTest : public ::testing::Test {
  protected:
    using T = TimerId;

    ScriptedSource draws;
    std::unique_ptr<MachineWindow> w;

    void SetUp() override {
        w = std::make_unique<MachineWindow>(draws, WindowOptions{ClockMode::Virtual, pictures()});
    }
    virtual PictureSet pictures() { return testPictures(); }

    Machine& m() { return w->machine(); }
    const Form& shown() const { return w->shown(); }
    bool on(TimerId id) { return m().timers().enabled(id); }

    // The window as the user sees it, children included.
    QImage grab() { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QColor pixel(int x, int y) { return grab().pixelColor(x, y); }

    void advanceTo(Ms t) {
        m().advanceTo(t);
        w->reconcile();
    }
    void runTick(TimerId id) {
        const Ms due = m().timers().dueAt(id);
        ASSERT_NE(due, kNever) << name(id) << " is not enabled";
        advanceTo(due);
    }
    void runUntil(const std::function<bool()>& done, Ms limit = 60'000) {
        const Ms end = m().now() + limit;
        while (!done()) {
            const Ms next = m().timers().nextDue();
            ASSERT_LE(next, end) << "nothing happened in " << limit << " ms";
            advanceTo(next);
        }
    }

    void pressStart() { w->startButton()->click(); }
    void startPlay() {
        pressStart();
        runTick(T::Timer8);
    }
    // A game that reaches on symbol `left` (outside kakuhen mode) and draws a hit with reach
    // action `action` (Draw(20)): up to the Hit tick.
    void reachAndHit(int left, std::int16_t action) {
        draws.push(14, static_cast<std::int16_t>(left));
        runTick(T::Timer4);
        draws.push(12, 1);
        runTick(T::Timer5);
        draws.push(9, 0);
        draws.push(20, action);
        runTick(T::Timer7);
        runTick(T::Hit);
    }
    // The road to a notice super reach hit on symbol 4: the parade starts with the Hit tick.
    void noticeSuperReachHit() { reachAndHit(4, 10); }
    void parade(int ticks) {
        for (int n = 0; n < ticks; ++n)
            runTick(T::Gungo);
    }
};

} // namespace marovel::view::testing
