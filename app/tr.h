// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of app/'s free functions. lupdate files them under their namespace, and so does
// this, so that the catalogues find them.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace marovel::app {

inline QString tr(const char* text) {
    return QCoreApplication::translate("marovel::app", text);
}

// A text said later, in the language of the catalogues installed by then: what the command line
// and the files find is found before the application object exists, and said after. `text` is
// marked with QT_TR_NOOP in this namespace; `args` fill its %1, %2, %3.
struct LaterText {
    const char* text = nullptr;
    QStringList args;

    explicit operator bool() const { return text != nullptr; }
    QString said() const {
        const QString t = tr(text);
        switch (args.size()) {
        case 0: return t;
        case 1: return t.arg(args[0]);
        case 2: return t.arg(args[0], args[1]);
        default: return t.arg(args[0], args[1], args[2]);
        }
    }
};

} // namespace marovel::app
