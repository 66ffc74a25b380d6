// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's pictures, decoded once from the resources embedded in the program.

#include "machine/form.h"

#include <QIcon>
#include <QImage>
#include <QSize>
#include <array>
#include <future>

namespace marovel::view {

inline constexpr QSize kBackgroundSize{768, 850};
inline constexpr QSize kSymbolSize{200, 200};
inline constexpr std::array<QSize, 6> kNoticeSize{
    {{200, 182}, {78, 241}, {104, 78}, {175, 130}, {205, 419}, {126, 87}}};

struct PictureSet {
    QImage background;
    QIcon icon;
    std::array<QImage, kSymbolCount> symbols; // the pictures of Youso(0) .. Youso(13)
    std::array<QImage, 6> notices;            // Gun(0) .. Gun(5)

    // The embedded pictures. A picture that cannot be decoded is replaced by a plain grey one of
    // its size, so the window still opens. Decoding them is a fifth of the window's start, so it
    // runs on a thread of its own while the window lays out its texts; the icon is made on the
    // calling thread.
    static std::future<PictureSet> decodeResources();
};

} // namespace marovel::view
