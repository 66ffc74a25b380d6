// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every control at its place and size. The numbers are written out again here, from the
// window's layout as the machine's designers gave it in twips, so that a slip in the window's
// own table shows up as a difference.
#include "view/fonts.h"
#include "view_fixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <string>
#include <tuple>

namespace marovel::view::testing {
namespace {

// Holds tables of boxes in twips against the rectangles that the scene and the widgets report in
// pixels. The tests take the window and its state from WindowTest, and the box tables, except the
// one for buttons and text box, go through Layout::expectBox, which converts each box and decides
// how strictly to compare it. Things that move during play are asked for with the positions in
// shown(); no test here starts play or advances the clock, so those positions are the opening
// ones. The last two tests turn from places to fonts: first what each control asks for, then which
// installed face answers.
struct Box {
    std::string control;
    int left, top, width, height; // twips
    bool autoSize = false;
};

// There are 15 twips to a pixel at 96 dots per inch (1440 / 96). The division is in floating point
// because many places are not whole pixels: a top of 8652 twips is 576.8, which an integer
// division would cut to 576.
QRectF inPixels(const Box& b) {
    return QRectF(b.left / 15.0, b.top / 15.0, b.width / 15.0, b.height / 15.0);
}

std::string describe(const QRectF& r) {
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " +
           std::to_string(r.width()) + " x " + std::to_string(r.height()) + ")";
}

class Layout : public WindowTest {
  protected:
    // A fixed box must match exactly. An auto-size label keeps its top-left corner and takes the
    // size of its text in the face that stands in: near the named face's size, not equal to it.
    void expectBox(const Box& b, const QRectF& actual, const QString& text = {},
                   const QFont& font = {}, double leftTolerance = 1e-9) {
        // The default tolerance of 1e-9 only absorbs floating-point rounding, so a slip of a
        // single twip (0.067 pixels) fails.
        const QRectF want = inPixels(b);
        // Callers run this in loops, so the trace is what tells which control failed, with both
        // rectangles in pixels.
        SCOPED_TRACE(b.control + " at " + describe(actual) + ", laid out as " + describe(want));
        EXPECT_NEAR(actual.left(), want.left(), leftTolerance);
        EXPECT_NEAR(actual.top(), want.top(), 1e-9);
        if (!b.autoSize) {
            EXPECT_NEAR(actual.width(), want.width(), 1e-9);
            EXPECT_NEAR(actual.height(), want.height(), 1e-9);
            return;
        }
        // The exact check is against the text measured in the label's own font; the laid-out size
        // only sets a loose range. Tai(0) is laid out 99 by 48 pixels, so its width must lie
        // between 59.4 and 138.6 and its height between 33.6 and 76.8.
        const QFontMetricsF fm(font);
        EXPECT_DOUBLE_EQ(actual.width(), fm.horizontalAdvance(text));
        EXPECT_DOUBLE_EQ(actual.height(), fm.height());
        EXPECT_GT(actual.width(), want.width() * 0.6);
        EXPECT_LT(actual.width(), want.width() * 1.4);
        EXPECT_GT(actual.height(), want.height() * 0.7);
        EXPECT_LT(actual.height(), want.height() * 1.6); // some substitutes space lines widely
    }
};

TEST_F(Layout, theWindowIsCalledMarovelAndItsClientAreaIs707By687) {
    EXPECT_EQ(w->windowTitle(), "Marovel");
    // QWidget::size() leaves out the window manager's frame, so this is the client area alone.
    EXPECT_EQ(w->size(), QSize(707, 687)); // 10605 x 10305 twips
}

TEST_F(Layout, buttonsAndTextBoxStandAtTheirPlaces) {
    const std::vector<std::pair<QWidget*, Box>> widgets{
        {w->startButton(), {"Start", 9780, 1980, 675, 375}},
        {w->endButton(), {"End", 9780, 2460, 675, 375}},
        {w->text1(), {"Text1", 6600, 10020, 3975, 255}},
    };
    for (const auto& [widget, box] : widgets) {
        SCOPED_TRACE(box.control);
        // Widget geometry is in whole pixels. These three boxes divide evenly by 15, so toRect()
        // loses nothing: Start is at (652, 132), 45 x 25.
        EXPECT_EQ(widget->geometry(), inPixels(box).toRect());
        // isVisibleTo() asks whether the widget would show once the window does, so the window
        // need not be on the screen.
        EXPECT_TRUE(widget->isVisibleTo(w.get()));
    }
}

TEST_F(Layout, reelsOpenInTheirHomeBoxesAndFramesReach390TwipsBeyondThem) {
    const std::array<Box, 3> reels{{{"Waku(0)", 2340, 3780, 1275, 1275},
                                    {"Waku(1)", 4710, 3780, 1275, 1275},
                                    {"Waku(2)", 7080, 3780, 1275, 1275}}};
    const std::array<Box, 3> frames{{{"Waku2(0)", 1950, 3390, 2055, 2055},
                                     {"Waku2(1)", 4320, 3390, 2055, 2055},
                                     {"Waku2(2)", 6690, 3390, 2055, 2055}}};
    for (int k = 0; k < 3; ++k) {
        // A reel's box comes from the state, since a reel changes size in play; a frame's box
        // depends on its index alone.
        expectBox(reels[k], Scene::reelRect(shown().waku[k]));
        expectBox(frames[k], Scene::frameRect(k));
        // 390 twips are 26 pixels, taken off each side: 137 - 2 * 26 = 85 pixels, the reel's 1275
        // twips.
        EXPECT_EQ(Scene::frameRect(k).adjusted(26, 26, -26, -26), Scene::reelRect(shown().waku[k]));
    }
}

TEST_F(Layout, titleBannerLabels) {
    // Tai(0) to Tai(3) each begin where the one before ends (1522 + 1485 = 3007), but Tai(4)
    // begins 135 twips before the laid-out end of Tai(3), 6412. Tai(1) alone has a fixed box, so
    // its width and height must match exactly.
    const std::array<Box, 7> tai{{
        {"Tai(0)", 1522, 630, 1485, 720, true},
        {"Tai(1)", 3007, 630, 735, 720, false},
        {"Tai(2)", 3742, 630, 1485, 720, true},
        {"Tai(3)", 5227, 600, 1185, 720, true},
        {"Tai(4)", 6277, 660, 2805, 720, true},
        {"Tai(5)", 3600, 1440, 3405, 405, true},
        {"Tai(6)", 3360, 2010, 3885, 360, true},
    }};
    for (int i = 0; i < 7; ++i) {
        const Label& label = w->scene().tai(i);
        // " in " is placed by its ink, centred between the words around it (fitted_text_test).
        expectBox(tai[i], label.box, label.text, label.font, i == 3 ? 15.0 : 1e-9);
    }
    // expectBox measures whatever text the label holds, so a wrong text of similar width would
    // pass there; the texts are therefore compared on their own.
    EXPECT_EQ(w->scene().tai(1).text, "と");
    EXPECT_EQ(w->scene().tai(3).text, " in ");
    EXPECT_EQ(w->scene().tai(4).text, "Marovel");
    EXPECT_EQ(w->scene().tai(6).text, "Marovel群予告 再抽選搭載");
}

TEST_F(Layout, siyouLabelsAlongTheTopEdgeAndKakuhenSign) {
    const std::array<Box, 3> siyou{{{"Siyou(0)", 1155, 90, 3495, 225, true},
                                    {"Siyou(1)", 5115, 90, 2565, 225, true},
                                    {"Siyou(2)", 8145, 90, 1305, 225, true}}};
    const std::array<QString, 3> texts{"大当たり確率 1/58.14 ＆ 1/7.41", "確率変動割合 48.6/100",
                                       "ポイント 370"};
    for (int i = 0; i < 3; ++i) {
        const Label& label = w->scene().siyou(i);
        EXPECT_EQ(label.text, texts[i]);
        expectBox(siyou[i], label.box, label.text, label.font);
    }
    // The sign is unlit in the start state, yet the scene still gives its label, so its place can
    // be checked without lighting it.
    const Label& kaku = w->scene().kaku();
    EXPECT_EQ(kaku.text, "確  変  中");
    expectBox({"Kaku", 4470, 5760, 1665, 315, true}, kaku.box, kaku.text, kaku.font);
}

TEST_F(Layout, statisticsBoardInTwoBlocksOfSixRows) {
    // {caption, its Left, Top, Width}, {counter, its Left, Top, box Width}.
    struct Row {
        // caption and counter are indexes into date1; the other members are twips.
        int caption, captionLeft, captionTop, captionWidth, counter, counterLeft, counterTop,
            counterWidth;
    };
    // Rows run from top to bottom, the left block first, so the indexes are out of order. Counters
    // step by 312 twips, but some captions of the right block stand 3 or 6 twips off their counter
    // (8970 beside 8964). That is 0.2 or 0.4 pixels, which expectBox notices, so the tops cannot
    // be replaced by one formula.
    const std::array<Row, 12> rows{{
        {20, 150, 8340, 765, 21, 1530, 8340, 615},
        {0, 150, 8652, 915, 10, 1530, 8652, 615},
        {7, 150, 8964, 1275, 11, 1530, 8964, 615},
        {8, 150, 9276, 1065, 12, 1530, 9276, 615},
        {22, 150, 9588, 1155, 23, 1530, 9588, 615},
        {9, 150, 9900, 1065, 13, 1530, 9900, 615},
        {1, 2250, 8340, 1425, 14, 4320, 8340, 525},
        {2, 2250, 8655, 1485, 15, 4320, 8652, 525},
        {3, 2250, 8970, 1485, 16, 4320, 8964, 525},
        {4, 2250, 9270, 1545, 17, 4320, 9276, 525},
        {5, 2250, 9585, 1935, 18, 4320, 9588, 525},
        {6, 2250, 9900, 1995, 19, 4320, 9900, 525},
    }};
    for (const Row& r : rows) {
        const Label& caption = w->scene().date1(r.caption);
        expectBox({"Date1(" + std::to_string(r.caption) + ")", r.captionLeft, r.captionTop,
                   r.captionWidth, 225, true},
                  caption.box, QString::fromStdString(shown().date1[r.caption]), caption.font);
        // With autoSize left false, the counter's box must match exactly whatever digits it shows,
        // so no text or font is passed.
        expectBox({"Date1(" + std::to_string(r.counter) + ")", r.counterLeft, r.counterTop,
                   r.counterWidth, 285},
                  w->scene().date1(r.counter).box);
        EXPECT_EQ(shown().date1[r.counter], "0");
        // Row 22 and its counter 23 have a colour of their own; the other eleven rows share one.
        const QColor want = r.caption == 22 ? QColor(0xFF8080) : QColor(0xFFFF80);
        EXPECT_EQ(caption.color, want);
        EXPECT_EQ(w->scene().date1(r.counter).color, want);
    }
}

TEST_F(Layout, groupNoticePicturesAndNamesAreParkedBeyondTheRightEdge) {
    const std::array<Box, 6> gun{{{"Gun(0)", 11100, 4230, 1605, 885},
                                  {"Gun(1)", 12600, 2520, 555, 1425},
                                  {"Gun(2)", 13080, 5310, 1395, 885},
                                  {"Gun(3)", 13770, 4050, 1275, 825},
                                  {"Gun(4)", 16530, 4290, 975, 1515},
                                  {"Gun(5)", 15330, 2880, 1395, 945}}};
    // Names and pictures pair by place, not always by number: Mei(1) at (13080, 5040) stands just
    // above Gun(2) at (13080, 5310).
    const std::array<Box, 6> mei{{{"Mei(0)", 11400, 3930, 885, 285, true},
                                  {"Mei(1)", 13080, 5040, 1455, 285, true},
                                  {"Mei(2)", 15330, 2580, 1455, 285, true},
                                  {"Mei(3)", 14160, 3990, 1155, 285, true},
                                  {"Mei(4)", 13080, 2520, 885, 285, true},
                                  {"Mei(5)", 16320, 4020, 1155, 285, true}}};
    const std::array<QString, 6> names{"ぶた丼",   "メークイン", "牧草ロール",
                                       "えぞリス", "極上水",     "とうきび"};
    for (int i = 0; i < 6; ++i) {
        expectBox(gun[i], Scene::gunRect(i, shown().gun[i].left));
        // The pictures count as visible even while parked; only their position keeps them out of
        // sight.
        EXPECT_TRUE(shown().gun[i].visible);
        const Label name = w->scene().mei(i, shown().meiLeft[i]);
        EXPECT_EQ(name.text, names[i]);
        expectBox(mei[i], name.box, name.text, name.font);
        // The client area's columns are 0 to 706, so a left edge at 707 or more puts the whole box
        // outside. The nearest, Gun(0), is at 11100 / 15 = 740.
        EXPECT_GE(Scene::gunRect(i, shown().gun[i].left).left(), 707);
        EXPECT_GE(name.box.left(), 707);
    }
}

// Faces by the names the system knows them (or their first substitute the system has); sizes in
// pixels at 96 dots per inch.
TEST_F(Layout, fontsAreAskedForByTheirNamesAtTheirSizes) {
    struct Want {
        std::string control;
        QFont font;
        QString family;
        int pixels;
        bool bold, italic;
    };
    const std::vector<Want> wants{
        {"Tai(0)", w->scene().tai(0).font, "HG正楷書体-PRO", 48, true, false},
        {"Tai(5)", w->scene().tai(5).font, "ＭＳ Ｐゴシック", 27, true, true},
        {"Tai(6)", w->scene().tai(6).font, "ＭＳ Ｐゴシック", 24, true, true},
        {"Siyou(0)", w->scene().siyou(0).font, "ＭＳ Ｐゴシック", 15, true, false},
        {"Kaku", w->scene().kaku().font, "HG創英角ｺﾞｼｯｸUB", 21, false, true},
        {"Date1(10)", w->scene().date1(10).font, "ＭＳ Ｐゴシック", 15, false, false},
        {"Mei(0)", w->scene().mei(0, 0).font, "HGS創英角ﾎﾟｯﾌﾟ体", 19, false, false},
        {"Start", w->startButton()->font(), "HG創英角ﾎﾟｯﾌﾟ体", 13, false, false},
        {"End", w->endButton()->font(), "HG創英角ﾎﾟｯﾌﾟ体", 13, false, false},
        {"Text1", w->text1()->font(), "ＭＳ Ｐゴシック", 15, true, false},
    };
    for (const Want& want : wants) {
        SCOPED_TRACE(want.control);
        // The face itself where the system has it, else the first of its substitutes it has.
        QString asked = want.family;
        // If neither the named face nor a substitute is installed, asked stays the named face, and
        // the font must still ask for that.
        if (!QFontDatabase::hasFamily(asked))
            for (const QString& substitute : QFont::substitutes(want.family))
                if (QFontDatabase::hasFamily(substitute)) {
                    asked = substitute;
                    // The order of the substitutes is their order of preference; without the break
                    // the last installed one would win.
                    break;
                }
        const QStringList families = want.font.families();
        // value(0) gives an empty string for an empty list, so a font without families fails here
        // instead of crashing. Case is ignored in the comparison.
        EXPECT_EQ(families.value(0).toLower().toStdString(), asked.toLower().toStdString());
        // pixelSize() is -1 for a font sized in points, so this also checks that the size was set
        // in pixels.
        EXPECT_EQ(want.font.pixelSize(), want.pixels);
        EXPECT_EQ(want.font.bold(), want.bold);
        EXPECT_EQ(want.font.italic(), want.italic);
    }
}

// Where the setup step has installed them, the substitutes of the same style draw the text. They
// are welcome, not needed (the package recommends them): where one is missing the test says so
// and is skipped, after checking those that are there.
TEST_F(Layout, missingFacesAreReplacedBySubstitutesOfTheSameStyle) {
    const std::vector<std::tuple<QFont, Face, QString>> wants{
        {w->scene().tai(0).font, Face::Brush, "KouzanBrushFont"},
        {w->scene().tai(5).font, Face::PGothic, "IPAPGothic"},
        {w->scene().kaku().font, Face::HeavyGothic, "M PLUS 1 Black"},
        {w->scene().mei(0, 0).font, Face::PopS, "RocknRoll One"},
        {w->startButton()->font(), Face::Pop, "RocknRoll One"},
    };
    QStringList missing;
    for (const auto& [font, face, family] : wants) {
        if (QFontDatabase::hasFamily(faceName(face))) continue; // the named face itself is here
        if (!QFontDatabase::hasFamily(family)) {
            // Two of the faces share RocknRoll One, which should be named once in the message.
            if (!missing.contains(family)) missing << family;
            continue;
        }
        // QFontInfo tells the face the system really picked, whereas QFont::family() would only
        // repeat the request.
        EXPECT_EQ(QFontInfo(font).family(), family);
    }
    // The skip comes after the loop because it leaves the test at once; a mismatch found before it
    // still counts as a failure.
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral(", ")).toStdString()
                     << " not installed (scripts/setup.sh installs them)";
}

} // namespace
} // namespace marovel::view::testing
