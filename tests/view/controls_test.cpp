// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The run controls on a clock the test moves: pause stops machine time, every speed but 1 keeps
// the simulator's course, a skip stops at the start of the game that brings the reach or the
// jackpot, the keys and the context menu reach every control, and the overlay says what runs.
#include "machine/game_recorder.h"
#include "machine/numbers.h"
#include "machine/splitmix64.h"
#include "tests/support/played_games.h"
#include "view/play_controls.h"
#include "view_fixture.h"

#include <QAction>
#include <QTest>
#include <vector>

namespace marovel::view::testing {
namespace {

using T = TimerId;
using Skip = PlayControls::Skip;

// The first `count` games of seed `seed`, as the simulator plays them.
std::vector<GameRecord> simulatorGames(std::uint64_t seed, std::size_t count) {
    return marovel::testing::gamesOfSeed(seed, count);
}

// A real-time window on a clock that moves a microsecond at every reading (so a slice at Max
// ends) and as far as the test says between wakeups; draws from a seed.
class Controls : public ::testing::Test {
  protected:
    static constexpr std::uint64_t kSeed = 11;
    SeededSource draws{machineSeed(kSeed, 0)};
    qint64 clockNs = 0;
    std::unique_ptr<MachineWindow> w;
    std::vector<GameRecord> games;

    void SetUp() override {
        w.reset();
        games.clear();
        clockNs = 0;
        draws = SeededSource(machineSeed(kSeed, 0));
        w = std::make_unique<MachineWindow>(
            draws,
            WindowOptions{ClockMode::RealTime, testPictures(), [this] { return clockNs += 1000; }});
        QObject::connect(&w->games(), &GameFeed::gameEnded, w.get(),
                         [this](const GameRecord& g) { games.push_back(g); });
        w->driver().start();
    }
    Machine& m() { return w->machine(); }
    PlayControls& controls() { return w->controls(); }
    RealTimeDriver& driver() { return w->driver(); }
    // The driver's timer fires after `ms` of real time.
    void wake(double ms) {
        clockNs += static_cast<qint64>(ms * 1e6);
        driver().onTimeout();
    }
    // Wakes once a frame until `done`, at most `frames` times.
    void wakeUntil(const std::function<bool()>& done, int frames = 100'000) {
        for (int i = 0; i < frames && !done(); ++i)
            wake(16);
        ASSERT_TRUE(done()) << "not done after " << frames << " frames";
    }
    std::int64_t gamesCounter() { return numericValue(m().form().date1[board::Games]); }
};

TEST_F(Controls, pauseStopsMachineTimeAndResumeGoesOnFromThere) {
    for (Speed speed : {Speed::X1, Speed::X10, Speed::Max}) {
        SetUp();
        SCOPED_TRACE(speedName(speed).toStdString());
        controls().setSpeed(speed);
        w->startButton()->click();
        wakeUntil([&] { return gamesCounter() >= 1; });
        controls().setPaused(true);
        const Ms at = m().now();
        const Form form = m().form();
        for (int i = 0; i < 50; ++i)
            wake(100);
        EXPECT_EQ(m().now(), at);
        EXPECT_EQ(m().form(), form);
        EXPECT_EQ(driver().armedDelay(), -1) << "paused, the driver sleeps";
        controls().setPaused(false);
        wake(speed == Speed::X1 ? 40 : 16);
        EXPECT_GT(m().now(), at);
        if (speed != Speed::Max) {
            EXPECT_LT(m().now(), at + 2000) << "no time was made up for the pause";
        }
    }
}

TEST_F(Controls, everySpeedButOneTakesTheSimulatorsCourse) {
    for (Speed speed : {Speed::X2, Speed::X5, Speed::X10, Speed::X50, Speed::Max}) {
        SetUp();
        SCOPED_TRACE(speedName(speed).toStdString());
        controls().setSpeed(speed);
        m().clickStart(); // at machine time 0, as the simulator presses it
        w->reconcile();
        driver().rearm();
        // Wakeups at odd moments, some late: the course must not care.
        const std::size_t count = speed == Speed::Max ? 60 : 4;
        for (int i = 0; games.size() < count; ++i)
            wake(i % 7 == 0 ? 95.5 : 16.25);
        games.resize(count);
        EXPECT_EQ(games, simulatorGames(kSeed, count));
    }
}

TEST_F(Controls, changesOfSpeedKeepTheCourse) {
    controls().setSpeed(Speed::X10);
    m().clickStart();
    w->reconcile();
    driver().rearm();
    const std::vector<Speed> steps{Speed::X50, Speed::Max, Speed::X2, Speed::X10, Speed::Max};
    // No wake past the 40th game: one at Max plays thousands of games.
    for (std::size_t i = 0; games.size() < 40; ++i) {
        controls().setSpeed(steps[i % steps.size()]);
        for (int k = 0; k < 40 && games.size() < 40; ++k)
            wake(16);
    }
    games.resize(40);
    EXPECT_EQ(games, simulatorGames(kSeed, 40));
}

TEST_F(Controls, aSkipStopsAtTheStartOfTheGameThatBringsItsEventThenPlaysAtTheSpeedBefore) {
    struct Case {
        Skip target;
        Speed before;
    };
    for (const Case c : {Case{Skip::Reach, Speed::X1}, Case{Skip::Jackpot, Speed::X1},
                         Case{Skip::Jackpot, Speed::X5}}) {
        SetUp();
        SCOPED_TRACE(c.target == Skip::Reach ? "reach" : "jackpot");
        w->startButton()->click();
        wake(1500); // on time: the game starts as in the simulator
        ASSERT_EQ(gamesCounter(), 1);
        controls().setSpeed(c.before);
        controls().skipTo(c.target);
        EXPECT_EQ(driver().speed(), Speed::Max);
        wakeUntil([&] { return controls().skipping() == Skip::None; });
        EXPECT_EQ(driver().speed(), c.before);
        EXPECT_EQ(controls().speed(), c.before);

        // The machine stands at the start of a game: its Timer8 tick has just run.
        const std::int64_t game = gamesCounter();
        const Ms startedAt = m().now();
        EXPECT_EQ(static_cast<std::int64_t>(games.size()), game - 1);
        EXPECT_TRUE(m().timers().enabled(T::Timer4)) << "the reels spin";
        const auto brings = [&](const GameRecord& g) {
            return c.target == Skip::Reach ? g.reach != ReachAction::None
                                           : g.jackpot != JackpotKind::None;
        };
        for (const GameRecord& g : games)
            EXPECT_FALSE(brings(g)) << "game " << g.game << " was skipped";
        // That game, played on, brings the event.
        wakeUntil([&] { return static_cast<std::int64_t>(games.size()) >= game; });
        EXPECT_EQ(games.back().game, game);
        EXPECT_EQ(games.back().startMs, startedAt);
        EXPECT_TRUE(brings(games.back()));
        // In machine time all of it is still the simulator's course.
        if (c.before != Speed::X1) {
            EXPECT_EQ(games, simulatorGames(kSeed, games.size()));
        }
    }
}

TEST_F(Controls, atMaxASliceOfPlayEndsWithinTwoFramesSoClicksAndKeysAreServed) {
    controls().setSpeed(Speed::Max);
    w->startButton()->click();
    for (int slice = 0; slice < 3; ++slice) {
        const qint64 before = clockNs;
        const Ms machineBefore = m().now();
        driver().onTimeout();
        EXPECT_LE(clockNs - before, 2 * 16'000'000 + 1'000'000) << "slice " << slice;
        EXPECT_GT(m().now(), machineBefore + 60'000) << "a slice plays minutes of machine time";
        EXPECT_EQ(driver().armedDelay(), 0) << "the next slice comes once events are served";
    }
}

TEST_F(Controls, atMaxPlayWaitsWhileWhatKeepsTheGamesIsBehindAndKeepsTheCourse) {
    // Behind for a while after every fifth game, as a history writer at Max is.
    bool behind = false;
    driver().setHoldBack([&] { return behind; });
    QObject::connect(&w->games(), &GameFeed::gameEnded, w.get(),
                     [&] { behind = behind || games.size() % 5 == 0; });
    controls().setSpeed(Speed::Max);
    m().clickStart();
    w->reconcile();
    driver().rearm();
    int held = 0;
    while (games.size() < 40) {
        wake(16);
        if (!behind) continue;
        // Held: machine time stands, and the driver looks again soon without spinning.
        ++held;
        const std::size_t ended = games.size();
        for (int i = 0; i < 3; ++i) {
            const Ms at = m().now();
            wake(2);
            EXPECT_EQ(m().now(), at);
            EXPECT_EQ(games.size(), ended);
            EXPECT_GT(driver().armedDelay(), 0);
            EXPECT_LE(driver().armedDelay(), 5);
        }
        behind = false;
    }
    // Behind is seen at the next step: within a minute of machine time, a few games.
    EXPECT_GE(held, 4);
    games.resize(40);
    EXPECT_EQ(games, simulatorGames(kSeed, 40));
    // Paused or at other speeds the hook is not asked.
    behind = true;
    controls().setSpeed(Speed::X50);
    const Ms at = m().now();
    wake(100);
    EXPECT_GT(m().now(), at);
}

TEST_F(Controls, watchFromPlaysAtMaxUntilTheGameStartsThenAtSpeedOne) {
    w->startButton()->click();
    controls().watchFrom(30);
    EXPECT_EQ(driver().speed(), Speed::Max);
    EXPECT_EQ(controls().overlayText(), "Max  → game 30");
    wakeUntil([&] { return driver().speed() == Speed::X1; });
    EXPECT_EQ(gamesCounter(), 30);
    EXPECT_EQ(games.size(), 29u);
    EXPECT_TRUE(m().timers().enabled(T::Timer4)) << "game 30 has just started";
    EXPECT_TRUE(controls().overlayText().isEmpty());
}

TEST_F(Controls, theOverlaySaysPausedOrTheSpeedAndIsGoneAtSpeedOne) {
    EXPECT_FALSE(controls().overlay()->isVisible());
    w->show();
    controls().setSpeed(Speed::X10);
    EXPECT_EQ(controls().overlayText(), "×10");
    controls().setPaused(true);
    EXPECT_EQ(controls().overlayText(), "Paused  ×10");
    controls().setSpeed(Speed::X1);
    EXPECT_EQ(controls().overlayText(), "Paused");
    controls().setPaused(false);
    EXPECT_TRUE(controls().overlayText().isEmpty());
    EXPECT_FALSE(controls().overlay()->isVisible());
    // Small, beside the right reel under End, clear of every control and of the reels.
    controls().setPaused(true);
    controls().skipTo(PlayControls::Skip::Jackpot);
    EXPECT_EQ(controls().overlayText(), "Max  → jackpot");
    const QRect r = controls().overlay()->geometry();
    EXPECT_LT(r.width(), 130);
    EXPECT_LT(r.height(), 30);
    EXPECT_TRUE(w->rect().contains(r));
    for (const QWidget* c :
         std::initializer_list<const QWidget*>{w->startButton(), w->endButton(), w->text1()})
        EXPECT_FALSE(r.intersects(c->geometry()));
    EXPECT_GE(r.left(), Scene::frameRect(2).right()) << "clear of the right reel's frame";
}

// The window's actions, keys and context menu.
class Keys : public WindowTest {
  protected:
    PlayControls& controls() { return w->controls(); }
    void showActive() {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
};

TEST_F(Keys, plusAndMinusStepThroughTheSpeedsAndStopAtTheEnds) {
    showActive();
    std::vector<Speed> seen;
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Plus);
        seen.push_back(controls().speed());
    }
    EXPECT_EQ(seen, (std::vector<Speed>{Speed::X2, Speed::X5, Speed::X10, Speed::X50, Speed::Max,
                                        Speed::Max}));
    EXPECT_EQ(w->driver().speed(), Speed::Max);
    seen.clear();
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Minus);
        seen.push_back(controls().speed());
    }
    EXPECT_EQ(seen, (std::vector<Speed>{Speed::X50, Speed::X10, Speed::X5, Speed::X2, Speed::X1,
                                        Speed::X1}));
}

TEST_F(Keys, spacePressesAFocusedStartThenPausesAndResumes) {
    showActive();
    key(Qt::Key_Space);
    EXPECT_TRUE(on(T::Timer8)) << "Space on the focused Start begins play";
    EXPECT_FALSE(controls().paused());
    key(Qt::Key_Space);
    EXPECT_TRUE(controls().paused());
    EXPECT_FALSE(m().closed()) << "Space never reaches End";
    key(Qt::Key_Space);
    EXPECT_FALSE(controls().paused());
}

TEST_F(Keys, aSpaceThatReachesTheFocusedEndPausesAndNeverEnds) {
    showActive();
    key(Qt::Key_Space); // Start
    w->endButton()->setFocus();
    // Sent to End itself, past the window's shortcuts.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w->endButton(), &press);
    QApplication::sendEvent(w->endButton(), &release);
    EXPECT_FALSE(m().closed());
    EXPECT_TRUE(controls().paused());
    key(Qt::Key_Return);
    EXPECT_FALSE(m().closed()) << "Enter never presses the focused End";
    w->endButton()->click();
    EXPECT_TRUE(m().closed()) << "a click on End ends at once";
}

TEST_F(Keys, nAndJSkipToTheNextReachAndJackpot) {
    showActive();
    key(Qt::Key_N);
    EXPECT_EQ(controls().skipping(), PlayControls::Skip::Reach);
    key(Qt::Key_J);
    EXPECT_EQ(controls().skipping(), PlayControls::Skip::Jackpot);
    key(Qt::Key_Plus);
    EXPECT_EQ(controls().skipping(), PlayControls::Skip::None) << "a new speed ends the skip";
}

TEST_F(Keys, theContextMenuHoldsEveryControlAndOthersCanAddTheirs) {
    EXPECT_EQ(w->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction* a : w->actions())
        if (!a->isSeparator()) texts << a->text();
    for (const char* text : {"Pause", "Faster", "Slower", "Speed", "Skip to the next reach",
                             "Skip to the next jackpot"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // Another panel: one action, one key.
    showActive();
    int triggered = 0;
    auto* mine = new QAction(QStringLiteral("Data counter"), w.get());
    mine->setShortcut(QKeySequence(Qt::Key_D));
    QObject::connect(mine, &QAction::triggered, [&] { ++triggered; });
    w->addAction(mine);
    key(Qt::Key_D);
    EXPECT_EQ(triggered, 1);
}

} // namespace
} // namespace marovel::view::testing
