// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window draws, checked by its pixels: the start state, the stacking of overlapping
// controls, the title and frame lights, the counters, and which pixels a change repaints.
#include "view_fixture.h"

#include <QRegion>
#include <QScreen>
#include <QTest>

namespace marovel::view::testing {
namespace {

// The QRgb constructor of QColor ignores the alpha bits, so these six-digit values are opaque. The
// tests find a control by its colour, which works only while the colours that can meet in one
// probed area stay further apart than the tolerance passed to countNear.
const QColor kTitleBlue(0x0000FF), kTitleLitColor(0x80FFFF);
const QColor kFrameRestColor(0xFF80FF), kFrameLitColor(0xFFC0FF);
const QColor kYellow(0xFFFF00), kBoardYellow(0xFFFF80), kNameColor(0x400040), kFace(0x00FFFF);

// The helpers here turn the scene's rectangles into pixels to probe. They go by shown(), the state
// of the last reconcile, so the image has to be grabbed after that same reconcile or the places
// and the pixels belong to different moments.
class Render : public WindowTest {
  protected:
    // A reel's box depends on its state, as a stopped reel is larger than a spinning one, so this
    // has to be asked again after the clock has moved.
    QRect reelPixels(int k) { return pixelsOf(Scene::reelRect(shown().waku[k])); }
    QColor reelColor(int k) { return symbolColor(imageOf(shown().waku[k].picture)); }
    // A point in the band between a frame's edge and its reel.
    QPoint inFrameBand(int k) {
        // Four pixels in from the left edge at mid height is outside the reel that covers the
        // frame's middle, so the point shows the frame's light, or the background when the frame
        // is hidden.
        const QRect frame = pixelsOf(Scene::frameRect(k));
        return {frame.left() + 4, frame.center().y()};
    }
    // The horizontal extent of a counter's ink, searched in its row beyond its box (not as far
    // as the caption beside it).
    std::pair<int, int> inkColumns(const QImage& img, int k, int leftReach, int rightReach) {
        const QRect box = pixelsOf(w->scene().date1(k).box);
        // These start values survive if no ink is found, giving lo > hi. Callers therefore assert
        // lo <= hi before using the pair; without that, lo + hi + 1 would be a meaningless middle.
        int lo = INT_MAX, hi = INT_MIN;
        for (int x = box.left() - leftReach; x <= box.right() + rightReach; ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                if (distance(img.pixelColor(x, y), kBackground) > 60) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
    // The title labels that show lit pixels, each looked for where no other label's box lies
    // (Tai(4) begins inside the box of Tai(3)).
    std::vector<int> litTitles(const QImage& img) {
        // Holds the indices in rising order, so a test can compare the result directly with a list
        // such as {3}.
        std::vector<int> lit;
        for (int i = 0; i < 7; ++i) {
            QRegion own(pixelsOf(w->scene().tai(i).inkRect()));
            // The other labels' whole boxes are cut away, not just their ink, so a lit neighbour
            // cannot make this label count as lit.
            for (int j = 0; j < 7; ++j)
                if (j != i) own -= pixelsOf(w->scene().tai(j).box);
            int n = 0;
            // The rectangles of a QRegion do not overlap, so each pixel is counted once.
            for (const QRect& r : own)
                n += countNear(img, r, kTitleLitColor);
            // More than 20 near pixels are needed, so that a few blended edge pixels do not pass
            // for a lit label.
            if (n > 20) lit.push_back(i);
        }
        return lit;
    }
    std::vector<int> all() { return {0, 1, 2, 3, 4, 5, 6}; }
};

TEST_F(Render, startStateShowsStartPicturesUnlitTitleAndNothingOfTheLightsOrTheParade) {
    const QImage img = grab();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("Waku(" + std::to_string(k) + ")");
        const QRect r = reelPixels(k);
        // Reel k starts on symbol k + 1, so the three centres have the plain colours of symbols 1,
        // 2 and 3.
        EXPECT_EQ(img.pixelColor(r.center()), symbolColor(k + 1)) << "the start picture";
        EXPECT_EQ(img.pixelColor(r.topLeft()), QColor(Qt::black)) << "the border";
        // One pixel diagonally outside the black corner is background again, which fixes the
        // border to the very edge of the reel's rectangle.
        EXPECT_EQ(img.pixelColor(r.topLeft() - QPoint(1, 1)), kBackground);
        EXPECT_EQ(img.pixelColor(inFrameBand(k)), kBackground) << "the frame is hidden";
    }
    for (int i = 0; i < 7; ++i) {
        const QRect r = pixelsOf(w->scene().tai(i).inkRect());
        EXPECT_GT(countNear(img, r, kTitleBlue, 10), 20) << "Tai(" << i << ")";
        EXPECT_EQ(countNear(img, r, kTitleLitColor), 0) << "Tai(" << i << ")";
    }
    EXPECT_EQ(countNear(img, pixelsOf(w->scene().kaku().inkRect()), kYellow), 0);
    // The whole image is searched, because the notice pictures are parked outside the window at
    // its opening size and no part of them may reach in.
    EXPECT_EQ(countNear(img, img.rect(), kNoticeColor, 10), 0) << "no group-notice picture";
    EXPECT_EQ(countNear(img, img.rect(), kNameColor, 10), 0) << "no group-notice name";
    for (int k : board::kCounters) {
        EXPECT_EQ(shown().date1[k], "0");
        // One small digit has few pixels in its pure colour, so the tolerance is wide (60) and
        // four matching pixels are enough. Counter 23 is drawn in a colour of its own.
        EXPECT_GT(countNear(img, pixelsOf(w->scene().date1(k).box),
                            k == 23 ? QColor(0xFF8080) : kBoardYellow, 60),
                  3)
            << "Date1(" << k << ") shows its 0";
    }
}

TEST_F(Render, beyondTheBackgroundPictureTheWindowShowsTheButtonFaceColourAndNothingMoves) {
    // The new size is larger than the background picture both ways: x = 800 lies to its right and
    // y = 900 below it, while (700, 700) is still on it. A scaled or tiled picture would fail one
    // of these probes.
    w->resize(900, 1000);
    const QImage img = grab();
    const QColor face = w->palette().color(QPalette::Button);
    EXPECT_EQ(img.pixelColor(800, 100), face);
    EXPECT_EQ(img.pixelColor(100, 900), face);
    EXPECT_EQ(img.pixelColor(700, 700), kBackground) << "the picture stays at natural size";
    EXPECT_EQ(img.pixelColor(reelPixels(0).center()), symbolColor(1));
    EXPECT_EQ(w->startButton()->geometry(), QRect(652, 132, 45, 25));
    // The parked group-notice pictures come into sight in a wider window.
    EXPECT_GT(countNear(img, pixelsOf(Scene::gunRect(0, shown().gun[0].left)), kNoticeColor, 10),
              100);
}

TEST_F(Render, counterTextIsCentredInItsFixedBox) {
    // Two digits in the left block, one in the right: the ink's middle is the box's middle.
    m().form().date1[board::Games] = "37";
    m().form().date1[board::NormalHits] = "5";
    // The texts were written straight into the machine's form, and the window draws them only
    // after a reconcile. DrySpell is left untouched and is measured with its starting text.
    w->reconcile();
    const QImage img = grab();
    for (int k : {board::Games, board::NormalHits, board::DrySpell}) {
        SCOPED_TRACE("Date1(" + std::to_string(k) + ")");
        const auto [lo, hi] = inkColumns(img, k, 5, 5);
        ASSERT_LE(lo, hi);
        // hi is the last inked column, so the ink ends at hi + 1. With lo = 10 and hi = 13 it
        // covers 10 to 14 and its middle is 12. The 1.5 pixels allow for rounding and the digits'
        // uneven side gaps.
        EXPECT_NEAR((lo + hi + 1) / 2.0, w->scene().date1(k).box.center().x(), 1.5);
    }
}

// Six digits and a sign at Max: narrowed into the box, every digit whole and centred, never
// over the caption of the next column.
TEST_F(Render, aCounterWiderThanItsBoxIsNarrowedIntoItWholeAndCentred) {
    for (const auto& [k, text] :
         {std::pair{board::Points, "-12345"}, std::pair{board::Points, "214257"},
          std::pair{board::Games, "4000000"}}) {
        SCOPED_TRACE(text);
        m().form().date1[static_cast<std::size_t>(k)] = text;
        const QRegion repainted = w->reconcile();
        const QImage img = grab();
        const QRectF box = w->scene().date1(k).box;
        const auto [lo, hi] = inkColumns(img, k, 20, 5);
        ASSERT_LE(lo, hi);
        EXPECT_GE(lo + 1, box.left()) << "stays inside the left edge of its box";
        EXPECT_LE(hi, box.right() + 1) << "stays inside the right edge";
        EXPECT_NEAR((lo + hi + 1) / 2.0, box.center().x(), 1.5);
        EXPECT_GE(hi + 1 - lo, box.width() * 0.85) << "no digit is cut off: the text fills the box";
        EXPECT_TRUE(QRegion(QRect(lo, pixelsOf(box).top(), hi - lo + 1, pixelsOf(box).height()))
                        .subtracted(repainted)
                        .isEmpty())
            << "the repaint covers the whole number";
    }
}

TEST_F(Render, theWindowDrawsOnlyTheStateItWasLastGiven) {
    m().form().kakuVisible = true;
    const QRect kaku = pixelsOf(w->scene().kaku().inkRect());
    // The form has already changed, but the window paints from its own last reconciled state, so
    // the grab must not show the sign yet.
    EXPECT_EQ(countNear(grab(), kaku, kYellow), 0) << "not reconciled yet";
    w->reconcile();
    EXPECT_GT(countNear(grab(), kaku, kYellow), 20);
}

// --- stacking ---

TEST_F(Render, midParadeAGroupNoticePictureCoversTheCentreReelExceptWhereItIsTransparent) {
    // The order matters: startPlay runs the Timer8 tick that begins the game, and
    // noticeSuperReachHit then feeds its draws and ticks through to the Hit tick, after which
    // Gungo can be stepped.
    startPlay();
    noticeSuperReachHit();
    parade(51); // Gun(0) now spans the centre reel, Mei(0) lies over its top
    const QRect gun = pixelsOf(Scene::gunRect(0, shown().gun[0].left));
    const QRect reel = reelPixels(1);
    // Checks the geometry the probes rely on. If the picture did not reach the reel's lower left
    // corner, the colours below would say nothing about stacking.
    ASSERT_TRUE(gun.contains(QPoint(reel.left() + 5, reel.bottom() - 5)));
    const QImage img = grab();
    const int y = gun.top() + 10;
    // The test picture is opaque in its left half only, so two points on one row, near the reel's
    // left and right edges, test covering and transparency together.
    EXPECT_EQ(img.pixelColor(reel.left() + 10, y), kNoticeColor) << "opaque half over the reel";
    EXPECT_EQ(img.pixelColor(reel.right() - 10, y), reelColor(1)) << "the reel through the "
                                                                     "transparent half";
    const QRect name = pixelsOf(w->scene().mei(0, shown().meiLeft[0]).box) & reel;
    ASSERT_FALSE(name.isEmpty());
    EXPECT_GT(countNear(img, name, kNameColor, 60), 5) << "the name is drawn over the reel";
}

TEST_F(Render, aNameIsDrawnOverThePictureItNames) {
    startPlay();
    noticeSuperReachHit();
    parade(83); // Mei(3) overlaps the opaque half of Gun(3)
    const QRect gun = pixelsOf(Scene::gunRect(3, shown().gun[3].left));
    // One column less than half the width keeps the area off the seam between the opaque and the
    // transparent half, where rounding could decide the colour.
    const QRect opaque(gun.left(), gun.top(), gun.width() / 2 - 1, gun.height());
    const QRect both = opaque & pixelsOf(w->scene().mei(3, shown().meiLeft[3]).box);
    ASSERT_FALSE(both.isEmpty());
    const QImage img = grab();
    // Both colours must be present in the overlap: the picture between the letters and the name on
    // top of it. With the picture drawn last, the name's colour would be missing.
    EXPECT_GT(countNear(img, both, kNoticeColor, 10), 5);
    EXPECT_GT(countNear(img, both, kNameColor, 60), 5);
}

TEST_F(Render, groupNoticePicturesPassInFrontOfTheKakuhenSign) {
    // Set directly, without playing into kakuhen mode; the reconciles inside startPlay bring it to
    // the window.
    m().form().kakuVisible = true;
    startPlay();
    noticeSuperReachHit();
    parade(66); // Gun(2) over the kakuhen sign
    const QRect gun = pixelsOf(Scene::gunRect(2, shown().gun[2].left));
    const QRect kaku = pixelsOf(w->scene().kaku().inkRect());
    const QImage img = grab();
    const QRect opaque = QRect(gun.left(), gun.top(), gun.width() / 2 - 1, gun.height()) & kaku;
    const QRect clear =
        QRect(gun.center().x() + 2, gun.top(), gun.width() / 2 - 2, gun.height()) & kaku;
    // Finding no yellow would also hold for an empty overlap, so the next line demands more than
    // 100 picture pixels in the same area.
    EXPECT_EQ(countNear(img, opaque, kYellow), 0);
    EXPECT_GT(countNear(img, opaque, kNoticeColor, 10), 100);
    EXPECT_GT(countNear(img, clear, kYellow), 5) << "the sign shows through the transparent half";
}

TEST_F(Render, groupNoticePicturesPassBehindTheEndButton) {
    startPlay();
    noticeSuperReachHit();
    parade(22); // Gun(1) under End
    const QRect gun = pixelsOf(Scene::gunRect(1, shown().gun[1].left));
    const QRect end = w->endButton()->geometry();
    ASSERT_TRUE(gun.intersects(end));
    const QImage img = grab();
    // Both probes share one column, 10 pixels apart: the upper is on the button's face, the lower
    // just under the button where the picture shows again. So the picture does pass there, and
    // behind.
    EXPECT_EQ(img.pixelColor(end.left() + 4, end.bottom() - 4), kFace);
    EXPECT_EQ(img.pixelColor(end.left() + 4, end.bottom() + 6), kNoticeColor);
}

TEST_F(Render, aReelCoversTheMiddleOfItsLitFrame) {
    startPlay();
    noticeSuperReachHit();
    runTick(T::Hit3);
    // The first Sp tick is what switches the frames on, in the lit colour.
    runTick(T::Sp);
    ASSERT_TRUE(shown().waku2[0].visible);
    const QImage img = grab();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("Waku2(" + std::to_string(k) + ")");
        const QRect frame = pixelsOf(Scene::frameRect(k));
        const QRect reel = reelPixels(k);
        EXPECT_EQ(img.pixelColor(inFrameBand(k)), kFrameLitColor);
        EXPECT_EQ(img.pixelColor(frame.right() - 3, frame.bottom() - 3), kFrameLitColor);
        EXPECT_EQ(img.pixelColor(reel.center()), reelColor(k));
        // Two pixels left of the frame is background, so the light does not spread beyond the
        // frame's rectangle.
        EXPECT_EQ(img.pixelColor(frame.left() - 2, frame.center().y()), kBackground);
    }
}

// --- lights ---

TEST_F(Render, theTitleChaseLightsOneLabelAfterAnotherAndComesBackToTai0) {
    startPlay();
    // A game without reach (left 0, right 5, centre 7), then the next game's start: the chase
    // runs on through both.
    for (auto [n, v] : {std::pair{14, 0}, {12, 0}, {14, 5}, {14, 7}})
        draws.push(static_cast<std::int16_t>(n), static_cast<std::int16_t>(v));
    for (int tick = 1; tick <= 9; ++tick) {
        runTick(T::Ttai);
        // Tick 1 lights Tai(0), tick 7 gives 6 % 7 = 6, tick 8 gives 7 % 7 = 0 and tick 9 lights
        // Tai(1), so nine ticks cover the wrap and one step after it.
        const std::vector<int> want{(tick - 1) % 7};
        EXPECT_EQ(litTitles(grab()), want) << "after chase tick " << tick;
    }
}

TEST_F(Render, theTitleFlashesAllSevenTogetherFromAReach) {
    startPlay();
    // Four chase ticks before the right reel stop leave Tai(3) lit; then a reach, and a normal
    // reach miss drawn, whose slow spin starts 2000 ms later.
    for (auto [n, v] : {std::pair{14, 4}, {12, 1}, {9, 1}, {20, 0}, {14, 7}})
        draws.push(static_cast<std::int16_t>(n), static_cast<std::int16_t>(v));
    // Stops as soon as the flash timer is enabled but has not ticked, so the chase's last label is
    // still lit: the fourth tick gives (4 - 1) % 7 = 3.
    runUntil([&] { return on(T::Ttai2); });
    EXPECT_EQ(litTitles(grab()), std::vector<int>{3});
    const std::vector<std::vector<int>> want{all(), {}, all(), {}};
    for (std::size_t tick = 0; tick < want.size(); ++tick) {
        runTick(T::Ttai2);
        const QImage img = grab();
        EXPECT_EQ(litTitles(img), want[tick]) << "after flash tick " << tick + 1;
        // Blue must be there exactly when the labels are unlit, so a label that vanished instead
        // of changing colour fails too.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(countNear(img, pixelsOf(w->scene().tai(i).inkRect()), kTitleBlue, 10) > 20,
                      want[tick].empty());
    }
}

TEST_F(Render, framesBlinkThroughASuperReachVanishAtItsStopAndBlinkSlowlyInTheJackpotDisplay) {
    startPlay();
    noticeSuperReachHit();
    runTick(T::Hit3);
    const QPoint band = inFrameBand(1);
    EXPECT_EQ(pixel(band.x(), band.y()), kBackground) << "not before the first Sp tick";
    // Every 70 ms the three frames swap colour together.
    for (const QColor& want : {kFrameLitColor, kFrameRestColor, kFrameLitColor}) {
        runTick(T::Sp);
        const QImage img = grab();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(img.pixelColor(inFrameBand(k)), want) << "Waku2(" << k << ")";
    }
    // The centre reel stops on 4: the frames go out at once; a normal jackpot.
    draws.push(5, 0);
    // Waits for both conditions, the spin's timer off and the display's timer on, so the grab
    // falls between the reel's stop and the first tick of the display.
    runUntil([&] { return !on(T::Hit33) && on(T::Hitiv1); });
    EXPECT_EQ(pixel(band.x(), band.y()), kBackground);
    EXPECT_EQ(imageOf(shown().waku[1].picture), 4);

    runTick(T::Hitiv1);
    const std::array<QColor, 2> blink{kFrameRestColor, kFrameLitColor};
    // The colour the next blink will bring, the opposite of the present one. It is read from the
    // state, so the test does not depend on how the blinking before it ended.
    const QColor left = shown().waku2[0].backColor == kFrameRest ? kFrameLitColor : kFrameRestColor;
    runTick(T::Hitiv2);
    const Ms first = m().now();
    EXPECT_EQ(pixel(band.x(), band.y()), left);
    runTick(T::Hitiv2);
    // Each Hitiv2 tick comes 700 ms after the one before, ten times the 70 ms of the Sp blinking.
    EXPECT_EQ(m().now(), first + 700);
    EXPECT_EQ(pixel(band.x(), band.y()), left == blink[0] ? blink[1] : blink[0]);
    runTick(T::Hitiv3);
    EXPECT_EQ(pixel(band.x(), band.y()), kBackground) << "hidden after the display";
    // The frame must be hidden and also back in its rest colour, which no pixel can show while it
    // is hidden.
    EXPECT_EQ(shown().waku2[1], (Frame{kFrameRest, false}));
}

// --- repainting ---

class Repaint : public Render {
  protected:
    // The region expected from a reconcile: each rectangle rounded outwards to whole pixels, then
    // grown by one pixel on every side. Edges at 10.2 and 20.7 become 10 and 21, then 9 and 22.
    // Several tests demand an exact match, so the margin has to equal the window's own.
    QRegion allowed(std::initializer_list<QRectF> rects) {
        QRegion r;
        for (const QRectF& rect : rects)
            r += rect.toAlignedRect().adjusted(-1, -1, 1, 1);
        return r;
    }
};

TEST_F(Repaint, nothingChangedNothingRepainted) {
    EXPECT_TRUE(w->reconcile().isEmpty());
    // The machine is advanced directly, because the fixture's advanceTo reconciles itself and
    // would drop the region to be checked.
    m().advanceTo(60'000); // no Start: nothing ticks
    EXPECT_TRUE(w->reconcile().isEmpty());
}

TEST_F(Repaint, aSpinStepRepaintsTheThreeReelsOnly) {
    startPlay();
    m().advanceTo(m().now() + 30);
    const QRegion region = w->reconcile();
    const QRegion reels =
        allowed({Scene::reelRect(shown().waku[0]), Scene::reelRect(shown().waku[1]),
                 Scene::reelRect(shown().waku[2])});
    // This finds pixels repainted needlessly and the next line finds pixels missed; together they
    // demand that the two regions are equal.
    EXPECT_TRUE(region.subtracted(reels).isEmpty());
    EXPECT_TRUE(reels.subtracted(region).isEmpty());
}

TEST_F(Repaint, reelsGoingHomeRepaintTheirLargerStoppedBoxes) {
    startPlay();
    for (auto [n, v] : {std::pair{14, 0}, {12, 0}, {14, 5}, {14, 7}})
        draws.push(static_cast<std::int16_t>(n), static_cast<std::int16_t>(v));
    runUntil([&] { return on(T::Timer8); }); // all three reels stopped and enlarged
    // A copy, since shown() returns a reference to state that the next reconcile replaces.
    const Form stopped = shown();
    m().advanceTo(m().timers().dueAt(T::Timer8));
    const QRegion region = w->reconcile();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(stopped.waku[k].width, 1755);
        // The old, larger box must be repainted, or the rim of the stopped reel would stay around
        // the smaller one.
        EXPECT_TRUE(
            QRegion(pixelsOf(Scene::reelRect(stopped.waku[k]))).subtracted(region).isEmpty())
            << "Waku(" << k << ")";
    }
}

TEST_F(Repaint, aChaseTickRepaintsTheTwoTitleLabelsThatChanged) {
    startPlay();
    runTick(T::Ttai);
    const Ms due = m().timers().dueAt(T::Ttai);
    // Reconciling at one millisecond before the tick takes the reels' changes out of the way, so
    // the region below comes from the chase tick alone: Tai(0) goes out and Tai(1) lights up.
    advanceTo(due - 1); // the spin steps before it
    m().advanceTo(due);
    const QRegion region = w->reconcile();
    const QRegion labels = allowed({w->scene().tai(0).inkRect(), w->scene().tai(1).inkRect()});
    EXPECT_TRUE(region.subtracted(labels).isEmpty());
    EXPECT_TRUE(labels.subtracted(region).isEmpty());
}

TEST_F(Repaint, aParadeStepRepaintsTheOldAndNewPlacesOfTheTwelveElements) {
    startPlay();
    noticeSuperReachHit();
    parade(40);
    const Form before = shown();
    m().advanceTo(m().timers().dueAt(T::Gungo));
    const QRegion region = w->reconcile();
    QRegion places;
    for (int i = 0; i < 6; ++i) {
        // Each element has to be repainted where it was, to wipe it, and where it now is, to draw
        // it.
        for (const Form* f : {&before, &shown()}) {
            places += allowed(
                {Scene::gunRect(i, f->gun[i].left), w->scene().mei(i, f->meiLeft[i]).inkRect()});
        }
    }
    places += allowed({Scene::reelRect(shown().waku[1])}); // the centre reel spins on
    EXPECT_TRUE(region.subtracted(places).isEmpty());
    // Gun(0) is inside the window before and after the step: both places are repainted.
    for (const Form* f : {&before, &shown()})
        EXPECT_TRUE(
            QRegion(pixelsOf(Scene::gunRect(0, f->gun[0].left))).subtracted(region).isEmpty());
}

// --- the real pictures ---

class RealPictures : public Render {
  protected:
    // An empty set makes the window fall back on its embedded pictures. SetUp calls this on the
    // finished object, so the override is the one used.
    PictureSet pictures() override { return {}; }
};

TEST_F(RealPictures, aGifsTransparentColourShowsWhatLiesBelow) {
    startPlay();
    noticeSuperReachHit();
    // Taken before the parade comes by, as the reference for what lies under the picture.
    const QImage before = grab();
    parade(17); // Gun(0) over the background, right of the right reel
    const QRect gun = pixelsOf(Scene::gunRect(0, shown().gun[0].left));
    ASSERT_TRUE(QRect(0, 0, 707, 687).contains(gun));
    const QImage during = grab();
    // The corners of the bowl's picture are its transparent colour.
    for (const QPoint p : {gun.topLeft() + QPoint(1, 1), gun.topRight() + QPoint(-1, 1)})
        EXPECT_EQ(during.pixelColor(p), before.pixelColor(p));
    // The centre must differ, or the equal corners would also pass with no picture drawn at all.
    EXPECT_NE(during.pixelColor(gun.center()), before.pixelColor(gun.center()));
}

TEST_F(RealPictures, theEmbeddedPicturesHaveTheirSizes) {
    const PictureSet& p = w->scene().pictures();
    EXPECT_EQ(p.wholeBackground.image().size(), QSize(768, 850));
    for (const Picture& s : p.symbols)
        EXPECT_EQ(s.image().size(), QSize(200, 200));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.notices[i].image().size(), kNoticeSize[i]);
    const QList<QSize> icons = p.icon.availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48)})
        EXPECT_TRUE(icons.contains(size)) << size.width();
    EXPECT_FALSE(w->windowIcon().isNull());
}

// Repainted piece by piece through play (reels spinning and stopping, the parade passing over
// them), the window on the screen shows what one whole paint of it shows.
TEST_F(RealPictures, repaintedPieceByPieceTheWindowShowsWhatAWholePaintShows) {
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto onScreen = [this] {
        QCoreApplication::processEvents();
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    startPlay();
    for (int n = 0; n < 40; ++n) {
        runTick(T::Timer1);
        onScreen();
    }
    noticeSuperReachHit();
    for (int n = 0; n < 30; ++n) {
        parade(1);
        onScreen();
    }
    EXPECT_EQ(onScreen(), grab());
}

// The pictures kept decoded are kept small, and give back exactly what was decoded: an opaque
// one in three bytes a pixel, a GIF in one.
TEST_F(RealPictures, theKeptPicturesGiveBackExactlyWhatWasDecoded) {
    for (const char* name : {"background.jpg", "symbol-05.jpg", "notice-0.gif", "notice-1.gif",
                             "notice-2.jpg", "notice-3.gif", "notice-4.gif", "notice-5.jpg"}) {
        const QImage decoded(QStringLiteral(":/marovel/") + QLatin1String(name));
        ASSERT_FALSE(decoded.isNull()) << name;
        const QImage kept = compact(decoded);
        EXPECT_EQ(kept.depth(), decoded.hasAlphaChannel() ? 8 : 24) << name;
        EXPECT_EQ(expanded(kept), decoded) << name;
        EXPECT_EQ(Picture(decoded).image(), decoded) << name;
    }
    // Transparency in more than 256 colours is kept as it is.
    QImage many(32, 32, QImage::Format_ARGB32);
    for (int i = 0; i < 1024; ++i)
        many.setPixel(i % 32, i / 32, qRgba(i % 256, i / 256, 7, 128));
    EXPECT_EQ(compact(many), many);
    EXPECT_EQ(Picture(many).image(), many);
}

} // namespace
} // namespace marovel::view::testing
