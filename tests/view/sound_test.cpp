// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The machine's sounds follow what the window shows: scripted games on the virtual clock, Qt's
// sound effects made as in play (a test run has no sound device, so none is heard), and the
// effects started counted.

#include "view/play_controls.h"
#include "view/settings.h"
#include "view/sound.h"
#include "view/window_keys.h"
#include "view_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace marovel::view::testing {
namespace {

class Sounds : public WindowTest {
  protected:
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<WindowKeys> keys;

    void SetUp() override {
        WindowTest::SetUp();
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("marovel.conf")));
        keys = std::make_unique<WindowKeys>(*w, *settings, QStringLiteral("9.9"));
    }
    void TearDown() override { keys.reset(); }
    Sound& sound() { return keys->sound(); }
    std::array<int, kCueCount> counts() {
        std::array<int, kCueCount> n{};
        for (std::size_t c = 0; c < kCueCount; ++c)
            n[c] = sound().started(static_cast<Cue>(c));
        return n;
    }
    // Plays on, the sound following every pump, until `done`.
    void playUntil(const std::function<bool()>& done) {
        runUntil([&] {
            sound().follow();
            return done();
        });
    }
    void tick(TimerId id) {
        runTick(id);
        sound().follow();
    }
    // The game of a notice super reach hit on `symbol`, to its jackpot display.
    void noticeSuperReachJackpot(int symbol) {
        startPlay();
        sound().follow();
        draws.push(14, static_cast<std::int16_t>(symbol));
        tick(T::Timer4);
        draws.push(12, 1);
        tick(T::Timer5);
        draws.push(9, 0);
        draws.push(20, 10);
        tick(T::Timer7);
        tick(T::Hit);
        if (symbol % 2 == 0) draws.push(5, 0); // a normal symbol: no re-lottery's luck
        playUntil([&] { return on(T::Hitiv1); });
    }
};

TEST_F(Sounds, areOffAtTheFirstLaunchAndStartNothing) {
    EXPECT_FALSE(sound().on());
    EXPECT_FALSE(settings->soundOn());
    noticeSuperReachJackpot(4);
    playUntil([&] { return on(T::Timer8); });
    EXPECT_EQ(counts(), (std::array<int, kCueCount>{})) << "no effect started while off";
}

TEST_F(Sounds, aNoticeSuperReachJackpotSoundsEachStageOnce) {
    sound().setOn(true);
    noticeSuperReachJackpot(4);
    playUntil([&] { return on(T::Timer8); }); // the display and its payout: no sound of its own
    EXPECT_EQ(sound().started(Cue::ReelStop), 3) << "left, right, centre";
    EXPECT_EQ(sound().started(Cue::Reach), 1);
    EXPECT_EQ(sound().started(Cue::GroupNotice), 1);
    EXPECT_EQ(sound().started(Cue::SuperReach), 1);
    EXPECT_EQ(sound().started(Cue::Fanfare), 1);
    EXPECT_EQ(sound().started(Cue::Kakuhen), 0) << "4 is a normal symbol";
}

TEST_F(Sounds, theKakuhenSignSoundsOnceWhileItBlinks) {
    sound().setOn(true);
    noticeSuperReachJackpot(3);
    playUntil([&] { return on(T::Tkaku); });
    const Ms later = m().now() + 2000; // the sign blinks on and off meanwhile
    playUntil([&] { return m().now() >= later; });
    EXPECT_EQ(sound().started(Cue::Fanfare), 1);
    EXPECT_EQ(sound().started(Cue::Kakuhen), 1);
}

// Above speed 2 the reels, reaches and notices would be a buzz: only the jackpot's sounds.
TEST(SoundCues, aboveSpeedTwoOnlyTheJackpotsSound) {
    const Heard before;
    Heard now;
    now.spinning = {false, false, false};
    Heard spinning;
    spinning.spinning = {true, true, true};
    now.reach = now.superReach = now.notice = now.kakuhen = true;
    now.jackpots = 1;
    EXPECT_EQ(cuesBetween(spinning, now, false),
              (std::vector<Cue>{Cue::ReelStop, Cue::Reach, Cue::GroupNotice, Cue::SuperReach,
                                Cue::Fanfare, Cue::Kakuhen}));
    EXPECT_EQ(cuesBetween(spinning, now, true), (std::vector<Cue>{Cue::Fanfare, Cue::Kakuhen}));
    EXPECT_TRUE(cuesBetween(now, now, false).empty()) << "nothing new, nothing sounds";
    EXPECT_TRUE(cuesBetween(now, before, false).empty()) << "what ends makes no sound";
}

// At Max kakuhen spells begin every few games while a fanfare is heard: the kakuhen sign sounds
// no more often than the fanfare starts (a fanfare still sounding is not started again), one
// after each; at speeds 1 and 2 every spell has its sign.
class SoundsAt : public Sounds, public ::testing::WithParamInterface<Speed> {};

TEST_P(SoundsAt, theKakuhenSignSoundsNoMoreOftenThanTheFanfareAboveSpeedTwo) {
    w->controls().setSpeed(GetParam());
    sound().setOn(true);
    Heard look = hear(m());
    int spells = 0;
    for (int jackpot = 0; jackpot < 2; ++jackpot) {
        look.jackpots += 1; // a kakuhen jackpot: its fanfare, then its spell
        sound().take(look);
        // Its spell, and spells that end and begin again, the next jackpot not yet in sight.
        for (int spell = 0; spell < (jackpot == 0 ? 4 : 1); ++spell, ++spells) {
            look.kakuhen = true;
            sound().take(look);
            look.kakuhen = false;
            sound().take(look);
        }
    }
    const int fanfares = sound().started(Cue::Fanfare);
    EXPECT_GE(fanfares, 1);
    EXPECT_LE(fanfares, 2);
    if (GetParam() > Speed::X2) {
        EXPECT_GE(sound().started(Cue::Kakuhen), 1);
        EXPECT_LE(sound().started(Cue::Kakuhen), fanfares);
    } else {
        EXPECT_EQ(sound().started(Cue::Kakuhen), spells);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, SoundsAt, ::testing::ValuesIn(kSpeeds),
                         [](const auto& p) { return "X" + std::to_string(p.index); });

TEST_F(Sounds, sAndTheVolumeStepAreRemembered) {
    w->show();
    sound().toggleAction()->trigger();
    EXPECT_TRUE(sound().on());
    EXPECT_EQ(w->banner().noticeText(), QStringLiteral("Sound on"));
    sound().setVolumeStep(2);
    QCoreApplication::processEvents(); // the settings are written once the event loop runs
    {
        Settings again(dir.filePath(QStringLiteral("marovel.conf")));
        EXPECT_TRUE(again.soundOn());
        EXPECT_EQ(again.soundVolume(), 2);
    }
    sound().toggleAction()->trigger();
    EXPECT_FALSE(sound().on());
    EXPECT_FALSE(settings->soundOn());
    EXPECT_FLOAT_EQ(volumeOf(0), 0.2f);
    EXPECT_LT(volumeOf(0), volumeOf(1));
    EXPECT_LT(volumeOf(1), volumeOf(2));
}

} // namespace
} // namespace marovel::view::testing
