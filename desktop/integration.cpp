// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Ours are embedded, so the program needs no file beside it.
    if (!install(locale, QStringLiteral("marovel"), QStringLiteral(":/i18n"))) return false;
    // Qt's own catalogue (Debian's qt6-translations-l10n; welcome but not needed) only for a
    // language the program speaks, so that help and dialogs never mix two languages.
    install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

QString translatedEarly(const char* context, const char* text) {
    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("marovel"), QStringLiteral("_"),
                        QStringLiteral(":/i18n"))) {
        const QString t = translator.translate(context, text);
        if (!t.isEmpty()) return t;
    }
    return QString::fromUtf8(text);
}

void integrate() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    installCatalogues(QLocale::system());
}

} // namespace marovel::desktop
