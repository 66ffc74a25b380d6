// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A save dialog offers the Documents folder, or the home folder where there is none: never the
// folder the program was started in.

#include "view/local_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace marovel::view {
namespace {

TEST(SaveDialogs, offerTheDocumentsFolderElseTheHomeFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    ASSERT_FALSE(QDir::current() == QDir(home.path()));
    EXPECT_EQ(inDocuments(QStringLiteral("day.csv")), home.filePath(QStringLiteral("day.csv")))
        << "no Documents folder: home";
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(inDocuments(QStringLiteral("day.csv")),
              home.filePath(QStringLiteral("Documents/day.csv")));
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
} // namespace marovel::view
