// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues are embedded in the program and chosen by the locale's language; the
// application carries the id its desktop entry is named after.
#include "desktop/integration.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

namespace marovel::desktop {
namespace {

// Every test starts with no catalogue installed.
class Catalogues : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};

TEST_F(Catalogues, areFoundForJapaneseAndEnglishWhereverTheLocaleIsSpokenFrom) {
    for (const char* name : {"ja_JP", "ja", "en_US", "en_GB"})
        EXPECT_TRUE(installCatalogues(QLocale(QString::fromLatin1(name)))) << name;
}

TEST_F(Catalogues, areNotFoundForALanguageWithoutOne) {
    for (const char* name : {"C", "de_DE", "zh_CN"})
        EXPECT_FALSE(installCatalogues(QLocale(QString::fromLatin1(name)))) << name;
}

// Qt's own catalogue (its dialogs, "Usage:" in --help) follows ours: loaded for a language the
// program speaks, never for another, so that no text mixes two languages.
TEST_F(Catalogues, ofQtAreLoadedOnlyForALanguageOfTheProgram) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* language : {"de", "ja"})
        if (!QFile::exists(folder + QStringLiteral("/qtbase_%1.qm").arg(QLatin1String(language))))
            GTEST_SKIP() << "Qt's catalogues are not installed (qt6-translations-l10n)";
    const auto usage = [] {
        return QCoreApplication::translate("QCommandLineParser", "Usage: %1");
    };
    ASSERT_FALSE(installCatalogues(QLocale(QStringLiteral("de_DE"))));
    EXPECT_EQ(usage(), QStringLiteral("Usage: %1")) << "German from Qt, English from Marovel";
    TearDown();
    ASSERT_TRUE(installCatalogues(QLocale(QStringLiteral("ja_JP"))));
    EXPECT_NE(usage(), QStringLiteral("Usage: %1")) << "Japanese from both";
}

TEST(DesktopIdentity, isTheApplicationIdOfTheDesktopEntry) {
    integrate();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(MAROVEL_APP_ID));
}

} // namespace
} // namespace marovel::desktop
