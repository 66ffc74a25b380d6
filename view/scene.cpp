// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene.h"

#include "fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace marovel::view {
namespace {

enum CacheKind : int { KindBackground = 0, KindSymbol = 1, KindNotice = 2 };

QString utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The layout gives an auto-size text the width it has in the named face. A substitute face of
// another width is narrowed or widened to it, so that the box the label takes, and every place
// worked out from it (the title's blanks, the kakuhen sign under the centre reel), stay as laid
// out.
void fitToWidth(QFont& font, const QString& text, qreal width) {
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= 0 || std::abs(natural - width) < 0.5) return;
    font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, 4000));
}

Label resolve(const LabelLayout& layout, const QString& text) {
    Label label;
    label.font = fontOf(layout.font);
    label.text = text;
    label.color = colorOf(layout.color);
    const QRectF box = twipsRect(layout.left, layout.top, layout.width, layout.height);
    if (layout.autoSize) fitToWidth(label.font, text, box.width());
    const QFontMetricsF fm(label.font);
    label.box = layout.autoSize
                    ? QRectF(box.topLeft(), QSizeF(fm.horizontalAdvance(text), fm.height()))
                    : box;
    // Slanted and emboldened glyphs reach beyond their advance.
    label.overhang = std::ceil(fm.height() * (layout.font.italic ? 0.3 : 0.1)) + 2;
    return label;
}

constexpr int kTextFlags = Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine;

// A picture in the form the raster engine copies straight, as a pixmap holds it: four bytes a
// pixel, premultiplied where it has transparency. (Three bytes a pixel would be converted pixel by
// pixel at every repaint, and handed to other threads in rows: a third more CPU at speed 1.)
QImage asDrawn(const QImage& image) {
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// The columns a label's glyphs ink, as drawn: measured on a drawing of it, since side bearings,
// synthetic bold and stretch all move the ink.
QRectF inkOf(const Label& label) {
    const int margin = static_cast<int>(label.overhang) + 4;
    const QRect area = label.box.toAlignedRect().adjusted(-margin, 0, margin, 0);
    QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.translate(-area.topLeft());
        p.setFont(label.font);
        p.setPen(Qt::black);
        p.drawText(label.box, kTextFlags, label.text);
    }
    int first = img.width(), last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x, y)) > 96) {
                first = std::min(first, x);
                last = x;
                break;
            }
    if (last < 0) return label.box;
    return {qreal(area.left() + first), label.box.top(), qreal(last - first + 1),
            label.box.height()};
}

// The title's " in " is laid out with one blank on each side; with the substitute faces' own
// side bearings around it, the blanks come out even only when its ink is centred between the
// ink of the words before and after it.
void centreInBetweenItsNeighbours(const Label& before, Label& middle, const Label& after) {
    const qreal gapCentre = (inkOf(before).right() + inkOf(after).left()) / 2;
    middle.box.translate(gapCentre - inkOf(middle).center().x(), 0);
}

} // namespace

QRectF snapped(const QRectF& r, qreal dpr) {
    const auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
    const qreal x0 = snap(r.left()), y0 = snap(r.top());
    return {x0, y0, snap(r.right()) - x0, snap(r.bottom()) - y0};
}

QColor colorOf(Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
}

Scene::Scene(std::future<PictureSet> pictures) : faceColor_(0xF0, 0xF0, 0xF0) {
    for (std::size_t i = 0; i < tai_.size(); ++i)
        tai_[i] = resolve(kTai[i], utf8(kTai[i].text));
    centreInBetweenItsNeighbours(tai_[2], tai_[3], tai_[4]);
    for (std::size_t i = 0; i < siyou_.size(); ++i)
        siyou_[i] = resolve(kSiyou[i], utf8(siyouText(i)));
    kaku_ = resolve(kKaku, utf8(kKaku.text));
    // The board's captions are auto-size: their boxes follow the texts the window opens with.
    const Form start;
    for (std::size_t k = 0; k < date1_.size(); ++k)
        date1_[k] = resolve(kDate1[k], QString::fromStdString(start.date1[k]));
    for (std::size_t i = 0; i < mei_.size(); ++i)
        mei_[i] = resolve(kMei[i], utf8(kMei[i].text));
    pictures_ = pictures.get();
    // The window shows the background from its top-left corner: what lies beyond the window is
    // not kept, but for the pixels next to its edges that a smooth scaling reads. A window made
    // larger (a tiling window manager's) has it made again from the whole picture.
    backgroundSize_ = pictures_.background.size();
    if (pictures_.wholeBackground.isEmpty())
        pictures_.wholeBackground = Picture(pictures_.background);
    cache_.insert(cacheKey(KindBackground, 0, backgroundSize_),
                  asDrawn(pictures_.background.copy(QRect(QPoint(0, 0), shownBackground(1)) &
                                                    pictures_.background.rect())));
    pictures_.background = QImage();
}

QSize Scene::shownBackground(qreal dpr) {
    return (twipsRect(0, 0, kClientWidth, kClientHeight).size() * dpr).toSize() +
           QSize(kBackgroundMargin, kBackgroundMargin);
}

Label Scene::mei(int i, std::int32_t left) const {
    Label label = mei_[static_cast<std::size_t>(i)];
    label.box.moveLeft(px(left));
    return label;
}

QRectF Scene::reelRect(const Image& reel) {
    return twipsRect(reel.left, reel.top, reel.width, reel.height);
}

QRectF Scene::frameRect(int k) {
    return twipsRect(kFrameLeft[static_cast<std::size_t>(k)], kFrameTop, kFrameSize, kFrameSize);
}

QRectF Scene::gunRect(int i, std::int32_t left) {
    const auto n = static_cast<std::size_t>(i);
    return twipsRect(left, parade::GunTop[n], parade::GunWidth[n], parade::GunHeight[n]);
}

QRectF Scene::date1TextRect(int k, const QString&) const {
    return date1(k).box;
}

QFont Scene::date1Font(int k, const QString& text) const {
    const Label& label = date1(k);
    QFont font = label.font;
    const qreal w = QFontMetricsF(font).horizontalAdvance(text);
    // Wider than its box (six-digit points at Max): narrowed into it, every digit whole, never
    // over the caption beside it.
    if (w > label.box.width())
        font.setStretch(std::max(20, static_cast<int>(std::floor(100.0 * label.box.width() / w))));
    return font;
}

QRectF Scene::date1Ink(int k, const std::string& text) const {
    const Label& label = date1(k);
    return date1TextRect(k, QString::fromStdString(text))
        .adjusted(-label.overhang, -2, label.overhang, 2);
}

QRegion Scene::changes(const Form& a, const Form& b) const {
    QRegion region;
    const auto add = [&region](const QRectF& r) {
        region += r.toAlignedRect().adjusted(-1, -1, 1, 1);
    };
    for (std::size_t k = 0; k < 3; ++k) {
        if (a.waku[k] != b.waku[k]) {
            add(reelRect(a.waku[k]));
            add(reelRect(b.waku[k]));
        }
        if (a.waku2[k] != b.waku2[k]) add(frameRect(static_cast<int>(k)));
    }
    for (std::size_t i = 0; i < tai_.size(); ++i)
        if (a.taiColor[i] != b.taiColor[i]) add(tai_[i].inkRect());
    for (std::size_t k = 0; k < date1_.size(); ++k) {
        if (a.date1[k] != b.date1[k]) {
            add(date1Ink(static_cast<int>(k), a.date1[k]));
            add(date1Ink(static_cast<int>(k), b.date1[k]));
        }
    }
    if (a.kakuVisible != b.kakuVisible) add(kaku_.inkRect());
    for (std::size_t i = 0; i < 6; ++i) {
        const int n = static_cast<int>(i);
        if (a.gun[i] != b.gun[i]) {
            add(gunRect(n, a.gun[i].left));
            add(gunRect(n, b.gun[i].left));
        }
        if (a.meiLeft[i] != b.meiLeft[i]) {
            add(mei(n, a.meiLeft[i]).inkRect());
            add(mei(n, b.meiLeft[i]).inkRect());
        }
    }
    return region;
}

quint64 Scene::cacheKey(int kind, int index, QSize device) {
    return (static_cast<quint64>(kind) << 56) | (static_cast<quint64>(index) << 48) |
           (static_cast<quint64>(device.width() & 0xFFFFFF) << 24) |
           static_cast<quint64>(device.height() & 0xFFFFFF);
}

const QImage& Scene::scaled(int kind, int index, const Picture& picture, QSize device, qreal dpr,
                            QSize keep) const {
    const quint64 key = cacheKey(kind, index, device);
    auto it = cache_.find(key);
    // A copy kept in part is made again when more of it is wanted.
    const QSize wanted = keep.isValid() ? keep.boundedTo(device) : device;
    if (it != cache_.end() && (it->width() < wanted.width() || it->height() < wanted.height()))
        it = cache_.end();
    if (it == cache_.end()) {
        const QImage source = picture.image();
        QImage sized = source.size() == device
                           ? source
                           : source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (keep.isValid()) sized = sized.copy(QRect(QPoint(0, 0), keep) & sized.rect());
        QImage kept = asDrawn(sized);
        kept.setDevicePixelRatio(dpr);
        it = cache_.insert(key, kept);
    }
    return *it;
}

void Scene::drawLabel(QPainter& p, const Label& label, const QColor& color) const {
    p.setFont(label.font);
    p.setPen(color);
    p.drawText(label.box, kTextFlags, label.text);
}

void Scene::drawBoard(QPainter& p, const Form& form, const QRectF& exposed) const {
    for (std::size_t k = 0; k < date1_.size(); ++k) {
        const Label& label = date1_[k];
        const QString text = QString::fromStdString(form.date1[k]);
        const QRectF where = date1TextRect(static_cast<int>(k), text);
        if (!where.adjusted(-label.overhang, -2, label.overhang, 2).intersects(exposed)) continue;
        p.setFont(date1Font(static_cast<int>(k), text));
        p.setPen(label.color);
        p.drawText(where, kTextFlags, text);
    }
}

void Scene::drawReel(QPainter& p, const Image& reel, qreal dpr) const {
    // The picture stretched to the box, inside a thin single-line border.
    const QRectF outer = snapped(reelRect(reel), dpr);
    p.fillRect(outer, Qt::black);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    if (inner.isEmpty()) return;
    const QSize device = (inner.size() * dpr).toSize();
    const int image = imageOf(reel.picture);
    p.drawImage(
        inner.topLeft(),
        scaled(KindSymbol, image, pictures_.symbols[static_cast<std::size_t>(image)], device, dpr));
}

void Scene::paint(QPainter& p, const Form& form, const QRect& exposedRect) const {
    const qreal dpr = p.device()->devicePixelRatioF();
    const QRectF exposed(exposedRect);

    // The background at its natural size from the top-left corner; the face colour beyond it.
    const QRectF picture(QPointF(0, 0), QSizeF(backgroundSize_));
    if (!picture.contains(exposed)) p.fillRect(exposed, faceColor_);
    const QRectF bgPart = exposed & picture;
    if (!bgPart.isEmpty()) {
        const QSize bgDevice = (QSizeF(backgroundSize_) * dpr).toSize();
        const QRectF from(bgPart.topLeft() * dpr, bgPart.size() * dpr);
        // As far as the window shows it, or as far as it is drawn now where that is farther.
        const QSize keep = shownBackground(dpr).expandedTo(
            QSize(static_cast<int>(std::ceil(from.right())) + kBackgroundMargin,
                  static_cast<int>(std::ceil(from.bottom())) + kBackgroundMargin));
        p.drawImage(bgPart,
                    scaled(KindBackground, 0, pictures_.wholeBackground, bgDevice, dpr, keep),
                    from);
    }

    // Title, Siyou labels and board: they overlap nothing else.
    for (std::size_t i = 0; i < tai_.size(); ++i)
        if (tai_[i].inkRect().intersects(exposed)) drawLabel(p, tai_[i], colorOf(form.taiColor[i]));
    for (const Label& label : siyou_)
        if (label.inkRect().intersects(exposed)) drawLabel(p, label, label.color);
    drawBoard(p, form, exposed);

    // 6. Frames, directly on the background.
    for (std::size_t k = 0; k < 3; ++k) {
        const Frame& frame = form.waku2[k];
        const QRectF r = frameRect(static_cast<int>(k));
        if (frame.visible && r.intersects(exposed))
            p.fillRect(snapped(r, dpr), colorOf(frame.backColor));
    }
    // 5. The kakuhen sign.
    if (form.kakuVisible && kaku_.inkRect().intersects(exposed)) drawLabel(p, kaku_, kaku_.color);
    // 4. The reels.
    for (const Image& reel : form.waku)
        if (reel.visible && reelRect(reel).intersects(exposed)) drawReel(p, reel, dpr);
    // 3. The group-notice pictures, stretched to their boxes, transparent where the GIF is.
    for (std::size_t i = 0; i < 6; ++i) {
        const int n = static_cast<int>(i);
        const QRectF r = snapped(gunRect(n, form.gun[i].left), dpr);
        if (!form.gun[i].visible || !r.intersects(exposed)) continue;
        const QSize device = (r.size() * dpr).toSize();
        p.drawImage(r.topLeft(), scaled(KindNotice, n, pictures_.notices[i], device, dpr));
    }
    // 2. Their names.
    for (std::size_t i = 0; i < 6; ++i) {
        const Label label = mei(static_cast<int>(i), form.meiLeft[i]);
        if (label.inkRect().intersects(exposed)) drawLabel(p, label, label.color);
    }
}

} // namespace marovel::view
