// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"
#include "random_source.h"
#include "rules/machine_file.h"
#include "rules/rules.h"
#include "scripted_source.h"
#include "timer_service.h"

#include <array>
#include <functional>
#include <string_view>

namespace marovel {

class Machine;

// Told after every tick handler has run, with the machine in the state that handler left.
class TickObserver {
  public:
    virtual ~TickObserver() = default;
    virtual void afterTick(TimerId id, const Machine& machine) = 0;
    // After a run of a spin's or a light's ticks made at once, with the machine as the run's
    // last tick left it; told as one tick unless an observer wants it otherwise.
    virtual void afterRun(TimerId id, const Machine& machine) { afterTick(id, machine); }
};

// The whole machine: the control model, the 44 timers and their tick handlers, the two
// buttons. It knows no window and reads no clock: whoever runs it moves its time.
class Machine {
  public:
    // It plays the table of rules it is given, which must outlive it (so not a temporary): by
    // default the machine the program plays.
    explicit Machine(RandomSource& random, const Rules& rules = playedRules());
    Machine(RandomSource& random, const Rules&& rules) = delete;
    // A copy that plays on with `random` for its draws: it carries all of the original's
    // state (the form, the timers, a poll that waits, whether it is closed and how it runs)
    // and, given the draws the original would get, takes the very course the original takes.
    // It tells no observer and no close handler.
    Machine(const Machine& original, RandomSource& random);
    Machine& operator=(const Machine&) = delete;

    const Rules& rules() const { return *rules_; }
    const Form& form() const { return form_; }
    const TimerService& timers() const { return timers_; }
    // For tests that set up a state directly, and for the tie-order setting.
    Form& form() { return form_; }
    TimerService& timers() { return timers_; }
    // Puts the control model back as `earlier` had it, timers untouched: for a machine that
    // plays no more (its draws ran out mid-game) and is to be shown as a whole game left it.
    void restoreForm(const Form& earlier) { form_ = earlier; }

    Ms now() const { return timers_.now(); }
    bool kakuhen() const { return timers_.enabled(TimerId::Tkaku); }
    // ST: the games kakuhen mode has left without a jackpot (0 on a machine without ST, and
    // outside kakuhen mode). Jitan: the jitan games left after a normal jackpot.
    int stGamesLeft() const { return stLeft_; }
    int jitanGamesLeft() const { return jitanLeft_; }
    bool closed() const { return closed_; }

    // The buttons. A click on a disabled Start does nothing; End closes the machine,
    // after which no handler runs again.
    void clickStart();
    void clickEnd();
    void setCloseHandler(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    void setObserver(TickObserver* observer) { observer_ = observer; }

    // Virtual time: every tick due up to t runs at its own due time, and the clock ends at t;
    // unless hold() is called meanwhile.
    void advanceTo(Ms t);
    // Ends the advanceTo under way once the batch of ticks now running is done, the clock at
    // that batch; the next advanceTo goes on from there, as though it had never stopped. An
    // observer told of a game's end so stops play at that game.
    void hold() { held_ = true; }
    // With this on, advanceTo also holds at every game's end, at the tick that sets the next
    // game's start: whoever moves the clock sees each start coming, however far it moves it.
    // A copy starts with it off.
    void setHoldAtGameEnds(bool on) { holdAtGameEnds_ = on; }
    // A poll that finds nothing changes nothing: with this on, advanceTo and pump let a polling
    // stage whose stop condition does not hold wait for the first tick that may make it hold
    // (the centre reel's step that shows its symbol, or any tick of a timer that moves the chain)
    // instead of ticking every millisecond, placed after the timers due then as its own tick
    // would be.
    void setSkipIdlePolls(bool skip) { skipIdlePolls_ = skip; }
    // Between two moments that matter, the reels' spin steps only move the symbols on and the
    // lights only blink and the parade only moves on: with this on, advanceTo makes such runs
    // at once, up to the next tick of any other timer (or up to t), and the machine ends
    // exactly where the ticks one by one would leave it. The slow reach spin and its pulses run
    // at once too, as one run (each slow step arms the pulse), up to the step that stops the
    // reel; the parade's last tick, which puts it away, ticks one by one. An observer is told a
    // run once, as the timer's last tick in it.
    void setFastForward(bool on) { fastForward_ = on; }
    // The stop condition of a polling stage (Hit12, Hit21, Hit33, Hit43, Out12, Out23).
    bool stopConditionHolds(TimerId poll) const;
    void advanceBy(Ms dt) { advanceTo(now() + dt); }
    // Real time: one pass at time t; a late timer ticks once. Returns the ticks run. With idle
    // polls skipped, passes made on time, each at the next due tick, take the course that
    // advanceTo takes.
    int pump(Ms t);

    // The due time of the next game's start, or kNever while none is set. A game's chain
    // sets it as it ends, Timer8's interval ahead.
    Ms nextGameStart() const { return timers_.dueAt(TimerId::Timer8); }

    // Runs one tick handler.
    void tick(TimerId id) {
        if (closed_) return;
        (this->*kHandlers[index(id)].tick)();
        if (observer_) observer_->afterTick(id, *this);
    }

    // Jackpot resolution, the last step of every hit chain. category: the board index of the
    // hit-category counter (14, 16 or 18).
    void ResolveJackpot(std::int16_t category);

  private:
    // Copies every member: the state, and the wiring that the public copy then replaces.
    Machine(const Machine&) = default;

    // A timer's handlers: its tick, and where its runs may be made at once, the run.
    struct Handlers {
        void (Machine::*tick)();
        void (Machine::*run)(std::int64_t ticks);
    };
    // Every timer's handlers, in the order of TimerId (timer_table.cpp).
    static const std::array<Handlers, kTimerCount> kHandlers;

    struct Dispatch {
        Machine* m;
        void operator()(TimerId id) const { m->tick(id); }
    };

    // Helpers on the control model.
    std::int16_t Draw(std::int16_t n) { return random_->draw(n); }
    // (The small ones inline: the handlers call them on every reel stop and game start.)
    void Bump(int k) { form_.date1[static_cast<std::size_t>(k)].add(1); }
    void addPoints(std::int64_t delta) { form_.date1[board::Points].add(delta); }
    void showSymbol(int reelIndex, int s) {
        form_.waku[static_cast<std::size_t>(reelIndex)].picture =
            form_.youso[static_cast<std::size_t>(s)];
    }
    bool samePicture(int a, int b) const {
        return form_.waku[static_cast<std::size_t>(a)].picture ==
               form_.waku[static_cast<std::size_t>(b)].picture;
    }
    bool showsSymbol(int reelIndex, int s) const {
        return form_.waku[static_cast<std::size_t>(reelIndex)].picture ==
               form_.youso[static_cast<std::size_t>(s)];
    }
    void setGeometry(int reelIndex, std::int32_t size, std::int32_t top, std::int32_t left) {
        Image& r = form_.waku[static_cast<std::size_t>(reelIndex)];
        r.height = size;
        r.width = size;
        r.top = top;
        r.left = left;
    }
    void setHomeGeometry(int reelIndex) {
        setGeometry(reelIndex, reel::HomeSize, reel::HomeTop,
                    reel::HomeLeft[static_cast<std::size_t>(reelIndex)]);
    }
    void setStoppedGeometry(int reelIndex) {
        setGeometry(reelIndex, reel::StoppedSize, reel::StoppedTop,
                    reel::StoppedLeft[static_cast<std::size_t>(reelIndex)]);
    }
    // Relative to the reel's present geometry; from home it gives the stopped geometry.
    void stopEnlargement(int reelIndex) {
        Image& r = form_.waku[static_cast<std::size_t>(reelIndex)];
        r.height += reel::Enlarge;
        r.width += reel::Enlarge;
        r.top -= reel::Shift;
        r.left -= reel::Shift;
    }
    void stopReelOn(int reelIndex, std::int16_t s);
    std::int32_t& rollOf(int reelIndex) {
        return reelIndex == 0 ? form_.roll0 : reelIndex == 1 ? form_.roll1 : form_.roll2;
    }
    void hideFrames();
    void startSlowSpin();
    void stopCentreReel();
    void landOnLeftSymbol();
    void alignCentreWithLeft();
    int nearMissSymbol() const;
    void nearMissOffsetDraw();
    void playReachAction(Action action);
    void enterKakuhen();
    void missTargetDraw();
    bool takeBatch(const TimerService::Batch& batch, Ms t);
    bool skipIdlePoll(const TimerService::Batch& batch);
    int centreStepsToStop(TimerId poll) const;
    // A postponed poll due by `t` goes after every timer due at its time (see takeBatch).
    void placePostponedPoll(Ms t);
    std::uint64_t freeRunning() const;
    std::int64_t paradeMoves() const;
    bool fastForward(const TimerService::Batch& batch, Ms t);
    bool slowSpinRunsAtOnce() const;
    void slowSpinRun(Ms last);
    void on(TimerId id) {
        if (id == TimerId::Timer8 && holdAtGameEnds_ && !timers_.enabled(id)) held_ = true;
        timers_.enable(id);
    }
    void off(TimerId id) { timers_.disable(id); }

    // The tick handlers, one for each timer of the list (timers.h), and for each timer whose
    // runs may be made at once, the handler of a run: ticks > 1 ticks at once, ending as they
    // would one by one.
#define MAROVEL_TIMER_HANDLERS(name, interval, kind)                                               \
    void name();                                                                                   \
    MAROVEL_AT_ONCE_##kind(void name##Run(std::int64_t ticks);, )
    MAROVEL_TIMERS(MAROVEL_TIMER_HANDLERS)
#undef MAROVEL_TIMER_HANDLERS

    // The spin steps behind Timer1, Timer2 and Timer3.
    void spinStep(int reelIndex, std::int32_t& roll);
    void spinSteps(int reelIndex, std::int64_t steps);

    // The wiring: where the draws come from and who is told.
    RandomSource* random_;
    const Rules* rules_; // the table the handlers play
    TickObserver* observer_ = nullptr;
    std::function<void()> onClose_;
    // The state: a copy carries all of it.
    Form form_;
    TimerService timers_;
    bool closed_ = false;
    int stLeft_ = 0, jitanLeft_ = 0;
    bool held_ = false; // hold() was called during this advanceTo
    bool holdAtGameEnds_ = false;
    bool skipIdlePolls_ = false;
    bool fastForward_ = false;
    TimerId postponedPoll_ = TimerId::Timer8; // Timer8: none
};

} // namespace marovel
