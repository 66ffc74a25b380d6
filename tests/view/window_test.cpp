// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a window: its frame, its place on the screen, the buttons and the keyboard.
#include "view_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace marovel::view::testing {
namespace {

class Window : public WindowTest {};

TEST_F(Window, isSizableWithCloseAndMinimiseButNoMaximiseButton) {
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes would fix the window's size, whatever its flags say.
    EXPECT_NE(w->minimumSize(), w->maximumSize()) << "sizable";
}

TEST_F(Window, opensCentredOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres are rounded to whole pixels, so a window and a screen of odd and even size can
    // differ by one pixel in each direction, two in all.
    EXPECT_LE((w->geometry().center() - screen.center()).manhattanLength(), 2);
}

// The window moves aside for the data counter only where the program put it: never once the
// user has moved it, nor when it opened where he had left it.
TEST_F(Window, movesAsideToMakeRoomOnlyWhereTheProgramPlacedIt) {
    w->show();
    EXPECT_FALSE(w->placedByUser());
    const QPoint aside = w->pos() - QPoint(100, 0);
    // A move made through makeRoom does not count as the user's, so the window may be moved aside
    // again later.
    w->makeRoom(aside);
    EXPECT_EQ(w->pos(), aside);
    EXPECT_FALSE(w->placedByUser()) << "still where the program put it";
    // A plain move() stands for the drag: a change of position that does not come through makeRoom
    // marks the window as placed by the user, and the makeRoom after it is ignored.
    w->move(aside + QPoint(30, 10)); // dragged by the user
    EXPECT_TRUE(w->placedByUser());
    w->makeRoom(aside);
    EXPECT_EQ(w->pos(), aside + QPoint(30, 10));

    MachineWindow remembered(draws, WindowOptions{ClockMode::Virtual, pictures()});
    // A position given through placeAt counts as the user's from the start, so makeRoom leaves
    // this window at (40, 50).
    remembered.placeAt(QPoint(40, 50));
    remembered.show();
    EXPECT_TRUE(remembered.placedByUser());
    remembered.makeRoom(QPoint(0, 50));
    EXPECT_EQ(remembered.pos(), QPoint(40, 50));
}

TEST_F(Window, buttonFacesArePaintedInCyanWithTheirCaptions) {
    const QImage img = grab();
    for (QPushButton* b : {w->startButton(), w->endButton()}) {
        const QRect r = b->geometry();
        // Four pixels in from the corner is past the button's border and clear of the centred
        // caption, so the plain face colour is read.
        EXPECT_EQ(img.pixelColor(r.left() + 4, r.top() + 4), QColor(0x00FFFF));
        EXPECT_GT(countNear(img, r, Qt::black, 60), 10) << b->text().toStdString();
    }
    EXPECT_EQ(w->startButton()->text(), "Start");
    EXPECT_EQ(w->endButton()->text(), "End");
    const QRect t = w->text1()->geometry();
    EXPECT_EQ(img.pixelColor(t.left() + 2, t.top() + 1), QColor(0xFFFF00));
    EXPECT_GT(countNear(img, t, Qt::black, 60), 20);
    EXPECT_EQ(w->text1()->text(), w->text1()->toolTip());
    EXPECT_TRUE(w->text1()->text().startsWith("https://marovel.example/"));
    // The mask drops the vertical bits, which would otherwise make the comparison fail.
    EXPECT_EQ(w->text1()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(w->text1()->hasFrame());
}

TEST_F(Window, startBeginsPlayAndIsDisabledForGood) {
    EXPECT_FALSE(on(T::Timer8));
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_TRUE(on(T::Timer8));
    EXPECT_FALSE(w->startButton()->isEnabled());
    runTick(T::Timer8);
    EXPECT_EQ(m().now(), 1500) << "the first game starts 1500 ms after the click";
    // Timer8 went off with its tick, so a click that got through would show by enabling it again.
    QTest::mouseClick(w->startButton(), Qt::LeftButton);
    EXPECT_FALSE(on(T::Timer8)) << "a disabled Start takes no clicks";
    EXPECT_FALSE(w->startButton()->isEnabled());
}

TEST_F(Window, focusGoesStartEndText1AndStartHasItAtOpen) {
    EXPECT_EQ(w->startButton()->nextInFocusChain(), w->endButton());
    EXPECT_EQ(w->endButton()->nextInFocusChain(), w->text1());
    w->show();
    // Qt reports a focus widget only for an active window, so the check has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), w->startButton());
}

TEST_F(Window, enterOrSpaceOnTheFocusedStartBeginsPlay) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        // Builds a new window for each key, because Start stays disabled once it has been used.
        // The scripted draws are a member of the fixture and are not reset.
        SetUp();
        SCOPED_TRACE(QTest::toString(key));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The key goes to whatever has the focus, not to Start by name, so the initial focus is
        // tested along with the key.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(on(T::Timer8));
        EXPECT_FALSE(w->startButton()->isEnabled());
    }
}

TEST_F(Window, endClosesTheWindowInAnyState) {
    // Before Start, in the middle of a spin, in the middle of a parade.
    const std::vector<std::function<void()>> states{
        [] {},
        [this] {
            startPlay();
            advanceTo(m().now() + 500);
        },
        [this] {
            startPlay();
            noticeSuperReachHit();
            parade(10);
        },
    };
    for (std::size_t s = 0; s < states.size(); ++s) {
        SetUp();
        SCOPED_TRACE("state " + std::to_string(s));
        w->show();
        states[s]();
        // The spy is tied to this round's window and must exist before the click, or the signal
        // would be missed.
        QSignalSpy ended(w.get(), &MachineWindow::ended);
        QTest::mouseClick(w->endButton(), Qt::LeftButton);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_TRUE(m().closed());
        EXPECT_FALSE(w->isVisible());
        // A copy to compare with. In a spin or a parade, ten more seconds of running timers would
        // change the form, so equality shows that they stopped.
        const Form last = m().form();
        m().advanceTo(m().now() + 10'000);
        EXPECT_EQ(m().form(), last) << "no handler runs after End";
    }
}

TEST_F(Window, theCloseBoxDoesWhatEndDoes) {
    w->show();
    startPlay();
    QSignalSpy ended(w.get(), &MachineWindow::ended);
    EXPECT_TRUE(w->close());
    // Exactly one signal: closing by the box must not report the end twice.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(m().closed());
}

} // namespace
} // namespace marovel::view::testing
