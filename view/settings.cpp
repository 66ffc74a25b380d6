// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::view {
namespace {

const QString kReduceFlashing = QStringLiteral("view/reduceFlashing");
const QString kFlashNotice = QStringLiteral("view/flashNoticeShown");
const QString kSoundOn = QStringLiteral("view/soundOn");
const QString kSoundVolume = QStringLiteral("view/soundVolume");
const QString kCounterOpen = QStringLiteral("dataCounter/open");
const QString kCounterWatchedOnly = QStringLiteral("dataCounter/watchedOnly");
const QString kHistoryBudget = QStringLiteral("history/budgetBytes");
// A settings file is a few hundred bytes; one past this is not read.
constexpr qint64 kMostSettingsBytes = 1 << 20;

QString geometryKey(Settings::Window window) {
    return window == Settings::Window::Machine ? QStringLiteral("geometry/machine")
                                               : QStringLiteral("geometry/counter");
}

// Why the settings file cannot be read, or "" when it can (or is not there yet). Looked at before
// QSettings opens it: a pipe there would hold the program before its window, a huge file would
// be read whole, and one this user may not read would read as empty and then be written over.
QString whyUnreadable(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return QStringLiteral("not a plain file");
    if (st.st_size > kMostSettingsBytes) return QStringLiteral("larger than a settings file is");
    if (::access(name.constData(), R_OK) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace

QString Settings::defaultFileName() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("marovel/marovel.conf"));
}

Settings::Settings(const QString& file)
    : fileName_(file.isEmpty() ? defaultFileName() : file), unreadable_(whyUnreadable(fileName_)) {
    // A file that cannot be read is neither read nor written: what is set holds in memory.
    if (unreadable_.isEmpty())
        settings_ = file.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("marovel"),
                                                                 QStringLiteral("marovel"))
                                   : std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QVariant Settings::get(const QString& key, const QVariant& otherwise) const {
    return settings_ ? settings_->value(key, otherwise) : memory_.value(key, otherwise);
}

namespace {

const QString* const kBooleans[] = {&kReduceFlashing, &kFlashNotice, &kSoundOn, &kCounterOpen,
                                    &kCounterWatchedOnly};

// A yes or no as the file holds it: "true" or "false" (as written), or 1 or 0; anything else,
// a hand-edited "banana" among them, is no answer.
std::optional<bool> booleanOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1")) return true;
    if (s == QLatin1String("false") || s == QLatin1String("0")) return false;
    return std::nullopt;
}

} // namespace

bool Settings::flag(const QString& key) const {
    // Every yes-or-no setting is off until the player turns it on.
    return booleanOf(get(key, false)).value_or(false);
}

QStringList Settings::unreadableValues() const {
    QStringList bad;
    if (!settings_) return bad;
    for (const QString* key : kBooleans)
        if (settings_->contains(*key) && !booleanOf(settings_->value(*key)))
            bad << *key + QLatin1Char('=') + settings_->value(*key).toString();
    return bad;
}

bool Settings::reduceFlashing() const {
    return flag(kReduceFlashing);
}
void Settings::setReduceFlashing(bool on) {
    write(kReduceFlashing, on);
}
bool Settings::soundOn() const {
    return flag(kSoundOn);
}
void Settings::setSoundOn(bool on) {
    write(kSoundOn, on);
}
int Settings::soundVolume() const {
    // A hand-edited value out of the three steps is taken as the middle one.
    bool ok = false;
    const int step = get(kSoundVolume, 1).toInt(&ok);
    return ok && step >= 0 && step <= 2 ? step : 1;
}
void Settings::setSoundVolume(int step) {
    write(kSoundVolume, step);
}

bool Settings::flashNoticeShown() const {
    return flag(kFlashNotice);
}
void Settings::setFlashNoticeShown(bool shown) {
    write(kFlashNotice, shown);
}
std::optional<qint64> Settings::historyBudget() const {
    bool ok = false;
    const qint64 bytes = get(kHistoryBudget).toLongLong(&ok);
    return ok && bytes > 0 ? std::optional(bytes) : std::nullopt;
}
void Settings::setHistoryBudget(qint64 bytes) {
    write(kHistoryBudget, bytes);
}

bool Settings::counterOpen() const {
    return flag(kCounterOpen);
}
void Settings::setCounterOpen(bool open) {
    write(kCounterOpen, open);
}

bool Settings::counterWatchedOnly() const {
    return flag(kCounterWatchedOnly);
}
void Settings::setCounterWatchedOnly(bool on) {
    write(kCounterWatchedOnly, on);
}

std::optional<QRect> Settings::geometry(Window window) const {
    const QRect r = get(geometryKey(window)).toRect();
    // A hand-edited or damaged value is no place at all.
    if (!r.isValid() || r.width() > 100000 || r.height() > 100000) return std::nullopt;
    return r;
}
void Settings::setGeometry(Window window, const QRect& frame) {
    write(geometryKey(window), frame);
}

void Settings::write(const QString& key, const QVariant& value) {
    if (!settings_) {
        memory_.insert(key, value);
        return;
    }
    settings_->setValue(key, value);
    if (writePending_) return;
    writePending_ = true;
    QTimer::singleShot(0, &writes_, [this] { writeNow(); });
}

void Settings::writeNow() {
    // Cleared before the failure hook runs, so a setting written from that hook schedules a sync
    // of its own.
    writePending_ = false;
    settings_->sync();
    // Only an access error is reported, and only the first one in this object's life.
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
        // Starting from -1, a frame that touches no screen takes the first one, with area 0; equal
        // overlaps also keep the earlier screen.
        if (area > bestArea) {
            bestArea = area;
            best = &s;
        }
    }
    QRect r = frame;
    // Shrinking comes first, so that the clamps below never get an upper bound under their lower
    // one. QRect's right() is left + width - 1, hence the + 1: on a screen 0 to 1919, a frame 400
    // wide at 1800 moves to 1919 - 400 + 1 = 1520.
    r.setWidth(std::min(r.width(), best->width()));
    r.setHeight(std::min(r.height(), best->height()));
    r.moveLeft(std::clamp(r.left(), best->left(), best->right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), best->top(), best->bottom() - r.height() + 1));
    return r;
}

} // namespace marovel::view
