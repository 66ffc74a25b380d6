// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine_window.h"

#include "fonts.h"
#include "play_controls.h"
#include "x11_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <future>
#include <qdrawutil.h>

namespace marovel::view {
namespace {

QString utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRect widgetRect(const WidgetPlace& layout) {
    return twipsRect(layout.left, layout.top, layout.width, layout.height).toRect();
}

std::future<PictureSet> picturesOr(PictureSet given) {
    if (given.background.isNull()) return PictureSet::decodeResources();
    std::promise<PictureSet> ready;
    ready.set_value(std::move(given));
    return ready.get_future();
}

} // namespace

FaceButton::FaceButton(const QString& text, const QColor& face, QWidget* parent)
    : QPushButton(text, parent), face_(face) {
    // Enter as well as Space presses the focused button.
    setAutoDefault(true);
}

void FaceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool down = isDown();
    QPalette pal = palette();
    pal.setColor(QPalette::Button, face_);
    const QBrush fill(face_);
    qDrawWinButton(&p, rect(), pal, down, &fill);

    QRect label = rect().adjusted(2, 2, -2, -2);
    if (down) label.translate(1, 1);
    p.setFont(font());
    if (isEnabled()) {
        p.setPen(Qt::black);
        p.drawText(label, Qt::AlignCenter, text());
    } else {
        // Greyed out, engraved.
        p.setPen(pal.color(QPalette::Light));
        p.drawText(label.translated(1, 1), Qt::AlignCenter, text());
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(label, Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        // A dotted line inside the bevel, shown whenever the button has the focus.
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

MachineWindow::MachineWindow(RandomSource& random, WindowOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      prefetch_(random), machine_(prefetch_), scene_(picturesOr(std::move(options.pictures))),
      shown_(machine_.form()), driver_(machine_, std::move(options.clockReading)),
      clockMode_(options.clock) {
    setWindowTitle(QStringLiteral("Marovel"));
    setWindowIcon(scene_.pictures().icon);
    setAttribute(Qt::WA_OpaquePaintEvent); // the scene paints every pixel it is asked for
    scene_.setFaceColor(palette().color(QPalette::Button));
    resize(twipsRect(0, 0, kClientWidth, kClientHeight).size().toSize());
    // Centred on the screen when it opens; the frame is not known before the window manager
    // has framed it, so the frame is centred once it is (see moveEvent).
    placeFrame(size());

    start_ = new FaceButton(utf8(kStart.text), colorOf(kButtonFace), this);
    end_ = new FaceButton(utf8(kEnd.text), colorOf(kButtonFace), this);
    for (auto [button, layout] : {std::pair{start_, &kStart}, std::pair{end_, &kEnd}}) {
        button->setGeometry(widgetRect(*layout));
        button->setFont(fontOf(layout->font));
    }
    text1_ = new QLineEdit(utf8(kText1.text), this);
    text1_->setGeometry(widgetRect(kText1));
    text1_->setFont(fontOf(kText1.font));
    text1_->setFrame(false);
    text1_->setAlignment(Qt::AlignCenter);
    text1_->setTextMargins(0, 0, 0, 0);
    text1_->setToolTip(utf8(kText1.text));
    QPalette pal = text1_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, colorOf(kText1Back));
        pal.setColor(group, QPalette::Text, colorOf(kText1Color));
    }
    text1_->setPalette(pal);

    // A screen too small for the window: all of it drawn smaller alike, room left for a frame.
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && clockMode_ == ClockMode::RealTime) {
        const QSize room = screen->availableGeometry().size() - QSize(16, 48);
        const qreal fit = std::min(qreal(room.width()) / width(), qreal(room.height()) / height());
        if (fit < 1.0) {
            setDrawScale(fit);
            placeFrame(size());
        }
    }

    setTabOrder(start_, end_);
    setTabOrder(end_, text1_);
    start_->setFocus();

    connect(start_, &QPushButton::clicked, this, &MachineWindow::clickStart);
    connect(end_, &QPushButton::clicked, this, &MachineWindow::clickEnd);
    machine_.setCloseHandler([this] { machineClosed(); });
    connect(&driver_, &RealTimeDriver::pumped, this, &MachineWindow::reconcile);
    machine_.setObserver(&games_);
    games_.setPace(&driver_);
    viewerClock_.start();
    heldLights_.setSingleShot(true);
    connect(&heldLights_, &QTimer::timeout, this, &MachineWindow::reconcile);

    // Destroyed from outside without a close request: the program ends as by End.
    new x11::DestroyWatch(*this, [this] {
        closing_ = true; // the native window is gone: nothing to close
        machine_.clickEnd();
    });

    // Right click: every control of the run, and whatever another panel adds.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    controls_ = new PlayControls(*this);
    banner_ = new MessageBanner(*this);
    if (machine_.rules().stGames > 0 || machine_.rules().jitanGames > 0) {
        modeCount_ = new QLabel(this);
        modeCount_->setObjectName(QStringLiteral("modeCount"));
        QFont font = modeCount_->font();
        font.setPixelSize(11);
        font.setBold(true);
        modeCount_->setFont(font);
        modeCount_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: "
                                                 "white; padding: 1px 4px; border-radius: 3px; }"));
        modeCount_->setAttribute(Qt::WA_TransparentForMouseEvents);
        modeCount_->hide();
    }
}

void MachineWindow::showModeCount() {
    if (!modeCount_) return;
    const int st = machine_.kakuhen() ? machine_.stGamesLeft() : 0;
    const int jitan = machine_.kakuhen() ? 0 : machine_.jitanGamesLeft();
    if (st == shownSt_ && jitan == shownJitan_) return;
    shownSt_ = st;
    shownJitan_ = jitan;
    // The ST's and jitan's games still to come after the game under way.
    modeCount_->setText(st > 0 ? tr("ST %1").arg(st) : tr("Jitan %1").arg(jitan));
    modeCount_->adjustSize();
    // Left of Start, on the sky: clear of End below it and of the play overlay under End.
    const QRect start = start_->geometry();
    modeCount_->move(start.left() - modeCount_->width() - 6,
                     start.top() + (start.height() - modeCount_->height()) / 2);
    modeCount_->setVisible(st > 0 || jitan > 0);
}

MachineWindow::~MachineWindow() {
    driver_.stop();
    machine_.setCloseHandler({});
}

QRegion MachineWindow::reconcile() {
    showModeCount();
    if (damper_.enabled()) {
        const Form held = damper_.present(machine_.form(), viewerMs());
        if (const auto due = damper_.nextDue(); due && clockMode_ == ClockMode::RealTime)
            heldLights_.start(static_cast<int>(std::max<qint64>(1, *due - viewerMs())));
        return take(held);
    }
    return take(machine_.form());
}

qint64 MachineWindow::viewerMs() const {
    return clockMode_ == ClockMode::Virtual ? machine_.now() : viewerClock_.elapsed();
}

void MachineWindow::setReduceFlashing(bool on) {
    damper_.setEnabled(on, shown_, viewerMs());
    if (!on) heldLights_.stop();
    reconcile();
}

QRegion MachineWindow::take(const Form& now) {
    if (now == shown_) return {};
    QRegion changed = scene_.changes(shown_, now);
    const bool began = shown_.startEnabled && !now.startEnabled;
    if (now.startEnabled != shown_.startEnabled) start_->setEnabled(now.startEnabled);
    shown_ = now;
    if (began) emit playBegan();
    if (!changed.isEmpty()) {
        if (scale_ == 1.0)
            update(changed);
        else
            update(QTransform::fromScale(scale_, scale_)
                       .map(changed)
                       .boundingRect()
                       .adjusted(-1, -1, 1, 1));
    }
    return changed;
}

void MachineWindow::clickStart() {
    if (clockMode_ == ClockMode::RealTime) driver_.catchUp();
    machine_.clickStart();
    reconcile();
    if (clockMode_ == ClockMode::RealTime) driver_.rearm();
}

void MachineWindow::clickEnd() {
    machine_.clickEnd();
}

void MachineWindow::machineClosed() {
    driver_.stop();
    emit ended();
    if (!closing_) close();
}

void MachineWindow::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        if (scale_ == 1.0) {
            // Rectangle by rectangle: under a clip of one rectangle the raster engine copies
            // pictures straight, where under a clip of many it hands the rows out to other
            // threads and waits for them, which costs more than the copy.
            for (const QRect& r : event->region()) {
                p.setClipRect(r);
                scene_.paint(p, shown_, r);
            }
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale_, scale_);
            const QRect laidOut = QRectF(QPointF(event->rect().topLeft()) / scale_,
                                         QSizeF(event->rect().size()) / scale_)
                                      .toAlignedRect()
                                      .adjusted(-1, -1, 1, 1);
            scene_.paint(p, shown_, laidOut);
        }
    }
    emit framePainted();
}

void MachineWindow::setDrawScale(qreal scale) {
    scale_ = std::clamp<qreal>(scale, 0.2, 1.0);
    const auto scaled = [this](const QRect& r) {
        return QRectF(QPointF(r.topLeft()) * scale_, QSizeF(r.size()) * scale_).toRect();
    };
    resize(scaled(twipsRect(0, 0, kClientWidth, kClientHeight).toRect()).size());
    for (auto [widget, layout] : {std::pair<QWidget*, const WidgetPlace*>{start_, &kStart},
                                  std::pair<QWidget*, const WidgetPlace*>{end_, &kEnd},
                                  std::pair<QWidget*, const WidgetPlace*>{text1_, &kText1}}) {
        widget->setGeometry(scaled(widgetRect(*layout)));
        // Sized in pixels (fontOf), so scaled in pixels.
        QFont f = fontOf(layout->font);
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale_))));
        widget->setFont(f);
    }
    update();
}

void MachineWindow::placeAt(QPoint frameTopLeft) {
    framePlaced_ = true;
    userPlaced_ = true;
    move(frameTopLeft);
}

void MachineWindow::makeRoom(QPoint frameTopLeft) {
    if (placedByUser()) return;
    framePlaced_ = true;
    ownPlace_ = frameTopLeft;
    move(frameTopLeft);
}

void MachineWindow::closeEvent(QCloseEvent* event) {
    // The close box does what End does.
    closing_ = true;
    machine_.clickEnd();
    event->accept();
}

void MachineWindow::placeFrame(QSize frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    QRect area(QPoint(0, 0), frame);
    area.moveCenter(available.center());
    // Larger than the screen: the top-left corner stays on it, and with it Start and End.
    ownPlace_ =
        QPoint(std::max(area.left(), available.left()), std::max(area.top(), available.top()));
    move(ownPlace_);
}

void MachineWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QSize frame = frameGeometry().size();
    if (framePlaced_ || !isVisible() || frame == size()) return;
    framePlaced_ = true;
    placeFrame(frame);
}

void MachineWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window exists and is not mapped yet: the window manager reads the hints now.
    if (!hintsSet_) {
        hintsSet_ = true;
        x11::leaveOutMaximise(*this);
        // Painting at speeds other than 1 keeps to the screen's rate.
        if (const QScreen* s = screen(); s && s->refreshRate() > 1)
            driver_.setFrameInterval(static_cast<int>(std::lround(1000.0 / s->refreshRate())));
    }
    if (started_) return;
    started_ = true;
    if (clockMode_ == ClockMode::RealTime) driver_.start();
}

} // namespace marovel::view
