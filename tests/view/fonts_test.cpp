// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the window is drawn with real glyphs: from the named face, from its substitute,
// or, on a system that has neither, from whatever face with Japanese characters there is.
// ctest also runs these tests with the substitutes hidden from fontconfig (sparse-fonts.conf).
#include "view/font_subset.h"
#include "view/fonts.h"
#include "view_fixture.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace marovel::view::testing {
namespace {

// Characters of `text` that the layout drew with no glyph (index 0 in its font).
QString missingGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            missing += glyph == 0;
    return missing == 0 ? QString() : text;
}

class Fonts : public WindowTest {
  protected:
    // Every text of the window with the font it is drawn in, the board's with every figure.
    std::vector<std::pair<QString, QFont>> windowTexts() {
        std::vector<std::pair<QString, QFont>> texts;
        const Scene& s = w->scene();
        for (int i = 0; i < 7; ++i)
            texts.emplace_back(s.tai(i).text, s.tai(i).font);
        for (int i = 0; i < 3; ++i)
            texts.emplace_back(s.siyou(i).text, s.siyou(i).font);
        texts.emplace_back(s.kaku().text, s.kaku().font);
        for (int k = 0; k < board::kLabelCount; ++k)
            texts.emplace_back(QString::fromStdString(shown().date1[k]) + "-0123456789",
                               s.date1(k).font);
        for (int i = 0; i < 6; ++i)
            texts.emplace_back(s.mei(i, 0).text, s.mei(i, 0).font);
        for (QWidget* b :
             {static_cast<QWidget*>(w->startButton()), static_cast<QWidget*>(w->endButton())})
            texts.emplace_back(static_cast<QPushButton*>(b)->text(), b->font());
        texts.emplace_back(w->text1()->text(), w->text1()->font());
        return texts;
    }
};

TEST_F(Fonts, everyTextOfTheWindowHasAGlyphForEachCharacter) {
    for (const auto& [text, font] : windowTexts())
        EXPECT_EQ(missingGlyphs(text, font), QString())
            << font.family().toStdString() << " drawn as "
            << QFontInfo(font).family().toStdString();
    EXPECT_FALSE(grab().isNull()) << "the window opens";
}

QImage drawn(const QString& text, const QFont& font) {
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 2 * fm.height(), 2 * fm.height(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// The faces are cut down to the machine's characters at launch. The cut draws exactly what the
// installed face draws, glyph for glyph and pixel for pixel, at every hinting a desktop may ask
// for: outlines, hints, metrics and shaping are the face's own.
TEST_F(Fonts, theCutFacesDrawWhatTheInstalledFacesDraw) {
    int cut = 0;
    for (const auto& [text, windowFont] : windowTexts()) {
        QStringList families = windowFont.families();
        if (families.isEmpty() || !families.first().startsWith(cutFamily({}))) continue;
        ++cut;
        families.removeFirst();
        for (const auto hinting : {QFont::PreferDefaultHinting, QFont::PreferNoHinting,
                                   QFont::PreferVerticalHinting, QFont::PreferFullHinting}) {
            QFont font = windowFont;
            font.setHintingPreference(hinting);
            const QImage withCut = drawn(text, font);
            font.setFamilies(families);
            EXPECT_EQ(withCut, drawn(text, font))
                << text.toStdString() << " in " << families.first().toStdString() << ", hinting "
                << hinting;
        }
    }
    if (!qEnvironmentVariableIsSet("MAROVEL_SUBSTITUTES_HIDDEN")) {
        EXPECT_GT(cut, 20) << "the installed substitutes are cut";
    }
}

// What the cuts are for: once every text of the window is drawn, no installed face that was cut
// is mapped into the program, nor the subsetter, while a character outside the cut still comes from
// the whole face.
TEST_F(Fonts, theInstalledFacesThatWereCutAreNotMapped) {
    // Without the substitutes a face with no cut falls back on whatever Japanese face there is,
    // whole, and that may be one that was cut for another face.
    if (qEnvironmentVariableIsSet("MAROVEL_SUBSTITUTES_HIDDEN"))
        GTEST_SKIP() << "the faces drawn whole here are the system's fallback";
    // Other tests draw the whole faces, and what they mapped stays mapped; ctest runs each test
    // in a process of its own.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "run it alone: other tests in this process draw the whole faces";
    QStringList cutFiles;
    for (const auto& [text, font] : windowTexts()) {
        drawn(text, font);
        const QStringList families = font.families();
        ASSERT_GE(families.size(), 2) << text.toStdString();
        ASSERT_TRUE(families.first().startsWith(cutFamily({}))) << text.toStdString();
        for (const FontFile& file : fontFilesOf(families.at(1)))
            if (!cutFiles.contains(file.path)) cutFiles << file.path;
    }
    ASSERT_FALSE(cutFiles.isEmpty());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    for (const QString& file : cutFiles)
        EXPECT_FALSE(mapped.contains(file)) << file.toStdString();
    // Nor is the subsetter that cut them.
    EXPECT_FALSE(mapped.contains(QLatin1String(kSubsetLibrary)));

    // 鬱 is no machine text, and KouzanBrushFont has it: it is drawn from the installed face, as
    // it was before the cut.
    const QFont brush = w->scene().tai(0).font;
    ASSERT_FALSE(machineCharacters().contains(QStringLiteral("鬱")));
    QFont whole = brush;
    QStringList families = brush.families();
    families.removeFirst();
    whole.setFamilies(families);
    EXPECT_EQ(drawn(QStringLiteral("大鬱"), brush), drawn(QStringLiteral("大鬱"), whole));
}

// A file that cannot be read as a face gives no cut, and a family that is not installed no file.
TEST(FontCut, aFileThatIsNoFontGivesNoCut) {
    const Subsetter subsetter;
    EXPECT_TRUE(
        cutFont(subsetter, {QStringLiteral("/nonexistent/face.ttf"), 0}, "abc", "X").isEmpty());
    EXPECT_TRUE(cutFont(subsetter, {QStringLiteral("/proc/self/status"), 0}, "abc", "X").isEmpty());
    EXPECT_TRUE(fontFilesOf(QStringLiteral("No Such Family Anywhere")).empty());
}

// Set by ctest for the run with the substitutes hidden: they must really be missing then.
TEST_F(Fonts, withoutTheSubstitutesAnotherJapaneseFaceDraws) {
    if (!qEnvironmentVariableIsSet("MAROVEL_SUBSTITUTES_HIDDEN"))
        GTEST_SKIP() << "the substitutes are installed; ctest runs this with them hidden";
    for (const char* family : {"IPAPGothic", "KouzanBrushFont", "M PLUS 1 Black", "RocknRoll One"})
        EXPECT_FALSE(QFontDatabase::hasFamily(QString::fromLatin1(family))) << family;
    EXPECT_NE(QFontInfo(w->scene().tai(0).font).family(), "KouzanBrushFont");
}

} // namespace
} // namespace marovel::view::testing
