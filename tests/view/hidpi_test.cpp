// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// With a scale factor of 2 the window is twice the size and pictures are drawn from their own
// pixels at the screen's resolution, not enlarged from a small copy.
#include "view/fonts.h"
#include "view_fixture.h"

#include <QApplication>
#include <QTest>

namespace marovel::view::testing {
namespace {

// Stripes three picture pixels wide: at 85 screen pixels for 200 they blur, at 170 they hold.
PictureSet stripedPictures() {
    PictureSet set = testPictures();
    for (Picture& picture : set.symbols) {
        QImage symbol = picture.image();
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                symbol.setPixelColor(x, y, (x / 3) % 2 ? Qt::white : Qt::black);
        picture = symbol;
    }
    return set;
}

// The share of a reel's pixels that are still clearly black or white.
double crispShare(const QImage& img, const QRect& area) {
    const int crisp = countNear(img, area, Qt::black, 48) + countNear(img, area, Qt::white, 48);
    return static_cast<double>(crisp) / (area.width() * area.height());
}

TEST(HighDpi, atScaleTwoTheWindowIsTwiceTheSizeAndSharp) {
    ScriptedSource draws;
    MachineWindow w(draws, WindowOptions{ClockMode::Virtual, stripedPictures()});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_DOUBLE_EQ(w.devicePixelRatioF(), 2.0);
    EXPECT_EQ(w.size(), QSize(707, 687)) << "in logical pixels";

    const QImage twice = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(twice.size(), QSize(1414, 1374));
    EXPECT_EQ(w.startButton()->geometry(), QRect(652, 132, 45, 25));

    // The same scene at scale one, for comparison.
    QImage once(707, 687, QImage::Format_RGB32);
    {
        QPainter p(&once);
        w.scene().paint(p, w.shown(), once.rect());
    }
    const QRect reel = Scene::reelRect(w.shown().waku[0]).toAlignedRect().adjusted(3, 3, -3, -3);
    const QRect reel2(reel.topLeft() * 2, reel.size() * 2);
    const double sharp = crispShare(twice, reel2), soft = crispShare(once, reel);
    EXPECT_GT(sharp, 0.45);
    EXPECT_GT(sharp, soft + 0.2) << "at scale 2: " << sharp << ", at scale 1: " << soft;
    // The background keeps its place: picture pixel (700, 600) lands on screen pixel (1400, 1200).
    EXPECT_EQ(twice.pixelColor(1400, 1200), kBackground);
}

// Only the part of the background the window shows is kept; enlarged
// for the screen it comes out exactly as the whole picture, as decoded, enlarged: at the window's
// right and bottom edges too. ctest runs it at a scale of 1.5 as well.
TEST(HighDpi, theBackgroundIsEnlargedFromTheWholePictureAsDecoded) {
    ScriptedSource draws;
    MachineWindow w(draws, WindowOptions{ClockMode::Virtual, PictureSet::decodeResources().get()});
    const qreal dpr = w.devicePixelRatioF();
    const QImage shot = w.grab().toImage();
    ASSERT_EQ(shot.size(), (QSizeF(707, 687) * dpr).toSize());
    const QImage whole = QImage(QStringLiteral(":/marovel/background.jpg"))
                             .scaled((QSizeF(768, 850) * dpr).toSize(), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    // The fields under the reels, out to the right edge, and the furrows along the bottom edge
    // between the board and the address: nothing but the background is drawn there.
    int differ = 0, compared = 0;
    for (const QRectF logical :
         {QRectF(0, 440, 707, 80), QRectF(510, 600, 197, 64), QRectF(310, 670, 120, 17)}) {
        const QRect area = QRect(QPoint(0, 0), shot.size()) &
                           QRectF(logical.topLeft() * dpr, logical.size() * dpr).toAlignedRect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x, ++compared)
                differ += shot.pixel(x, y) != whole.pixel(x, y);
    }
    EXPECT_GT(compared, 50'000);
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace marovel::view::testing

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    marovel::view::installFontSubstitutes();
    return RUN_ALL_TESTS();
}
