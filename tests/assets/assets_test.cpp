// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures in assets/ are loaded by the window through Qt's image readers.
// These tests decode each one the same way and check what the layout relies on:
// the format and pixel size, transparency where a picture is cut out, the three
// images of the window icon, the colour of each reel symbol's number, and that
// the background leaves the texts drawn over it readable.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString assetPath(const char* file) {
    return QStringLiteral(MAROVEL_ASSETS_DIR "/") + QString::fromLatin1(file);
}

// A reader that trusts the bytes, not the file name: a PNG renamed to .jpg
// would still load in the window but is not what we ship.
std::unique_ptr<QImageReader> readerFor(const char* file) {
    auto reader = std::make_unique<QImageReader>(assetPath(file));
    reader->setDecideFormatFromContent(true);
    return reader;
}

std::string testName(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return text;
}

// ---------------------------------------------------------------------------
// Every picture but the icon: format, size, transparency.

struct Picture {
    const char* file;
    const char* format; // as QImageReader::format() names it
    int width;
    int height;
    bool cutOut; // a GIF with a transparent colour around its subject
};

constexpr std::array pictures{
    Picture{"background.jpg", "jpeg", 768, 850, false},
    Picture{"symbol-00.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-01.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-02.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-03.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-04.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-05.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-06.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-07.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-08.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-09.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-10.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-11.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-12.jpg", "jpeg", 200, 200, false},
    Picture{"symbol-13.jpg", "jpeg", 200, 200, false},
    Picture{"notice-0.gif", "gif", 200, 182, true},
    Picture{"notice-1.gif", "gif", 78, 241, true},
    Picture{"notice-2.jpg", "jpeg", 104, 78, false},
    Picture{"notice-3.gif", "gif", 175, 130, true},
    Picture{"notice-4.gif", "gif", 205, 419, true},
    Picture{"notice-5.jpg", "jpeg", 126, 87, false},
};

void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.file;
}

class PictureTest : public testing::TestWithParam<Picture> {};

TEST_P(PictureTest, DecodesInItsFormatAndSize) {
    const Picture& picture = GetParam();
    const auto reader = readerFor(picture.file);
    ASSERT_TRUE(reader->canRead()) << reader->errorString().toStdString();
    EXPECT_EQ(reader->format().toStdString(), picture.format);
    EXPECT_EQ(reader->size(), QSize(picture.width, picture.height));

    const QImage image = reader->read();
    ASSERT_FALSE(image.isNull()) << reader->errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(picture.width, picture.height));
}

TEST_P(PictureTest, IsCutOutOnlyWhereItShouldBe) {
    const Picture& picture = GetParam();
    const auto reader = readerFor(picture.file);
    if (picture.cutOut) {
        // One still picture: the parade moves it, the file must not animate.
        EXPECT_EQ(reader->imageCount(), 1);
    }
    const QImage decoded = reader->read();
    ASSERT_FALSE(decoded.isNull()) << reader->errorString().toStdString();

    if (!picture.cutOut) {
        EXPECT_FALSE(decoded.hasAlphaChannel());
        return;
    }
    EXPECT_FALSE(reader->canRead()) << "a second image follows the first";
    ASSERT_TRUE(decoded.hasAlphaChannel());

    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << "centre";

    // A transparent colour index gives hard edges: nothing half transparent, and
    // the subject fills a fair share of the frame without filling all of it.
    std::size_t opaque = 0;
    std::size_t partial = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            opaque += alpha == 255 ? 1 : 0;
            partial += (alpha != 0 && alpha != 255) ? 1 : 0;
        }
    }
    const double coverage =
        static_cast<double>(opaque) / static_cast<double>(image.width() * image.height());
    EXPECT_EQ(partial, 0U);
    EXPECT_GT(coverage, 0.25);
    EXPECT_LT(coverage, 0.92);
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureTest, testing::ValuesIn(pictures),
                         [](const testing::TestParamInfo<Picture>& item) {
                             return testName(item.param.file);
                         });

// ---------------------------------------------------------------------------
// The window icon: 16 and 32 pixels in 256 colours, 48 pixels in true colour.

struct IconImage {
    int size;
    int bitsPerPixel;
};

constexpr std::array iconImages{IconImage{16, 8}, IconImage{32, 8}, IconImage{48, 32}};

std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    }
    return value;
}

// Bits per pixel of each image, read from the ICO directory and the bitmap
// header that each entry points at (Qt decodes every entry to 32 bits).
std::optional<int> icoBitsPerPixel(const QByteArray& ico, int entry) {
    const qsizetype at = 6 + 16 * static_cast<qsizetype>(entry);
    if (ico.size() < at + 16) {
        return std::nullopt;
    }
    const auto offset = static_cast<qsizetype>(littleEndian(ico, at + 12, 4));
    if (ico.size() < offset + 40) {
        return std::nullopt;
    }
    if (ico.mid(offset, 4) == QByteArray("\x89PNG", 4)) {
        // PNG entry: IHDR bit depth and colour type.
        const int depth = static_cast<std::uint8_t>(ico.at(offset + 24));
        const int colourType = static_cast<std::uint8_t>(ico.at(offset + 25));
        const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
        return depth * channels;
    }
    return static_cast<int>(littleEndian(ico, offset + 14, 2)); // biBitCount
}

TEST(IconTest, HoldsThreeSizes) {
    const auto reader = readerFor("icon.ico");
    ASSERT_TRUE(reader->canRead()) << reader->errorString().toStdString();
    EXPECT_EQ(reader->format().toStdString(), "ico");
    ASSERT_EQ(reader->imageCount(), 3);

    std::vector<int> sizes;
    for (int i = 0; i < reader->imageCount(); ++i) {
        ASSERT_TRUE(reader->jumpToImage(i));
        const QImage image = reader->read();
        ASSERT_FALSE(image.isNull())
            << "image " << i << ": " << reader->errorString().toStdString();
        EXPECT_EQ(image.width(), image.height());
        // Whatever the outline, the middle of the icon is drawn.
        EXPECT_EQ(qAlpha(image.convertToFormat(QImage::Format_ARGB32)
                             .pixel(image.width() / 2, image.height() / 2)),
                  255);
        sizes.push_back(image.width());
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}

TEST(IconTest, SmallImagesUseAPaletteAndTheLargeOneTrueColour) {
    QFile file(assetPath("icon.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    ASSERT_GE(ico.size(), 6);
    EXPECT_EQ(littleEndian(ico, 0, 2), 0U); // reserved
    EXPECT_EQ(littleEndian(ico, 2, 2), 1U); // an icon, not a cursor
    const int count = static_cast<int>(littleEndian(ico, 4, 2));
    ASSERT_EQ(count, 3);

    for (const IconImage& expected : iconImages) {
        bool found = false;
        for (int entry = 0; entry < count; ++entry) {
            const int size = static_cast<std::uint8_t>(ico.at(6 + 16 * entry));
            if (size != expected.size) {
                continue;
            }
            found = true;
            const std::optional<int> bits = icoBitsPerPixel(ico, entry);
            ASSERT_TRUE(bits.has_value()) << "entry " << entry << " runs past the end of the file";
            EXPECT_EQ(*bits, expected.bitsPerPixel) << expected.size << " x " << expected.size;
        }
        EXPECT_TRUE(found) << "no " << expected.size << " x " << expected.size << " image";
    }
}

// ---------------------------------------------------------------------------
// Reel symbols: the number in the bottom-right corner, red for the odd single
// digits, light blue for the rest.

enum class Ink { Red, LightBlue };

struct SymbolNumber {
    int symbol;
    Ink ink;
};

constexpr std::array symbolNumbers{
    SymbolNumber{0, Ink::LightBlue},  SymbolNumber{1, Ink::Red},
    SymbolNumber{2, Ink::LightBlue},  SymbolNumber{3, Ink::Red},
    SymbolNumber{4, Ink::LightBlue},  SymbolNumber{5, Ink::Red},
    SymbolNumber{6, Ink::LightBlue},  SymbolNumber{7, Ink::Red},
    SymbolNumber{8, Ink::LightBlue},  SymbolNumber{9, Ink::Red},
    SymbolNumber{10, Ink::LightBlue}, SymbolNumber{11, Ink::LightBlue},
    SymbolNumber{12, Ink::LightBlue}, SymbolNumber{13, Ink::LightBlue},
};

bool isInk(QRgb pixel, Ink ink) {
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    if (ink == Ink::Red) {
        return r >= 215 && g <= 100 && b <= 100;
    }
    return b >= 235 && g >= 180 && g <= 235 && r <= 160;
}

void PrintTo(const SymbolNumber& number, std::ostream* out) {
    *out << "symbol " << number.symbol << (number.ink == Ink::Red ? " in red" : " in light blue");
}

class SymbolNumberTest : public testing::TestWithParam<SymbolNumber> {};

TEST_P(SymbolNumberTest, IsDrawnInItsColourInTheBottomRightCorner) {
    const SymbolNumber& number = GetParam();
    const std::string file =
        QStringLiteral("symbol-%1.jpg").arg(number.symbol, 2, 10, QChar('0')).toStdString();
    const auto reader = readerFor(file.c_str());
    const QImage image = reader->read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(200, 200)) << file << ": " << reader->errorString().toStdString();

    const Ink other = number.ink == Ink::Red ? Ink::LightBlue : Ink::Red;
    const QRect corner(100, 130, 100, 70);
    int wanted = 0;
    int unwanted = 0;
    int rightmost = -1;
    std::vector<int> inRow(static_cast<std::size_t>(image.height()), 0);
    for (int y = corner.top(); y <= corner.bottom(); ++y) {
        for (int x = corner.left(); x <= corner.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (isInk(pixel, number.ink)) {
                ++inRow[static_cast<std::size_t>(y)];
                rightmost = std::max(rightmost, x);
            } else if (isInk(pixel, other)) {
                ++unwanted;
            }
        }
        wanted += inRow[static_cast<std::size_t>(y)];
    }
    // The digits are the lowest unbroken band of rows holding their colour.
    const auto inked = [&](int y) { return inRow[static_cast<std::size_t>(y)] >= 4; };
    int bottom = corner.bottom();
    while (bottom >= corner.top() && !inked(bottom)) {
        --bottom;
    }
    int top = bottom;
    while (top > corner.top() && inked(top - 1)) {
        --top;
    }

    ASSERT_GE(wanted, 150) << "too little of the number's colour in the corner";
    EXPECT_LT(unwanted * 8, wanted) << "the corner mixes in the other number colour";
    // Digits about a sixth of the picture high, close to the corner.
    const int height = bottom - top + 1;
    EXPECT_GE(height, 27);
    EXPECT_LE(height, 40);
    EXPECT_GE(bottom, 185);
    EXPECT_GE(rightmost, 185);
}

INSTANTIATE_TEST_SUITE_P(Assets, SymbolNumberTest, testing::ValuesIn(symbolNumbers),
                         [](const testing::TestParamInfo<SymbolNumber>& item) {
                             return "symbol_" + std::to_string(item.param.symbol);
                         });

// ---------------------------------------------------------------------------
// Background: the texts drawn over it stay readable. For each text, at least
// nine in ten pixels of the area behind it must reach the contrast ratio
// (WCAG relative luminance) against the text colour.

struct TextArea {
    const char* name;
    QRect area; // window pixels
    QRgb ink;
    double minContrast;
};

const std::array textAreas{
    // The title is shown in two colours, dark blue and light cyan: the sky behind
    // it is a mid blue that sits between them, so both reach a modest ratio.
    TextArea{"title", QRect(QPoint(100, 40), QPoint(600, 160)), qRgb(0x00, 0x00, 0xFF), 2.4},
    TextArea{"title_lit", QRect(QPoint(100, 40), QPoint(600, 160)), qRgb(0x80, 0xFF, 0xFF), 2.4},
    TextArea{"top_labels", QRect(QPoint(0, 6), QPoint(706, 21)), qRgb(0x00, 0x00, 0xFF), 4.5},
    TextArea{"kakuhen_sign", QRect(QPoint(156, 376), QPoint(556, 394)), qRgb(0xFF, 0xFF, 0x00),
             4.5},
    TextArea{"statistics", QRect(QPoint(10, 556), QPoint(320, 680)), qRgb(0xFF, 0xFF, 0x80), 7.0},
    TextArea{"statistics_red_row", QRect(QPoint(10, 556), QPoint(320, 680)), qRgb(0xFF, 0x80, 0x80),
             3.5},
};

double luminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void PrintTo(const TextArea& text, std::ostream* out) {
    *out << text.name;
}

class BackgroundTextTest : public testing::TestWithParam<TextArea> {};

TEST_P(BackgroundTextTest, StaysReadable) {
    const TextArea& text = GetParam();
    const auto reader = readerFor("background.jpg");
    const QImage image = reader->read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull()) << reader->errorString().toStdString();
    ASSERT_TRUE(image.rect().contains(text.area));

    std::vector<double> ratios;
    for (int y = text.area.top(); y <= text.area.bottom(); ++y) {
        for (int x = text.area.left(); x <= text.area.right(); ++x) {
            ratios.push_back(contrast(image.pixel(x, y), text.ink));
        }
    }
    const auto tenth = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 10);
    std::nth_element(ratios.begin(), tenth, ratios.end());
    EXPECT_GE(*tenth, text.minContrast) << "worst tenth of the " << text.name << " area";
}

INSTANTIATE_TEST_SUITE_P(Assets, BackgroundTextTest, testing::ValuesIn(textAreas),
                         [](const testing::TestParamInfo<TextArea>& item) {
                             return std::string(item.param.name);
                         });

} // namespace
