// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's games as they end, for whatever in the window wants them (a trace, a count of
// games, a skip). The feed is the machine's tick observer and passes every tick on to one more.

#include "machine/game_record.h"
#include "machine/game_recorder.h"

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
};

} // namespace marovel::view
