// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-size texts drawn in a substitute face keep the layout's intent: the title's " in " has an
// even blank on both sides, and the kakuhen sign stands centred under the centre reel. Measured
// in pixels on the window as drawn, with the substitute faces.
#include "view_fixture.h"

#include <QGuiApplication>
#include <vector>

namespace marovel::view::testing {
namespace {

// Runs of columns of `area` that hold a pixel near `ink`, as [first, last] pairs.
std::vector<std::pair<int, int>> inkRuns(const QImage& img, const QRect& area, const QColor& ink) {
    std::vector<std::pair<int, int>> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (countNear(img, QRect(x, area.top(), 1, area.height()), ink, 60) == 0) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

class FittedText : public WindowTest {};

TEST_F(FittedText, theTitlesInHasAnEvenBlankOnBothSides) {
    const QImage img = grab();
    const QRectF in = w->scene().tai(3).box;
    const QRect band(0, static_cast<int>(in.top()), w->width(), static_cast<int>(in.height()));
    const auto runs = inkRuns(img, band, colorOf(kTitleUnlit));
    // The runs of "in": those whose middle lies in Tai(3)'s box.
    std::size_t first = runs.size(), last = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const double mid = (runs[i].first + runs[i].second) / 2.0;
        if (mid < in.left() || mid > in.right()) continue;
        first = std::min(first, i);
        last = std::max(last, i);
    }
    ASSERT_LT(first, runs.size()) << "no ink of \"in\"";
    ASSERT_GT(first, 0u);
    ASSERT_LT(last + 1, runs.size());
    const int before = runs[first].first - runs[first - 1].second - 1;
    const int after = runs[last + 1].first - runs[last].second - 1;
    std::printf("blank before \"in\": %d px, after: %d px\n", before, after);
    EXPECT_GE(before, 6);
    EXPECT_GE(after, 6);
    EXPECT_LE(std::abs(before - after), 3);
}

TEST_F(FittedText, theKakuhenSignIsCentredUnderTheCentreReel) {
    m().form().kakuVisible = true;
    w->reconcile();
    const QImage img = grab();
    const QRect around = w->scene().kaku().box.toAlignedRect().adjusted(-40, -4, 40, 4);
    const auto runs = inkRuns(img, around, colorOf(kKaku.color));
    ASSERT_FALSE(runs.empty());
    const double ink = (runs.front().first + runs.back().second + 1) / 2.0;
    const double axis = Scene::reelRect(m().form().waku[1]).center().x();
    std::printf("kakuhen sign: ink %d..%d, centre %.1f; centre reel's axis %.1f\n",
                runs.front().first, runs.back().second, ink, axis);
    EXPECT_NEAR(ink, axis, 2.0);
}

// The texts keep the widths the layout gives them.
TEST_F(FittedText, autoSizeBoxesHaveTheLayoutsWidths) {
    for (int i : {0, 2, 3, 4, 5, 6})
        EXPECT_NEAR(w->scene().tai(i).box.width(), px(kTai[static_cast<std::size_t>(i)].width), 1.0)
            << "Tai(" << i << ")";
    EXPECT_NEAR(w->scene().kaku().box.width(), px(kKaku.width), 1.0);
}

} // namespace
} // namespace marovel::view::testing
