// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound.h"

#include "machine/numbers.h"
#include "machine_window.h"
#include "play_controls.h"
#include "settings.h"
#include "window_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace marovel::view {
namespace {

// Turns changes in the machine's state into short sound effects. After each pump, follow() takes a
// look with hear(), take() compares it with the last one through cuesBetween(), and play() starts
// the effect of each cue let through. heard_ is the baseline of that comparison, and setOn()
// renews it. The paths in this array stand in the order of Cue, whose value indexes them, the
// effects and the counts of starts, so a new cue needs its place in each.
constexpr std::array<const char*, kCueCount> kFiles{
    "qrc:/sounds/reel_stop.wav",    "qrc:/sounds/reach.wav",   "qrc:/sounds/super_reach.wav",
    "qrc:/sounds/group_notice.wav", "qrc:/sounds/fanfare.wav", "qrc:/sounds/kakuhen.wav"};

} // namespace

Heard hear(const Machine& machine) {
    const TimerService& t = machine.timers();
    Heard h;
    h.spinning = {t.enabled(TimerId::Timer1), t.enabled(TimerId::Timer2),
                  t.enabled(TimerId::Timer3)};
    h.reach = t.enabled(TimerId::Timer7);
    h.superReach = t.enabled(TimerId::Sp);
    h.notice = t.enabled(TimerId::Gungo);
    h.kakuhen = t.enabled(TimerId::Tkaku);
    // Summed, so that one comparison notices a jackpot of either kind.
    h.jackpots = numericValue(machine.form().date1[board::KakuhenJackpots]) +
                 numericValue(machine.form().date1[board::NormalJackpots]);
    return h;
}

// Looks for edges, not levels: a spin flag counts when it falls, the other flags when they rise.
// What begins and ends between two looks therefore gives no cue.
std::vector<Cue> cuesBetween(const Heard& before, const Heard& now, bool fast) {
    std::vector<Cue> cues;
    if (!fast) {
        for (std::size_t k = 0; k < 3; ++k)
            if (before.spinning[k] && !now.spinning[k]) {
                cues.push_back(Cue::ReelStop); // reels stopping together knock once
                break;
            }
        if (now.reach && !before.reach) cues.push_back(Cue::Reach);
        if (now.notice && !before.notice) cues.push_back(Cue::GroupNotice);
        if (now.superReach && !before.superReach) cues.push_back(Cue::SuperReach);
    }
    // Growth of any size gives one fanfare: from 3 to 5 jackpots is still a single cue. It must
    // come before the kakuhen cue, because play() sets kakuhenOwed_ for the fanfare and take()
    // reads it for the sign right after.
    if (now.jackpots > before.jackpots) cues.push_back(Cue::Fanfare);
    if (now.kakuhen && !before.kakuhen) cues.push_back(Cue::Kakuhen);
    return cues;
}

float volumeOf(int step) {
    static constexpr std::array<float, 3> kVolumes{0.2f, 0.5f, 1.0f};
    // Clamped before the cast, so a stray step stays inside the array: -1 gives 0.2 and 7 gives
    // 1.0.
    return kVolumes[static_cast<std::size_t>(std::clamp(step, 0, 2))];
}

Sound::Sound(MachineWindow& window, Settings& settings)
    : QObject(&window), window_(window), settings_(settings), heard_(hear(window.machine())) {
    toggle_ = newAction(window, tr("Sound"), keysOf(KeyAction::Sound));
    toggle_->setCheckable(true);
    connect(toggle_, &QAction::toggled, this, [this](bool on) {
        if (on == on_) return;
        setOn(on);
        window_.banner().sayFor(on ? tr("Sound on") : tr("Sound off"), 2000);
    });

    auto* menu = new QMenu(tr("Volume"), &window);
    // An action group is exclusive by default: checking one step unchecks the others, which
    // setVolumeStep() relies on.
    auto* group = new QActionGroup(this);
    const std::array<QString, 3> names{tr("Soft"), tr("Middle"), tr("Loud")};
    for (int s = 0; s < 3; ++s) {
        QAction* a = menu->addAction(names[static_cast<std::size_t>(s)]);
        a->setCheckable(true);
        group->addAction(a);
        // Listens to triggered, which setChecked() does not emit, so the check mark set in
        // setVolumeStep() does not call back here.
        connect(a, &QAction::triggered, this, [this, s] { setVolumeStep(s); });
        steps_[static_cast<std::size_t>(s)] = a;
    }
    volume_ = menu->menuAction();
    window.addAction(volume_);
    // Needs steps_ filled, and comes before setOn(), which gives new effects the volume of step_.
    setVolumeStep(settings_.soundVolume());
    setOn(settings_.soundOn());
    // After the window has reconciled the pump (it connected first).
    connect(&window.driver(), &RealTimeDriver::pumped, this, &Sound::follow);
}

// Defined here, where QSoundEffect is a complete type; the header only declares it, and the
// unique_ptrs need the full type to delete it.
Sound::~Sound() = default;

void Sound::setOn(bool on) {
    on_ = on;
    // The first effect speaks for all, since the loop makes them together. Turning the sound off
    // keeps them for the next time.
    if (on && !effects_[0]) {
        for (std::size_t c = 0; c < kCueCount; ++c) {
            effects_[c] = std::make_unique<QSoundEffect>();
            effects_[c]->setSource(QUrl(QString::fromLatin1(kFiles[c])));
            effects_[c]->setVolume(volumeOf(step_));
        }
    }
    toggle_->blockSignals(true);
    toggle_->setChecked(on);
    toggle_->blockSignals(false);
    // Written only on a change, so applying the stored value in the constructor writes nothing
    // back.
    if (on != settings_.soundOn()) settings_.setSoundOn(on);
    heard_ = hear(window_.machine()); // nothing of before it was turned on sounds now
    kakuhenOwed_ = false;
}

void Sound::stepVolume() {
    // Wraps round: after step 2, (2 + 1) % 3 is 0, soft again.
    setVolumeStep((step_ + 1) % 3);
    const std::array<QString, 3> said{tr("Volume: soft"), tr("Volume: middle"), tr("Volume: loud")};
    window_.banner().sayFor(said[static_cast<std::size_t>(step_)], 2000);
}

void Sound::setVolumeStep(int step) {
    step_ = std::clamp(step, 0, 2);
    for (auto& e : effects_)
        if (e) e->setVolume(volumeOf(step_));
    steps_[static_cast<std::size_t>(step_)]->setChecked(true);
    // A stored step out of range is corrected here too: 9 is clamped to 2, differs from the
    // setting, and 2 is written.
    if (step_ != settings_.soundVolume()) settings_.setSoundVolume(step_);
}

void Sound::follow() {
    if (!on_) return;
    take(hear(window_.machine()));
}

void Sound::take(const Heard& now) {
    if (!on_ || now == heard_) return;
    // Compares enumerators, so it depends on Speed being declared from slow to fast.
    const bool fast = window_.driver().speed() > Speed::X2;
    for (Cue cue : cuesBetween(heard_, now, fast)) {
        // The exchange comes before the test of `fast`, so each kakuhen cue uses up the flag at
        // any speed, though only a fast one can be dropped. At 10, a started fanfare sets the flag
        // and the next sign plays; a second sign without a new fanfare finds it false and is
        // skipped.
        if (cue == Cue::Kakuhen && !std::exchange(kakuhenOwed_, false) && fast) continue;
        play(cue);
    }
    heard_ = now;
}

void Sound::play(Cue cue) {
    const auto c = static_cast<std::size_t>(cue);
    // The effect exists by now: take() goes no further while on_ is false, and setOn() makes the
    // effects when it first sets it.
    QSoundEffect& e = *effects_[c];
    // A fanfare still sounding is not started over by the next jackpot at Max.
    if (cue == Cue::Fanfare && e.isPlaying()) return;
    // Reached only when the fanfare really starts; one skipped above leaves the flag as it was.
    if (cue == Cue::Fanfare) kakuhenOwed_ = true;
    ++started_[c];
    e.play();
}

} // namespace marovel::view
