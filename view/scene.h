// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the machine window draws beneath its buttons: the layout resolved into pixels and fonts,
// and the painting of one copy of the control model in the stacking order, bottom to top:
// background, frames, kakuhen sign, reels, group-notice pictures, their names. The title,
// the Siyou labels along the top edge and the board overlap none of these.

#include "layout.h"
#include "machine/form.h"
#include "pictures.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <array>
#include <string>

class QPainter;

namespace marovel::view {

// A label resolved for drawing.
struct Label {
    QFont font;
    QString text;   // the fixed text; the model's text for the board
    QRectF box;     // logical pixels; an auto-size label's box is the size of its text
    QColor color;   // the colour it opens with
    qreal overhang; // how far its ink may reach beyond the box (italics, synthetic bold)

    QRectF inkRect() const { return box.adjusted(-overhang, -2, overhang, 2); }
};

// Rounds a rectangle's edges to whole device pixels, so pictures and fills stay sharp.
QRectF snapped(const QRectF& r, qreal dpr);
QColor colorOf(Rgb rgb);

class Scene {
  public:
    // Lays out the texts, then takes the pictures, which may still be decoding meanwhile.
    explicit Scene(std::future<PictureSet> pictures);

    const PictureSet& pictures() const { return pictures_; }
    // Beyond the background picture the window shows the system's button-face colour.
    void setFaceColor(const QColor& c) { faceColor_ = c; }

    // Geometry in logical pixels (15 twips to a pixel).
    const Label& tai(int i) const { return tai_[static_cast<std::size_t>(i)]; }
    const Label& siyou(int i) const { return siyou_[static_cast<std::size_t>(i)]; }
    const Label& kaku() const { return kaku_; }
    const Label& date1(int k) const { return date1_[static_cast<std::size_t>(k)]; }
    // A name label, at the given Left.
    Label mei(int i, std::int32_t left) const;
    static QRectF reelRect(const Image& reel);
    static QRectF frameRect(int k);
    static QRectF gunRect(int i, std::int32_t left);
    // Where a board label's text is drawn: centred in its box, and in what font: a text wider
    // than the box is narrowed into it, whole (a clipped number would show a wrong value, one
    // drawn beyond its box would run into the next caption).
    QRectF date1TextRect(int k, const QString& text) const;
    QFont date1Font(int k, const QString& text) const;

    // The pixels that differ between two states of the model: old and new places of whatever
    // moved, changed colour, text or visibility.
    QRegion changes(const Form& before, const Form& after) const;

    void paint(QPainter& p, const Form& form, const QRect& exposed) const;

  private:
    void drawLabel(QPainter& p, const Label& label, const QColor& color) const;
    void drawBoard(QPainter& p, const Form& form, const QRectF& exposed) const;
    void drawReel(QPainter& p, const Image& reel, qreal dpr) const;
    // A picture scaled once to the device pixels it covers, then kept; where `keep` is given,
    // only that much of it from its top-left corner (made again when more is wanted).
    const QImage& scaled(int kind, int index, const Picture& picture, QSize devicePixels, qreal dpr,
                         QSize keep = {}) const;
    QRectF date1Ink(int k, const std::string& text) const;
    // The part of the background the window shows at a scale, from its top-left corner, in
    // device pixels: the window and the pixels beyond its edges that smooth scaling reads.
    static constexpr int kBackgroundMargin = 2;
    static QSize shownBackground(qreal dpr);

    static quint64 cacheKey(int kind, int index, QSize devicePixels);

    PictureSet pictures_;  // the background in it is kept, in part, in cache_
    QSize backgroundSize_; // the whole picture's
    QColor faceColor_;
    std::array<Label, 7> tai_;
    std::array<Label, 3> siyou_;
    Label kaku_;
    std::array<Label, board::kLabelCount> date1_;
    std::array<Label, 6> mei_; // at their parked Left
    mutable QHash<quint64, QImage> cache_;
};

} // namespace marovel::view
