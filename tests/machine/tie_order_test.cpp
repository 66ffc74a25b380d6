// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's course must not depend on the order in which timers due together tick.
#include "machine_fixture.h"

namespace marovel::testing {
namespace {

// Plays one long run of games from a seeded source, keeping its draws, then replays those draws
// under shuffled tie orders and compares the runs game by game. An observer turns each run into a
// list of boards and reels, one entry per game end, and that list is what the test compares.
// Because the draws are fixed, a difference between runs can only come from the order of ticks.
class RecordingSource final : public RandomSource {
  public:
    explicit RecordingSource(std::uint64_t seed) : inner_(seed) {}
    std::int16_t draw(std::int16_t n) override {
        const std::int16_t v = inner_.draw(n);
        // The size is kept with the value because the scripted replay refuses a draw of another
        // size, so a draw asked for out of turn also shows.
        script.push_back({n, v});
        return v;
    }
    std::vector<ScriptedDraw> script;

  private:
    SeededSource inner_;
};

// What a player sees after each game: the board and the three reels.
struct GameEnd {
    decltype(Form::date1) board;
    std::array<int, 3> reels;
    bool operator==(const GameEnd&) const = default;
};

class GameEnds : public TickObserver {
  public:
    std::vector<GameEnd> ends;
    void afterTick(TimerId, const Machine& m) override {
        const bool next = m.timers().enabled(TimerId::Timer8);
        // Timer8 can stay on over several ticks, so only its change from off to on counts as a
        // game end.
        if (next && !wasNext_) {
            const Form& f = m.form();
            ends.push_back({f.date1,
                            {imageOf(f.waku[0].picture), imageOf(f.waku[1].picture),
                             imageOf(f.waku[2].picture)}});
        }
        wasNext_ = next;
    }

  private:
    bool wasNext_ = false;
};

std::vector<GameEnd> play(RandomSource& source, std::size_t games, TieOrder order,
                          std::uint64_t tieSeed) {
    Machine m(source);
    m.timers().setTieOrder(order, tieSeed);
    GameEnds observer;
    m.setObserver(&observer);
    m.clickStart();
    while (observer.ends.size() < games)
        m.advanceTo(m.timers().nextDue());
    return observer.ends;
}

TEST(TieOrder, randomTieOrderWithTheSameDrawsGivesTheSameCourse) {
    constexpr std::size_t games = 600;
    RecordingSource recorder(2026);
    const auto reference = play(recorder, games, TieOrder::ArmOrder, 0);

    // The course is rich enough to mean something.
    const auto& last = reference.back().board;
    EXPECT_GT(numericValue(last[board::KakuhenJackpots]), 3);
    EXPECT_GT(numericValue(last[board::NormalJackpots]), 3);
    EXPECT_GT(numericValue(last[board::NoticeMisses]) + numericValue(last[board::SuperMisses]), 10);

    for (const GameEnd& end : reference) {
        auto v = [&](int k) { return numericValue(end.board[static_cast<std::size_t>(k)]); };
        // Each jackpot counts once by its kind (12 or 13) and once by the reach action that won it
        // (14, 16 or 18).
        EXPECT_EQ(v(12) + v(13), v(14) + v(16) + v(18));
        EXPECT_LE(v(23), v(12));
    }

    for (std::uint64_t tieSeed : {1u, 2u, 3u}) {
        // A run uses up its script, so each tie seed gets a fresh one.
        ScriptedSource replay;
        for (ScriptedDraw d : recorder.script)
            replay.push(d.n, d.value);
        const auto shuffled = play(replay, games, TieOrder::Random, tieSeed);
        ASSERT_EQ(shuffled.size(), reference.size());
        for (std::size_t g = 0; g < games; ++g)
            ASSERT_EQ(shuffled[g], reference[g]) << "game " << g + 1 << ", tie seed " << tieSeed;
    }
}

} // namespace
} // namespace marovel::testing
