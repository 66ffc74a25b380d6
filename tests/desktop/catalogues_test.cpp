// The catalogues are embedded in the program and chosen by the locale's language; the
// application carries the id its desktop entry is named after.
#include "desktop/integration.h"

#include <QCoreApplication>
#include <QGuiApplication>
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

TEST(DesktopIdentity, isTheApplicationIdOfTheDesktopEntry) {
    integrate();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("example.marovel.Marovel"));
}

} // namespace
} // namespace marovel::desktop
