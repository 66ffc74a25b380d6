// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QHash>
#include <QList>
#include <QString>

// The resources live in this static library; naming them here keeps the linker from dropping them.
static void initPictureResources() {
    // Q_INIT_RESOURCE declares a function of its own and cannot be used inside a namespace, so
    // this helper stands outside marovel::view.
    Q_INIT_RESOURCE(pictures);
}

namespace marovel::view {
namespace {

// The size counts only when decoding fails; a decoded picture keeps its own size and format.
QImage load(const QString& name, QSize size) {
    QImage image(QStringLiteral(":/marovel/") + name);
    if (image.isNull()) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(QColor(0x80, 0x80, 0x80));
    }
    return image;
}

// The image in one byte a pixel by a table of its colours, exactly; a null image where it has
// more than 256.
QImage indexed(const QImage& image) {
    // Four bytes a pixel in a known layout, so that each row can be read as QRgb whatever the
    // format given.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QHash<QRgb, uchar> index;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* to = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            // A row of colours A A B A becomes 0 0 1 0: the second A is copied from its neighbour,
            // the last is found in the hash.
            if (x > 0 && in[x] == in[x - 1]) { // runs of one colour are the rule
                to[x] = to[x - 1];
                continue;
            }
            auto it = index.constFind(in[x]);
            if (it == index.cend()) {
                // Tested before adding, so the 256th colour still gets index 255 and a 257th gives
                // up; the cast to a byte never wraps.
                if (table.size() == 256) return {};
                it = index.insert(in[x], static_cast<uchar>(table.size()));
                table.append(in[x]);
            }
            to[x] = *it;
        }
    }
    out.setColorTable(table);
    return out;
}

} // namespace

QImage compact(const QImage& image) {
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB888);
    // Only ARGB32 is tried, because expanded() turns an indexed picture back into that format;
    // other formats with alpha are kept as they are.
    if (image.format() == QImage::Format_ARGB32)
        if (QImage few = indexed(image); !few.isNull()) return few;
    return image;
}

QImage expanded(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB888: return image.convertToFormat(QImage::Format_RGB32);
    case QImage::Format_Indexed8: return image.convertToFormat(QImage::Format_ARGB32);
    default: return image;
    }
}

QImage Picture::image() const {
    return resource_.isEmpty() ? expanded(image_) : load(resource_, size_);
}

std::future<PictureSet> PictureSet::decodeResources() {
    // Must come before the first ":/marovel/" path is opened, here and in the task below.
    initPictureResources();
    QIcon icon(QStringLiteral(":/marovel/icon.ico"));
    // With both policies allowed the library may defer the task, which then runs in the thread
    // that first waits on the future.
    return std::async(std::launch::async | std::launch::deferred, [icon]() {
        PictureSet set;
        set.icon = icon;
        set.background = load(QStringLiteral("background.jpg"), kBackgroundSize);
        set.wholeBackground = Picture(QStringLiteral("background.jpg"), kBackgroundSize);
        // Only names are stored here, padded to two digits: 3 gives symbol-03.jpg.
        for (int s = 0; s < kSymbolCount; ++s)
            set.symbols[static_cast<std::size_t>(s)] = Picture(
                QStringLiteral("symbol-%1.jpg").arg(s, 2, 10, QLatin1Char('0')), kSymbolSize);
        static constexpr std::array<const char*, 6> notice{"notice-0.gif", "notice-1.gif",
                                                           "notice-2.jpg", "notice-3.gif",
                                                           "notice-4.gif", "notice-5.jpg"};
        // Assigning to a Picture runs compact() too, so that work is also done within the task.
        for (std::size_t i = 0; i < 6; ++i)
            set.notices[i] = load(QString::fromLatin1(notice[i]), kNoticeSize[i]);
        return set;
    });
}

} // namespace marovel::view
