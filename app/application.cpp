// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "desktop/integration.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace marovel::app {
namespace {

struct Held {
    QtMsgType type;
    QString text;
    QByteArray file, function, category; // the context points into these
};

std::vector<Held>* held = nullptr;
QtMessageHandler previous = nullptr;

// While the QApplication is made: hold every message back, and turn Qt's fatal "no platform
// plugin could be initialised" into one line and status 2.
void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        std::fprintf(
            stderr, "%s\n",
            qPrintable(desktop::translatedEarly(
                           "Application",
                           QT_TRANSLATE_NOOP("Application", "marovel: no display found "
                                                            "(DISPLAY=\"%1\"%2); start it on a "
                                                            "desktop or under xvfb-run"))
                           .arg(QString::fromLocal8Bit(display),
                                platform.isEmpty() ? QString()
                                                   : QStringLiteral(", QT_QPA_PLATFORM=\"%1\"")
                                                         .arg(QString::fromLocal8Bit(platform)))));
        std::fflush(stderr);
        std::_Exit(2);
    }
    Held h{type, text, context.file, context.function, context.category};
    held->push_back(std::move(h));
}

} // namespace

std::unique_ptr<QCoreApplication> openApplication(int& argc, char** argv, bool window) {
    if (!window) return std::make_unique<QCoreApplication>(argc, argv);

    std::vector<Held> messages;
    held = &messages;
    previous = qInstallMessageHandler(holdOrExit);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    held = nullptr;
    // The display opened: what Qt had to say while it did is said now.
    for (Held& h : messages) {
        const QMessageLogContext context(h.file.isNull() ? nullptr : h.file.constData(), 0,
                                         h.function.isNull() ? nullptr : h.function.constData(),
                                         h.category.isNull() ? nullptr : h.category.constData());
        qt_message_output(h.type, context, h.text);
    }
    return app;
}

} // namespace marovel::app
