// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the user's language. ctest runs this file twice, once under LANG=ja_JP.UTF-8
// and once under LANG=C, and says which language to expect in MAROVEL_EXPECTED_LANGUAGE. The
// menus and the overlay speak that language; the machine's own texts and its whole face are
// the same in every language.
#include "app/history_panel.h"
#include "desktop/integration.h"
#include "machine/random_source.h"
#include "view/counter/counter_window.h"
#include "view/counter/jackpot_model.h"
#include "view/layout.h"
#include "view/machine_window.h"
#include "view/play_controls.h"
#include "view/settings.h"
#include "view/window_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace marovel::desktop {
namespace {

bool japaneseExpected() {
    return qEnvironmentVariable("MAROVEL_EXPECTED_LANGUAGE") == QStringLiteral("ja");
}

// Kana or kanji: a text that holds one was translated into Japanese.
bool holdsJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    return text.contains(japanese);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void removeCatalogues() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

class Language : public ::testing::Test {
  protected:
    ScriptedSource draws;
    std::unique_ptr<view::MachineWindow> window;

    void SetUp() override {
        integrate();
        window = newWindow();
    }
    void TearDown() override {
        window.reset();
        removeCatalogues();
    }
    std::unique_ptr<view::MachineWindow> newWindow() {
        return std::make_unique<view::MachineWindow>(draws,
                                                     view::WindowOptions{view::ClockMode::Virtual});
    }
};

// Every entry of the window's context menu, submenus included.
QList<QAction*> menuEntries(const QWidget& window) {
    QList<QAction*> entries;
    for (QAction* a : window.actions()) {
        if (a->isSeparator()) continue;
        entries << a;
        if (a->menu())
            for (QAction* sub : a->menu()->actions())
                if (!sub->isSeparator()) entries << sub;
    }
    return entries;
}

TEST_F(Language, isTheOneOfTheSystemLocale) {
    EXPECT_EQ(QLocale::system().language() == QLocale::Japanese, japaneseExpected())
        << QLocale::system().name().toStdString();
}

TEST_F(Language, theMenusSpeakIt) {
    const view::PlayControls& c = window->controls();
    EXPECT_EQ(c.pauseAction()->text(),
              japaneseExpected() ? QStringLiteral("一時停止") : QStringLiteral("Pause"));
    EXPECT_EQ(c.nextJackpotAction()->text(), japaneseExpected()
                                                 ? QStringLiteral("次の大当たりまでスキップ")
                                                 : QStringLiteral("Skip to the next jackpot"));
}

// Whatever panel adds an entry to the context menu, it comes in the user's language.
TEST_F(Language, everyMenuEntrySpeaksIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    app::Options options;
    options.dataDir = dir.path();
    view::Settings settings(dir.filePath(QStringLiteral("marovel.conf")));
    const view::WindowKeys keys(*window, settings, QStringLiteral("0"));
    const app::HistoryPanel history(*window, options, settings);
    const QList<QAction*> entries = menuEntries(*window);
    ASSERT_TRUE(entries.contains(keys.helpAction()));
    ASSERT_TRUE(entries.contains(keys.reduceFlashingAction()));
    ASSERT_TRUE(entries.contains(history.counterAction()));
    ASSERT_GE(entries.size(), 6);
    for (QAction* a : entries) {
        const QString text = a->text();
        // Entries without a word ("×2", "×10") read the same in every language.
        if (!text.contains(QRegularExpression(QStringLiteral("\\p{L}{2}")))) continue;
        EXPECT_EQ(holdsJapanese(text), japaneseExpected()) << text.toStdString();
    }
}

TEST_F(Language, theOverlaySpeaksIt) {
    window->controls().setPaused(true);
    EXPECT_EQ(window->controls().overlayText(),
              japaneseExpected() ? QStringLiteral("一時停止") : QStringLiteral("Paused"));
}

// The data counter speaks a hall's terms in Japanese.
TEST_F(Language, theDataCounterSpeaksIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    view::DataCounter counter(dir.filePath(QStringLiteral("history.sqlite")));
    const QTabBar* tabs = nullptr; // the day tabs, beside the pages' own
    for (const QTabBar* t : counter.findChildren<QTabBar*>())
        if (t->count() == view::DataCounter::kDays) tabs = t;
    ASSERT_NE(tabs, nullptr);
    const QStringList days =
        japaneseExpected()
            ? QStringList{QStringLiteral("本日"), QStringLiteral("前日"), QStringLiteral("前々日")}
            : QStringList{QStringLiteral("Today"), QStringLiteral("Yesterday"),
                          QStringLiteral("Day before")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->tabText(i), days[i]) << i;
    QStringList labels;
    for (const QLabel* label : counter.findChildren<QLabel*>())
        labels << label->text();
    // 大当たり, as the face writes it.
    EXPECT_TRUE(labels.contains(japaneseExpected() ? QStringLiteral("大当たり履歴")
                                                   : QStringLiteral("Jackpot history")))
        << labels.join(QLatin1Char('|')).toStdString();
    // The jackpot list's games are those since the previous jackpot.
    EXPECT_EQ(counter.jackpotModel().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              japaneseExpected() ? QStringLiteral("回転数") : QStringLiteral("Games since last"));
}

// The notice of the first launch stands in the fields between the reels (and the kakuhen sign
// below them) and the statistics board at every draw scale, whole where the room allows.
TEST_F(Language, theFlashNoticeFitsTheFieldsAtEveryDrawScale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    view::Settings settings(dir.filePath(QStringLiteral("marovel.conf")));
    // 0.675: 1366x768 at QT_SCALE_FACTOR=1.5; 0.4: 1024x600 at 2.
    for (const qreal scale : {1.0, 0.8, 0.675, 0.5, 0.4, 0.2}) {
        SCOPED_TRACE(scale);
        window = newWindow();
        window->setDrawScale(scale);
        window->show();
        settings.setFlashNoticeShown(false);
        view::WindowKeys keys(*window, settings, QStringLiteral("0"));
        keys.noticeFlashingOnce();
        const QLabel* notice = &window->banner();
        ASSERT_TRUE(notice->isVisible());
        const QRect at = notice->geometry();
        const auto scaled = [scale](std::int32_t twips) { return view::px(twips) * scale; };
        EXPECT_GE(at.top(), scaled(view::kKaku.top + view::kKaku.height)) << "below the sign";
        EXPECT_LT(at.bottom(), scaled(view::kDate1[board::Points].top)) << "over the board";
        EXPECT_TRUE(window->rect().contains(at));
        EXPECT_LE(notice->heightForWidth(at.width()), at.height()) << "nothing of it cut off";
        EXPECT_GE(notice->font().pixelSize(), 8);
        if (scale >= 0.5) {
            EXPECT_EQ(notice->text(), window->banner().noticeText()) << "whole";
        }
    }
}

// The help lies whole in the window at every draw scale: nothing of it beyond the window.
TEST_F(Language, theHelpFitsTheWindowAtEveryDrawScale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    view::Settings settings(dir.filePath(QStringLiteral("marovel.conf")));
    // 0.367: 1024x600 at QT_SCALE_FACTOR=2.
    for (const qreal scale : {1.0, 0.675, 0.367}) {
        SCOPED_TRACE(scale);
        window = newWindow();
        window->setDrawScale(scale);
        window->show();
        view::WindowKeys keys(*window, settings, QStringLiteral("0"));
        keys.showHelp(true);
        const QLabel* help = keys.helpOverlay();
        EXPECT_TRUE(window->rect().contains(help->geometry()));
        const QSize wanted = help->wordWrap()
                                 ? QSize(help->width(), help->heightForWidth(help->width()))
                                 : help->sizeHint();
        EXPECT_LE(wanted.width(), help->width()) << "cut on the right";
        EXPECT_LE(wanted.height(), help->height()) << "cut at the foot";
    }
}

// At its smallest width the counter shows what day tabs it can whole, and arrows that are seen
// lead to the others: every tab can be reached and read.
TEST_F(Language, everyDayTabOfTheCounterCanBeReachedAndReadAtItsSmallestWidth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    view::DataCounter counter(dir.filePath(QStringLiteral("history.sqlite")));
    counter.resize(view::DataCounter::kMinimum);
    counter.show();
    QCoreApplication::processEvents();
    auto* tabs = counter.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    auto* left = tabs->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
    auto* right = tabs->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const int wanted = tabs->tabRect(tabs->count() - 1).right() - tabs->tabRect(0).left();
    EXPECT_TRUE(wanted < tabs->width() || right->isVisible()) << "tabs beyond the bar, no arrows";
    // The arrow stands out from its button: the interior's lightest and darkest pixels differ.
    const QImage arrow = right->grab().toImage();
    int lightest = 0, darkest = 255;
    for (int y = 3; y < arrow.height() - 3; ++y)
        for (int x = 3; x < arrow.width() - 3; ++x) {
            const int v = qGray(arrow.pixel(x, y));
            lightest = std::max(lightest, v);
            darkest = std::min(darkest, v);
        }
    EXPECT_GT(lightest - darkest, 60) << "the tabs' arrows can hardly be seen";
    // Each tab, chosen, lies whole in the bar, clear of the arrows, and is never cut short.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const QString text = tabs->tabText(i);
        QRect clear = tabs->rect();
        if (right->isVisible()) clear.setRight(std::min(left->x(), right->x()) - 1);
        EXPECT_TRUE(clear.contains(tabs->tabRect(i))) << text.toStdString();
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
    }
}

// The machine's own texts never pass through a catalogue.
TEST_F(Language, theMachinesTextsAreItsOwn) {
    const view::Scene& scene = window->scene();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(scene.tai(i).text, fromUtf8(view::kTai[static_cast<std::size_t>(i)].text)) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scene.siyou(i).text, fromUtf8(view::kSiyou[static_cast<std::size_t>(i)].text))
            << i;
    EXPECT_EQ(scene.kaku().text, fromUtf8(view::kKaku.text));
    EXPECT_EQ(window->startButton()->text(), fromUtf8(view::kStart.text));
    EXPECT_EQ(window->endButton()->text(), fromUtf8(view::kEnd.text));
    EXPECT_EQ(window->text1()->text(), fromUtf8(view::kText1.text));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marovel"));
}

// Whatever the catalogues say, the machine's face is drawn pixel for pixel the same.
TEST_F(Language, theFaceIsTheSameWithoutTheCatalogues) {
    const QImage translated = window->grab().toImage();
    window.reset();
    removeCatalogues();
    window = newWindow();
    const QImage source = window->grab().toImage();
    EXPECT_EQ(translated, source);
}

} // namespace
} // namespace marovel::desktop
