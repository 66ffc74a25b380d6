// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine window `Marovel`. It owns the machine and shows its control model: after every
// pump of the timer service it compares the model with the copy it shows, takes the new copy
// and repaints only what changed, so no state from the middle of a handler is ever drawn.
// `Start`, `End` and `Text1` are real widgets above the painted scene.

#include "game_feed.h"
#include "light_damper.h"
#include "machine/machine.h"
#include "machine/play/prefetch_source.h"
#include "message_banner.h"
#include "realtime_driver.h"
#include "scene.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace marovel::view {

class PlayControls;

// A push button painted in its own face colour with a raised single bevel, whatever the style.
class FaceButton : public QPushButton {
    Q_OBJECT
  public:
    FaceButton(const QString& text, const QColor& face, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor face_;
};

enum class ClockMode {
    RealTime, // the window drives the machine on the real clock
    Virtual,  // the owner moves the machine's time and calls reconcile()
};

struct WindowOptions {
    ClockMode clock = ClockMode::RealTime;
    PictureSet pictures = {};                // empty: the embedded pictures
    RealTimeDriver::Clock clockReading = {}; // empty: a monotonic clock
};

class MachineWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MachineWindow(RandomSource& random, WindowOptions options = {},
                           QWidget* parent = nullptr);
    ~MachineWindow() override;

    Machine& machine() { return machine_; }
    // The machine's draws, through which a look-ahead sees the games to come.
    PrefetchSource& prefetch() { return prefetch_; }
    // Every game as it ends.
    GameFeed& games() { return games_; }
    // Pause, speed, skip; their actions are the window's (context menu and keys).
    PlayControls& controls() { return *controls_; }
    // The program's message over the machine, whoever says it.
    MessageBanner& banner() { return *banner_; }
    const Scene& scene() const { return scene_; }
    RealTimeDriver& driver() { return driver_; }
    // The copy of the control model that is drawn.
    const Form& shown() const { return shown_; }
    // How much smaller than laid out the window is drawn: 1, or less on a screen too small for
    // it, where the whole window is scaled down alike, buttons and texts too.
    qreal drawScale() const { return scale_; }
    void setDrawScale(qreal scale);
    // Puts the frame's top-left corner at `frameTopLeft` (a remembered place) instead of
    // centring it when it opens.
    void placeAt(QPoint frameTopLeft);
    // Whether the window stands where the user put it (a remembered place, or moved since the
    // program placed it) rather than where the program did.
    bool placedByUser() const { return userPlaced_ || pos() != ownPlace_; }
    // Moves the frame's top-left corner to `frameTopLeft` to make room beside it; only where
    // the user has not placed the window himself.
    void makeRoom(QPoint frameTopLeft);

    // Takes the model's present state: schedules a repaint of what changed, returns that region.
    QRegion reconcile();

    // Reduce flashing: the title and frame lights are drawn held, so that none changes more
    // than three times a second; the machine's lights run as ever.
    void setReduceFlashing(bool on);
    bool reduceFlashing() const { return damper_.enabled(); }
    // When a held light change falls due on the viewer's clock, if one waits.
    std::optional<qint64> heldLightsDue() const { return damper_.nextDue(); }
    // The viewer's clock for the held lights: machine time on the virtual clock, else a
    // monotonic clock.
    qint64 viewerMs() const;

    QPushButton* startButton() const { return start_; }
    QPushButton* endButton() const { return end_; }
    QLineEdit* text1() const { return text1_; }

  signals:
    // `End` or the close box: the program is over.
    void ended();
    // Start has been pressed: play has begun.
    void playBegan();
    // A paint of the window has finished (for measurements of the first frame).
    void framePainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    QRegion take(const Form& now);
    // ST or jitan: the games left, in an overlay beside Start (the face keeps its look).
    void showModeCount();
    void clickStart();
    void clickEnd();
    void machineClosed();
    // Moves the window so that a frame of this size is centred on the screen's available
    // area, its top-left corner on that area.
    void placeFrame(QSize frame);

    PrefetchSource prefetch_;
    Machine machine_;
    GameFeed games_;
    Scene scene_;
    Form shown_;
    RealTimeDriver driver_;
    ClockMode clockMode_;
    FaceButton* start_ = nullptr;
    FaceButton* end_ = nullptr;
    QLineEdit* text1_ = nullptr;
    PlayControls* controls_ = nullptr;
    MessageBanner* banner_ = nullptr;
    QLabel* modeCount_ = nullptr; // only on a machine with ST or jitan
    int shownSt_ = -1, shownJitan_ = -1;
    LightDamper damper_;
    QElapsedTimer viewerClock_;
    QTimer heldLights_; // shows a held light change when it falls due
    bool closing_ = false;
    bool hintsSet_ = false;
    bool framePlaced_ = false;
    bool userPlaced_ = false;
    QPoint ownPlace_; // the frame's top-left corner where the program last put it
    bool started_ = false;
    qreal scale_ = 1.0;
};

} // namespace marovel::view
