// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's games as they end, for whatever in the window wants them (a trace, a count of
// games, a skip). The feed is the machine's tick observer and passes every tick on to one more.

#include "machine/game_record.h"
#include "machine/game_recorder.h"
#include "realtime_driver.h"

#include <QObject>

namespace marovel::view {

class GameFeed final : public QObject, public TickObserver {
    Q_OBJECT
  public:
    explicit GameFeed(QObject* parent = nullptr) : QObject(parent) {}

    void afterTick(TimerId id, const Machine& machine) override {
        recorder_.afterTick(id, machine);
        if (next_) next_->afterTick(id, machine);
    }
    void afterRun(TimerId id, const Machine& machine) override {
        recorder_.afterRun(id, machine);
        if (next_) next_->afterRun(id, machine);
    }
    // Another observer of every tick (a bench's lateness), or nullptr.
    void setNext(TickObserver* next) { next_ = next; }
    // The driver whose speed tells whether a game is watched; without one every game is.
    void setPace(const RealTimeDriver* driver) { pace_ = driver; }
    // Whether the game that ends now (asked from gameEnded) was watched: told by the pace it
    // ends at, once a game rather than at every tick (Max plays a million games a second). A
    // game a skip stops at ends at the speed it returns to, a game during which the player goes
    // fast ends fast; at Max a game lasts microseconds, too short to slow down in.
    bool watchedNow() const { return !(pace_ && tooFastToWatch(pace_->speed())); }
    std::int64_t gamesEnded() const { return recorder_.gamesEnded(); }

  signals:
    // A game has ended: its chain enabled Timer8.
    void gameEnded(const marovel::GameRecord& game);

  private:
    struct Sink final : GameSink {
        GameFeed* feed;
        explicit Sink(GameFeed* f) : feed(f) {}
        void gameEnded(const GameRecord& game) override { emit feed->gameEnded(game); }
    };
    Sink sink_{this};
    GameRecorder recorder_{0, sink_};
    TickObserver* next_ = nullptr;
    const RealTimeDriver* pace_ = nullptr;
};

} // namespace marovel::view
