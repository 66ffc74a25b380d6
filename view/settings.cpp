// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <QTimer>
#include <algorithm>

namespace marovel::view {
namespace {

const QString kReduceFlashing = QStringLiteral("view/reduceFlashing");
const QString kFlashNotice = QStringLiteral("view/flashNoticeShown");
const QString kSoundOn = QStringLiteral("view/soundOn");
const QString kSoundVolume = QStringLiteral("view/soundVolume");
const QString kCounterOpen = QStringLiteral("dataCounter/open");
const QString kCounterWatchedOnly = QStringLiteral("dataCounter/watchedOnly");
const QString kHistoryBudget = QStringLiteral("history/budgetBytes");

QString geometryKey(Settings::Window window) {
    return window == Settings::Window::Machine ? QStringLiteral("geometry/machine")
                                               : QStringLiteral("geometry/counter");
}

} // namespace

Settings::Settings(const QString& file)
    : settings_(file.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("marovel"),
                                                             QStringLiteral("marovel"))
                               : std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

bool Settings::reduceFlashing() const {
    return settings_->value(kReduceFlashing, false).toBool();
}
void Settings::setReduceFlashing(bool on) {
    write(kReduceFlashing, on);
}
bool Settings::soundOn() const {
    return settings_->value(kSoundOn, false).toBool();
}
void Settings::setSoundOn(bool on) {
    write(kSoundOn, on);
}
int Settings::soundVolume() const {
    // A hand-edited value out of the three steps is taken as the middle one.
    bool ok = false;
    const int step = settings_->value(kSoundVolume, 1).toInt(&ok);
    return ok && step >= 0 && step <= 2 ? step : 1;
}
void Settings::setSoundVolume(int step) {
    write(kSoundVolume, step);
}

bool Settings::flashNoticeShown() const {
    return settings_->value(kFlashNotice, false).toBool();
}
void Settings::setFlashNoticeShown(bool shown) {
    write(kFlashNotice, shown);
}
std::optional<qint64> Settings::historyBudget() const {
    bool ok = false;
    const qint64 bytes = settings_->value(kHistoryBudget).toLongLong(&ok);
    return ok && bytes > 0 ? std::optional(bytes) : std::nullopt;
}
void Settings::setHistoryBudget(qint64 bytes) {
    write(kHistoryBudget, bytes);
}

bool Settings::counterOpen() const {
    return settings_->value(kCounterOpen, false).toBool();
}
void Settings::setCounterOpen(bool open) {
    write(kCounterOpen, open);
}

bool Settings::counterWatchedOnly() const {
    return settings_->value(kCounterWatchedOnly, false).toBool();
}
void Settings::setCounterWatchedOnly(bool on) {
    write(kCounterWatchedOnly, on);
}

std::optional<QRect> Settings::geometry(Window window) const {
    const QRect r = settings_->value(geometryKey(window)).toRect();
    // A hand-edited or damaged value is no place at all.
    if (!r.isValid() || r.width() > 100000 || r.height() > 100000) return std::nullopt;
    return r;
}
void Settings::setGeometry(Window window, const QRect& frame) {
    write(geometryKey(window), frame);
}

void Settings::write(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    if (writePending_) return;
    writePending_ = true;
    QTimer::singleShot(0, &writes_, [this] { writeNow(); });
}

void Settings::writeNow() {
    writePending_ = false;
    settings_->sync();
    if (settings_->status() != QSettings::AccessError || writeFailed_) return;
    writeFailed_ = true;
    if (onWriteFailure_) onWriteFailure_();
}

QRect onScreen(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frame;
    const QRect* best = &screens.first();
    qint64 bestArea = -1;
    for (const QRect& s : screens) {
        if (s.contains(frame)) return frame;
        const QRect common = s & frame;
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = &s;
        }
    }
    QRect r = frame;
    r.setWidth(std::min(r.width(), best->width()));
    r.setHeight(std::min(r.height(), best->height()));
    r.moveLeft(std::clamp(r.left(), best->left(), best->right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), best->top(), best->bottom() - r.height() + 1));
    return r;
}

} // namespace marovel::view
