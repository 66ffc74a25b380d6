// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A replay whose draw script does not fit or runs out: play stops for good, the window says why
// in the simulator's words, and after a script that ran out it shows the board of the last game
// the script completed.
#include "machine/numbers.h"
#include "machine/scripted_source.h"
#include "view/draw_failure.h"
#include "view/play_controls.h"
#include "view_fixture.h"

#include <QSignalSpy>
#include <sstream>

namespace marovel::view::testing {
namespace {

// Game 1 without a reach: left 4, no forced reach, right 9, centre 2.
constexpr const char* kOneGame = "14 4\n12 0\n14 9\n14 2\n";

class Replay : public ::testing::TestWithParam<Speed> {
  protected:
    std::istringstream script;
    std::unique_ptr<ScriptedSource> draws;
    std::unique_ptr<MachineWindow> w;
    std::unique_ptr<QSignalSpy> stopped;
    qint64 clockNs = 0;

    void play(const std::string& text) {
        script.str(text);
        draws = std::make_unique<ScriptedSource>(script);
        w = std::make_unique<MachineWindow>(
            *draws,
            WindowOptions{ClockMode::RealTime, testPictures(), [this] { return clockNs += 1000; }});
        auto* failure = new DrawFailure(*w);
        stopped = std::make_unique<QSignalSpy>(failure, &DrawFailure::stopped);
        w->controls().setSpeed(GetParam());
        w->driver().start();
        w->startButton()->click();
        for (int i = 0; i < 10'000 && w->driver().running(); ++i) {
            clockNs += 16'000'000;
            w->driver().onTimeout();
        }
        ASSERT_FALSE(w->driver().running()) << "play never stopped";
        ASSERT_EQ(stopped->count(), 1);
    }
    QString message() const { return stopped->at(0).at(0).toString(); }
    bool ranOut() const { return stopped->at(0).at(1).toBool(); }
    void expectNothingMoreIsPlayed() {
        const Ms at = w->machine().now();
        const Form shown = w->shown();
        for (int i = 0; i < 100; ++i) {
            clockNs += 100'000'000;
            w->driver().onTimeout();
        }
        w->controls().setPaused(true);
        w->controls().setPaused(false);
        w->controls().setSpeed(Speed::X10);
        EXPECT_EQ(w->machine().now(), at);
        EXPECT_EQ(w->shown(), shown);
        EXPECT_EQ(w->driver().armedDelay(), -1);
    }
};

TEST_P(Replay, aScriptThatRunsOutStopsAfterItsLastGameAndSaysSo) {
    play(kOneGame);
    EXPECT_TRUE(ranOut());
    EXPECT_EQ(message(), "the draw script ran out after its 4 draws; the run ends after game 1");
    EXPECT_EQ(w->games().gamesEnded(), 1);
    // The second game had begun (Timer8 counts it) when its first draw failed; the window shows
    // the board after game 1.
    EXPECT_EQ(w->shown().date1[board::Games], "1");
    EXPECT_EQ(w->shown().date1[board::Points], "-11");
    EXPECT_EQ(imageOf(w->shown().waku[1].picture), 2);
    EXPECT_FALSE(w->banner().isHidden());
    EXPECT_TRUE(w->banner().text().contains("stopped after game 1"));
    expectNothingMoreIsPlayed();
}

TEST_P(Replay, aScriptThatDoesNotFitStopsWithTheSimulatorsMessage) {
    for (const auto& [text, says] : std::vector<std::pair<std::string, std::string>>{
             {"14 4\n9 0\n",
              "draw script line 2: the line holds Draw(9) but the machine asked for Draw(12)"},
             {std::string(kOneGame) + "14 5\n12 x\n",
              "draw script line 6: expected \"n v\" with 0 <= v < n, found \"12 x\""},
         }) {
        SCOPED_TRACE(says);
        play(text);
        EXPECT_FALSE(ranOut());
        EXPECT_EQ(message().toStdString(), says);
        EXPECT_TRUE(w->banner().text().startsWith(QString::fromStdString(says)));
        expectNothingMoreIsPlayed();
    }
}

INSTANTIATE_TEST_SUITE_P(AtSpeed, Replay, ::testing::Values(Speed::X1, Speed::Max),
                         [](const auto& p) { return speedName(p.param).toStdString(); });

} // namespace
} // namespace marovel::view::testing
