// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the window is drawn with real glyphs: from the named face, from its substitute,
// or, on a system that has neither, from whatever face with Japanese characters there is.
// ctest also runs these tests with the substitutes hidden from fontconfig (sparse-fonts.conf).
#include "view/fonts.h"
#include "view_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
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
