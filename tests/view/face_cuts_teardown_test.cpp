// SPDX-FileCopyrightText: 2027 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A program that ends before its first font: the thread cutting the faces is done by the time the
// application object has gone. Qt destroys fontconfig's configuration with it, and the thread
// looks faces up there. Each test begins the cuts once in its process, as ctest runs it.
#include "view/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

int argc = 1;
char name[] = "view_face_cuts_teardown_test";
char* argv[] = {name, nullptr};

// As the program does: the cuts begun before the display opens.
TEST(FaceCuts, begunBeforeTheApplicationObjectAreDoneOnceItHasGone) {
    marovel::view::cutFacesAhead();
    {
        const QApplication app(argc, argv);
        marovel::view::installFontSubstitutes();
        if (!marovel::view::cutsUnderWay()) GTEST_SKIP() << "no cuts under way to wait for";
    }
    EXPECT_FALSE(marovel::view::cutsUnderWay());
}

// As the tests' own programs do: begun once the application object is there.
TEST(FaceCuts, begunAfterTheApplicationObjectAreDoneOnceItHasGone) {
    {
        const QApplication app(argc, argv);
        marovel::view::installFontSubstitutes();
        if (!marovel::view::cutsUnderWay()) GTEST_SKIP() << "no cuts under way to wait for";
    }
    EXPECT_FALSE(marovel::view::cutsUnderWay());
}

} // namespace
