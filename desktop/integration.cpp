#include "desktop/integration.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace marovel::desktop {

namespace {

// The translators live as long as the application; they are parented to it.
bool install(const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace

bool installCatalogues(const QLocale& locale) {
    // Qt's own catalogue comes with the system (Debian's qt6-translations-l10n); it is welcome
    // but not needed.
    install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Ours are embedded, so the program needs no file beside it.
    return install(locale, QStringLiteral("marovel"), QStringLiteral(":/i18n"));
}

void integrate() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    installCatalogues(QLocale::system());
}

} // namespace marovel::desktop
