// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's pictures, from the resources embedded in the program.

#include "machine/form.h"

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <future>

namespace marovel::view {

inline constexpr QSize kBackgroundSize{768, 850};
inline constexpr QSize kSymbolSize{200, 200};
inline constexpr std::array<QSize, 6> kNoticeSize{
    {{200, 182}, {78, 241}, {104, 78}, {175, 130}, {205, 419}, {126, 87}}};

// A decoded picture kept to be scaled later, in as few bytes a pixel as hold it exactly: an
// opaque one in three, one of at most 256 colours (a GIF's, its transparent one among them) in
// one, by a table of them; expanded() gives back the picture as it was. Not for drawing: the
// raster engine copies only four bytes a pixel straight.
QImage compact(const QImage& image);
QImage expanded(const QImage& image);

// A picture the window draws only scaled to its box: the scene keeps the scaled copies, so a
// symbol is decoded from the resources each time a new size is wanted (twice, at the home and the
// stopped size; a third of a millisecond) and not kept. The group notice's pictures are decoded
// at launch and held: GIFs take milliseconds, and all six are wanted in the same frame.
// A picture made from an image holds it in as few bytes a pixel as keep it exactly (compact()).
class Picture {
  public:
    Picture() = default;
    Picture(const QImage& image) : image_(compact(image)) {} // NOLINT: an image is a picture
    Picture(QString resource, QSize size) : resource_(std::move(resource)), size_(size) {}
    bool isEmpty() const { return resource_.isEmpty() && image_.isNull(); }
    // The picture as decoded, four bytes a pixel; a plain grey one of its size where the
    // resource cannot be decoded.
    QImage image() const;

  private:
    QImage image_;
    QString resource_;
    QSize size_;
};

struct PictureSet {
    // The background. The scene keeps only the part of it the window shows, and makes the rest,
    // or the picture at another scale, from wholeBackground: decoded again from the resources
    // when wanted (where it is empty, the background given here).
    QImage background;
    Picture wholeBackground;
    QIcon icon;
    std::array<Picture, kSymbolCount> symbols; // the pictures of Youso(0) .. Youso(13)
    std::array<Picture, 6> notices;            // Gun(0) .. Gun(5)

    // The embedded pictures. A picture that cannot be decoded is replaced by a plain grey one of
    // its size, so the window still opens. The background is decoded on a thread of its own while
    // the window lays out its texts; the icon is made on the calling thread.
    static std::future<PictureSet> decodeResources();
};

} // namespace marovel::view
