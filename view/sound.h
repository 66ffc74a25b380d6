// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's sounds: a reel stop, the reach, the super reach, the group notice, the jackpot
// fanfare and the kakuhen sign. They follow what the view sees after each pump, as the picture
// does; the machine never knows them. Off until the player turns them on (S, or the menu), in
// three volume steps, both remembered. Above speed 2 only the jackpot's sounds play: the rest
// would be a buzz.

#include "machine/machine.h"
#include "speed.h"

#include <QObject>
#include <array>
#include <memory>

class QAction;
class QSoundEffect;

namespace marovel::view {

class MachineWindow;
class Settings;

enum class Cue : std::uint8_t { ReelStop, Reach, SuperReach, GroupNotice, Fanfare, Kakuhen };
inline constexpr std::size_t kCueCount = 6;

// What a sound follows in the machine as the view shows it.
struct Heard {
    std::array<bool, 3> spinning{}; // the reels' spin timers
    bool reach = false;             // the reach lottery's draw (Timer7)
    bool superReach = false;        // the frame lights of a super reach (Sp)
    bool notice = false;            // the group notice's parade (Gungo)
    bool kakuhen = false;           // kakuhen mode (Tkaku)
    std::int64_t jackpots = 0;      // both jackpot counters of the board
    bool operator==(const Heard&) const = default;
};
Heard hear(const Machine& machine);
// The cues from one look to the next, in the order they sound; at `fast` speed only the
// jackpot's.
std::vector<Cue> cuesBetween(const Heard& before, const Heard& now, bool fast);
// The volume of a step (0, 1, 2).
float volumeOf(int step);

class Sound final : public QObject {
    Q_OBJECT
  public:
    Sound(MachineWindow& window, Settings& settings);
    ~Sound() override;

    // Takes the machine's state after a pump and starts what it brings.
    void follow();
    // Starts what the look `now` brings after the last one (follow() with a look of its own).
    void take(const Heard& now);
    bool on() const { return on_; }
    void setOn(bool on);
    int volumeStep() const { return step_; }
    void setVolumeStep(int step);
    // The next volume, round (V), and says which.
    void stepVolume();
    // How many times each cue's sound has been started since the window opened (a fanfare
    // still sounding is not started again, nor is a kakuhen sign at Max without its fanfare).
    int started(Cue cue) const { return started_[static_cast<std::size_t>(cue)]; }

    QAction* toggleAction() const { return toggle_; }
    QAction* volumeAction() const { return volume_; }

  private:
    void play(Cue cue);

    MachineWindow& window_;
    Settings& settings_;
    Heard heard_;
    bool on_ = false;
    int step_ = 1;
    std::array<int, kCueCount> started_{};
    // Above speed 2 a kakuhen sign sounds only after a fanfare that started, one for each:
    // spells begin every few games there, and the sign would start over and over.
    bool kakuhenOwed_ = false;
    // Made when the sound is first turned on: a player who never does loads no audio.
    std::array<std::unique_ptr<QSoundEffect>, kCueCount> effects_;
    QAction* toggle_ = nullptr;
    QAction* volume_ = nullptr;
    std::array<QAction*, 3> steps_{};
};

} // namespace marovel::view
