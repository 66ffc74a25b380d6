// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Flashes a second, counted from the frames the window paints, on the virtual clock: the title
// banner and the frame lights through reaches, a super reach and a jackpot display. A flash is
// a pair of opposing changes of relative luminance of 0.1 or more where the darker state is
// below 0.8; at most three a second are allowed over any area. Without the setting the lights
// flash as the machine has them (about five a second and more); with Reduce flashing no area
// flashes more than three times in any second, while the machine's course stays the same.

#include "machine/random_source.h"
#include "machine/splitmix64.h"
#include "tests/view/view_fixture.h"
#include "view/layout.h"
#include "view/light_damper.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>

namespace marovel::view {
namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb p) {
    return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}

// One area of the window and the pixels in it that the lights change.
struct Area {
    const char* name;
    QRect rect;
    std::vector<QPoint> lit; // pixels whose luminance the light changes by 0.1 or more
    // Transitions counted so far, by time.
    std::vector<std::int64_t> transitions;
    double extreme = -1;
    int direction = 0; // +1 rising, -1 falling, 0 not yet known

    void observe(std::int64_t t, double l) {
        if (extreme < 0) {
            extreme = l;
            return;
        }
        const bool up = l >= extreme + 0.1, down = l <= extreme - 0.1;
        const bool darkEnough = std::min(l, extreme) < 0.8;
        if ((up || down) && darkEnough) {
            const int d = up ? 1 : -1;
            transitions.push_back(t);
            direction = d;
            extreme = l;
        } else if ((direction > 0 && l > extreme) || (direction < 0 && l < extreme)) {
            extreme = l; // the same swing goes on
        }
    }
    // The most flashes (pairs of opposing transitions) in any one second.
    double peakFlashesPerSecond() const {
        std::size_t most = 0, first = 0;
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            while (transitions[i] - transitions[first] >= 1000)
                ++first;
            most = std::max(most, i - first + 1);
        }
        return static_cast<double>(most) / 2.0;
    }
};

class FlashTest : public ::testing::TestWithParam<bool> {
  protected:
    SeededSource draws{machineSeed(3, 0)};
    std::unique_ptr<MachineWindow> w;

    void SetUp() override {
        w = std::make_unique<MachineWindow>(draws, WindowOptions{ClockMode::Virtual});
    }

    QImage paint(const Form& form, const QRect& r) {
        QImage img(r.size(), QImage::Format_RGB32);
        QPainter p(&img);
        p.translate(-r.topLeft());
        w->scene().paint(p, form, r);
        return img;
    }

    // The pixels of `rect` whose luminance differs by 0.1 or more between two states.
    std::vector<QPoint> lightPixels(const QRect& rect, const Form& a, const Form& b) {
        const QImage ia = paint(a, rect), ib = paint(b, rect);
        std::vector<QPoint> out;
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                if (std::abs(luminance(ia.pixel(x, y)) - luminance(ib.pixel(x, y))) >= 0.1)
                    out.emplace_back(x, y);
        return out;
    }

    double meanLuminance(const Area& area, const Form& form) {
        const QImage img = paint(form, area.rect);
        double sum = 0;
        for (const QPoint& p : area.lit)
            sum += luminance(img.pixel(p));
        return area.lit.empty() ? 0 : sum / static_cast<double>(area.lit.size());
    }

    std::vector<Area> areas() {
        Form unlit = w->shown();
        Form lit = unlit;
        lit.taiColor.fill(kTitleLit);
        std::vector<Area> out;
        QRect title;
        for (int i = 0; i < 7; ++i)
            title |= w->scene().tai(i).inkRect().toAlignedRect();
        out.push_back({"title banner", title, lightPixels(title, unlit, lit), {}, -1, 0});
        for (int i = 0; i < 7; ++i) {
            const QRect r = w->scene().tai(i).inkRect().toAlignedRect();
            out.push_back({"title label", r, lightPixels(r, unlit, lit), {}, -1, 0});
        }
        // The frames' band above each reel, which no reel ever covers.
        Form framed = unlit;
        for (Frame& f : framed.waku2)
            f = Frame{kFrameLit, true};
        for (int k = 0; k < 3; ++k) {
            const QRect r = Scene::frameRect(k).toAlignedRect().adjusted(0, 0, 0, -130);
            const QRect band(r.left(), r.top(), r.width(), 8);
            out.push_back({"frame band", band, lightPixels(band, unlit, framed), {}, -1, 0});
        }
        return out;
    }
};

TEST_P(FlashTest, NoAreaFlashesMoreThanThreeTimesASecondWithReduceFlashing) {
    const bool reduce = GetParam();
    std::vector<Area> watched = areas();
    for (const Area& a : watched)
        ASSERT_GT(a.lit.size(), 50u) << a.name << " has no light pixels";
    w->setReduceFlashing(reduce);
    w->startButton()->click();

    Machine& m = w->machine();
    bool superReach = false, display = false;
    std::int64_t doneAt = -1;
    const Ms limit = 30 * 60'000;
    while (m.now() < limit && (doneAt < 0 || m.now() < doneAt)) {
        // Every tick, and every moment a held light falls due, is a frame painted.
        Ms next = m.timers().nextDue();
        if (const auto held = w->heldLightsDue()) next = std::min<Ms>(next, *held);
        m.advanceTo(next);
        const QRegion changed = w->reconcile();
        superReach |= m.timers().enabled(TimerId::Sp);
        display |= m.timers().enabled(TimerId::Hitiv2);
        if (superReach && display && doneAt < 0) doneAt = m.now() + 10'000;
        if (changed.isEmpty()) continue;
        for (Area& a : watched)
            if (changed.intersects(a.rect)) a.observe(m.now(), meanLuminance(a, w->shown()));
    }
    ASSERT_TRUE(superReach && display) << "no super reach and jackpot display in 30 minutes";

    double worst = 0;
    for (const Area& a : watched) {
        worst = std::max(worst, a.peakFlashesPerSecond());
        if (reduce) {
            EXPECT_LE(a.peakFlashesPerSecond(), 3.0) << a.name;
        }
    }
    std::printf("%s: at most %.1f flashes a second in any area\n",
                reduce ? "reduce flashing" : "as the machine has them", worst);
    if (!reduce) {
        EXPECT_GT(worst, 3.0) << "the lights no longer flash as the machine has them";
    }
}

INSTANTIATE_TEST_SUITE_P(Lights, FlashTest, ::testing::Bool(), [](const auto& param) {
    return param.param ? std::string("ReduceFlashing") : std::string("AsTheMachineHasThem");
});

// The held lights never change the machine: the same seed ends the same games the same way.
TEST(ReduceFlashing, LeavesTheMachinesCourseAsItIs) {
    std::vector<std::string> boards[2];
    for (int reduce = 0; reduce < 2; ++reduce) {
        SeededSource draws{machineSeed(3, 0)};
        MachineWindow w(draws, WindowOptions{ClockMode::Virtual});
        w.setReduceFlashing(reduce == 1);
        w.startButton()->click();
        while (w.machine().now() < 10 * 60'000) {
            w.machine().advanceTo(w.machine().timers().nextDue());
            w.reconcile();
        }
        for (const auto& s : w.machine().form().date1)
            boards[reduce].push_back(s);
        boards[reduce].push_back(std::to_string(w.machine().now()));
    }
    EXPECT_EQ(boards[0], boards[1]);
}

// The damper on its own: a change shows at once after a quiet spell, waits while the area
// changed less than kHoldMs ago, then shows the machine's state of that moment; switched off, it
// shows the machine as it is.
TEST(LightDamper, HoldsEachAreaForItsTimeThenShowsTheMachineAsItIsThen) {
    constexpr auto hold = LightDamper::kHoldMs;
    Form machine;
    LightDamper d;
    d.setEnabled(true, machine, 0);
    const auto lit = [](Form f, bool on) {
        f.taiColor.fill(on ? kTitleLit : kTitleUnlit);
        return f;
    };
    // 0: nothing changed yet. At hold: the flash's first change shows at once.
    EXPECT_EQ(d.present(machine, 0).taiColor, machine.taiColor);
    EXPECT_EQ(d.present(lit(machine, true), hold).taiColor, lit(machine, true).taiColor);
    // 100 ms later the machine is dark again: held, due at 2 * hold. The frames, an area of
    // their own that has not changed yet, show at once.
    Form framed = lit(machine, false);
    for (Frame& f : framed.waku2)
        f.visible = true;
    Form shown = d.present(framed, hold + 100);
    EXPECT_EQ(shown.taiColor, lit(machine, true).taiColor);
    EXPECT_TRUE(shown.waku2[0].visible);
    ASSERT_TRUE(d.nextDue().has_value());
    EXPECT_EQ(*d.nextDue(), 2 * hold);
    // 100 ms after they showed, the machine hides the frames: held; it shows them again before
    // that is due: nothing waits any more.
    Form back = framed;
    back.waku2.fill(Frame{});
    EXPECT_TRUE(d.present(back, hold + 200).waku2[0].visible);
    EXPECT_TRUE(d.present(framed, hold + 250).waku2[0].visible);
    // Due: the title as the machine has it then.
    shown = d.present(framed, 2 * hold);
    EXPECT_EQ(shown.taiColor, lit(machine, false).taiColor);
    EXPECT_FALSE(d.nextDue().has_value());
    // Every other part of the model is the machine's, untouched.
    framed.date1[0] = "12";
    EXPECT_EQ(d.present(framed, 2 * hold + 70).date1[0], "12");
    // Off: the machine as it is.
    d.setEnabled(false, shown, 2 * hold + 80);
    EXPECT_EQ(d.present(framed, 2 * hold + 80), framed);
}

} // namespace
} // namespace marovel::view
