// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test program inside a QApplication, on the offscreen platform unless told otherwise,
// with the faces' substitutes the program installs.
#include "view/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    marovel::view::installFontSubstitutes();
    return RUN_ALL_TESTS();
}
