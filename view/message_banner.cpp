// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_banner.h"

#include "machine_window.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace marovel::view {
namespace {

// Messages over the machine stand in the fields between the reels and the statistics board (the
// board's top is at 556), in the layout's pixels; at the window's draw scale, that much smaller.
constexpr QRect kNoticeRoom(20, 430, 667, 120);
constexpr int kNoticePixels = 12, kSmallestNoticePixels = 8, kNarrowestNotice = 420;

} // namespace

MessageBanner::MessageBanner(MachineWindow& window) : QLabel(&window), window_(window) {
    setObjectName(QStringLiteral("notice"));
    setWordWrap(true);
    QFont f = font();
    f.setPixelSize(kNoticePixels);
    f.setBold(true);
    setFont(f);
    setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: "
                                 "white; padding: 1px 4px; border-radius: 3px; }"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    clock_ = [] { return QDeadlineTimer::current(Qt::PreciseTimer).deadline(); };
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, &MessageBanner::refresh);
}

void MessageBanner::setNotice(const QString& text) {
    if (text.isEmpty()) {
        said_.clear();
        refresh();
        return;
    }
    say(text, std::numeric_limits<std::int64_t>::max());
}

void MessageBanner::sayFor(const QString& text, int ms) {
    if (text.isEmpty()) return;
    say(text, clock_() + std::max(ms, 0));
}

void MessageBanner::say(const QString& text, std::int64_t until) {
    // The same message said again is one message, with the later end.
    for (auto it = said_.begin(); it != said_.end();)
        if (it->text == text) {
            until = std::max(until, it->until);
            it = said_.erase(it);
        } else {
            ++it;
        }
    said_.push_back({text, until});
    refresh();
}

void MessageBanner::refresh() {
    const std::int64_t now = clock_();
    std::erase_if(said_, [now](const Said& s) { return s.until <= now; });
    std::int64_t soonest = std::numeric_limits<std::int64_t>::max();
    for (const Said& s : said_)
        soonest = std::min(soonest, s.until);
    if (soonest == std::numeric_limits<std::int64_t>::max())
        expiry_.stop();
    else
        expiry_.start(static_cast<int>(std::min<std::int64_t>(soonest - now, 1 << 30)));
    show(said_.empty() ? QString() : said_.back().text);
}

void MessageBanner::show(const QString& text) {
    noticeText_ = text;
    setVisible(!text.isEmpty());
    if (!text.isEmpty()) fitNotice();
}

QRect MessageBanner::noticeRoom() const {
    const qreal s = window_.drawScale();
    return QRectF(QPointF(kNoticeRoom.topLeft()) * s, QSizeF(kNoticeRoom.size()) * s).toRect();
}

void MessageBanner::fitNotice() {
    // One line where the room is wide enough; else wrapped, in a smaller letter down to the
    // smallest where it must; else each line cut short, as many as the room holds.
    const QRect room = noticeRoom();
    const QStringList lines = noticeText_.split(QLatin1Char('\n'));
    const int narrowest = static_cast<int>(std::lround(kNarrowestNotice * window_.drawScale()));
    QFont f = font();
    int pixels = std::max(kSmallestNoticePixels,
                          static_cast<int>(std::lround(kNoticePixels * window_.drawScale())));
    for (;; --pixels) {
        f.setPixelSize(pixels);
        const QFontMetrics metrics(f);
        int one = 0;
        for (const QString& line : lines)
            one = std::max(one, metrics.horizontalAdvance(line) + 16);
        setFont(f);
        setFixedWidth(std::clamp(one, std::min(room.width(), narrowest), room.width()));
        setText(noticeText_);
        if (heightForWidth(width()) <= room.height() || pixels == kSmallestNoticePixels) break;
    }
    if (heightForWidth(width()) > room.height()) {
        const QFontMetrics metrics(f);
        const int fit = std::max(1, (room.height() - 4) / metrics.lineSpacing());
        QStringList cut;
        for (const QString& line : lines.mid(0, fit))
            cut << metrics.elidedText(line, Qt::ElideRight, width() - 16);
        setText(cut.join(QLatin1Char('\n')));
    }
    setFixedHeight(std::min(heightForWidth(width()), room.height()));
    move(room.left() + (room.width() - width()) / 2, room.top());
}

} // namespace marovel::view
