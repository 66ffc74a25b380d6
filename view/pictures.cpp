// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QString>

// The resources live in this static library; naming them here keeps the linker from dropping them.
static void initPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace marovel::view {
namespace {

QImage load(const QString& name, QSize size) {
    QImage image(QStringLiteral(":/marovel/") + name);
    if (image.isNull()) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(QColor(0x80, 0x80, 0x80));
    }
    return image;
}

} // namespace

QImage Picture::image() const {
    return resource_.isEmpty() ? image_ : load(resource_, size_);
}

std::future<PictureSet> PictureSet::decodeResources() {
    initPictureResources();
    QIcon icon(QStringLiteral(":/marovel/icon.ico"));
    return std::async(std::launch::async | std::launch::deferred, [icon]() {
        PictureSet set;
        set.icon = icon;
        // Opaque: kept in three bytes a pixel, not the four it is decoded in.
        set.background = load(QStringLiteral("background.jpg"), kBackgroundSize)
                             .convertToFormat(QImage::Format_RGB888);
        for (int s = 0; s < kSymbolCount; ++s)
            set.symbols[static_cast<std::size_t>(s)] = Picture(
                QStringLiteral("symbol-%1.jpg").arg(s, 2, 10, QLatin1Char('0')), kSymbolSize);
        static constexpr std::array<const char*, 6> notice{"notice-0.gif", "notice-1.gif",
                                                           "notice-2.jpg", "notice-3.gif",
                                                           "notice-4.gif", "notice-5.jpg"};
        for (std::size_t i = 0; i < 6; ++i)
            set.notices[i] = load(QString::fromLatin1(notice[i]), kNoticeSize[i]);
        return set;
    });
}

} // namespace marovel::view
