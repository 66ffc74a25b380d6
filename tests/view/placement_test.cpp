// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data counter opens, on the screens people have: beside the machine wherever the two
// fit side by side, over it only where they cannot; the machine moved aside only where the
// program put it, never where the user did.
#include "view/counter/placement.h"
#include "view/layout.h"

#include <QRect>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace marovel::view {
namespace {

const QMargins kFrame(4, 24, 4, 4); // a window manager's frame
const QSize kMinimum(360, 320);     // the counter's smallest client area
const QSize kClient(707, 687);      // the machine's client area, at draw scale 1

// The machine's frame as the window opens on a screen of `area`: drawn smaller where the screen is
// too small for it, centred.
QRect centredMachine(const QRect& area) {
    const double fit = std::min(
        {1.0, (area.width() - 16.0) / kClient.width(), (area.height() - 48.0) / kClient.height()});
    QRect frame(QPoint(0, 0), QSize(static_cast<int>(std::lround(kClient.width() * fit)),
                                    static_cast<int>(std::lround(kClient.height() * fit))) +
                                  QSize(8, 28));
    frame.moveCenter(area.center());
    frame.moveTopLeft(
        QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
    return frame;
}

enum class Side { Right, Left, Over };

struct Case {
    std::string name;
    QSize screen; // in the desktop's pixels, scale factor already applied
    // The machine where the user put it; none: centred by the program.
    std::optional<QPoint> userPlace;
    Side side;
    bool machineMoves;
    int width; // the counter's client width
};

class CounterPlacement : public ::testing::TestWithParam<Case> {};

TEST_P(CounterPlacement, besideTheMachineWhereBothFit) {
    const Case& c = GetParam();
    const QRect area(QPoint(0, 0), c.screen);
    QRect machine = centredMachine(area);
    if (c.userPlace) machine.moveTopLeft(*c.userPlace);
    const CounterPlace place =
        counterPlace(machine, area, {area}, std::nullopt, kFrame, kMinimum, !c.userPlace);

    EXPECT_EQ(place.machine.has_value(), c.machineMoves);
    if (place.machine) {
        EXPECT_EQ(place.machine->y(), machine.y()) << "moved sideways only";
        machine.moveTopLeft(*place.machine);
    }
    EXPECT_TRUE(area.contains(machine)) << "the machine whole on the screen";
    const QRect counter(place.counter.topLeft(),
                        place.counter.size() +
                            QSize(kFrame.left() + kFrame.right(), kFrame.top() + kFrame.bottom()));
    EXPECT_TRUE(area.contains(counter)) << "the counter whole on the screen";
    EXPECT_EQ(place.counter.width(), c.width);
    // As tall as it can be, on a screen lower than its smallest size as tall as the screen.
    EXPECT_EQ(place.counter.height(), std::min(kCounterNatural.height(), c.screen.height() - 28));
    EXPECT_LE(place.counter.height(), kCounterNatural.height());
    switch (c.side) {
    case Side::Right: EXPECT_GT(counter.left(), machine.right()); break;
    case Side::Left: EXPECT_LT(counter.right(), machine.left()); break;
    case Side::Over:
        EXPECT_TRUE(counter.intersects(machine));
        EXPECT_EQ(counter.right(), area.right()) << "at the screen's right edge";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CounterPlacement,
    ::testing::Values(
        // The machine centred leaves 277 pixels a side: it moves aside for the pair.
        Case{"s1280x1024", {1280, 1024}, {}, Side::Right, true, 480},
        Case{"s1366x768", {1366, 768}, {}, Side::Right, true, 480},
        Case{"s1920x1080", {1920, 1080}, {}, Side::Right, false, 480},
        // QT_SCALE_FACTOR=1.5: 1280x720 of the desktop's pixels, the machine drawn a little
        // smaller.
        Case{"s1920x1080AtScale1_5", {1280, 720}, {}, Side::Right, true, 480},
        // 1024x600: the machine drawn smaller; the counter narrowed beside it.
        Case{"s1024x600", {1024, 600}, {}, Side::Right, true, 1024 - 576 - 8 - 8},
        // At scale 2 the pair does not fit: over the machine.
        Case{"s1024x600AtScale2", {512, 300}, {}, Side::Over, false, 480},
        // Placed by the user: never moved. Centred by him on 1280x1024, no room a side.
        Case{"userCentred1280x1024", {1280, 1024}, QPoint(282, 154), Side::Over, false, 480},
        Case{"userAtTheLeftEdge", {1366, 768}, QPoint(0, 0), Side::Right, false, 480},
        Case{"userAtTheRightEdge", {1366, 768}, QPoint(1366 - 715, 0), Side::Left, false, 480},
        // 400 pixels to the right, less to the left: narrowed there.
        Case{"userLeavesRoomForANarrowerCounter",
             {1366, 768},
             QPoint(1366 - 715 - 400 - 16, 0),
             Side::Right,
             false,
             400}),
    [](const auto& p) { return p.param.name; });

// A place where the counter was left is taken as it is where it lies wholly on a screen, at no
// less than the smallest size; the machine stays.
TEST(CounterPlacementRemembered, isTakenWhereItLiesOnAScreenAndNeverMovesTheMachine) {
    const QRect area(0, 0, 1280, 1024);
    const QRect machine = centredMachine(area);
    const CounterPlace kept =
        counterPlace(machine, area, {area}, QRect(20, 30, 200, 500), kFrame, kMinimum, true);
    EXPECT_EQ(kept.counter, QRect(QPoint(20, 30), QSize(360, 500)));
    EXPECT_FALSE(kept.machine);
    const CounterPlace off =
        counterPlace(machine, area, {area}, QRect(5000, 4000, 480, 900), kFrame, kMinimum, true);
    EXPECT_TRUE(area.contains(off.counter.topLeft()));
}

} // namespace
} // namespace marovel::view
