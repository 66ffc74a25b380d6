// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file that cannot be read (a pipe, one far too large, one this user may not read) is
// said to be so, read as nothing and never written over; what is set holds for the run.

#include "view/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::view {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray kWithBudget = "[history]\nbudgetBytes=5368709120\n";

struct Unreadable {
    const char* name;
    // Makes the file; false when this system cannot (a test run as root reads every file).
    bool (*make)(const QString& path);
};

const Unreadable kUnreadable[] = {
    {"APipe",
     [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    {"FarTooLarge",
     [](const QString& path) {
         writeFile(path, kWithBudget + QByteArray(2 << 20, '#'));
         return true;
     }},
    {"NotReadableByThisUser",
     [](const QString& path) {
         writeFile(path, kWithBudget);
         ::chmod(QFile::encodeName(path).constData(), 0200);
         return ::access(QFile::encodeName(path).constData(), R_OK) != 0;
     }},
};

class UnreadableSettings : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSettings, AreSaidReadAsNothingAndNeverWrittenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marovel.conf"));
    if (!GetParam().make(path)) GTEST_SKIP() << "this system reads every file";
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        Settings settings(path);
        EXPECT_FALSE(settings.unreadable().isEmpty());
        EXPECT_EQ(settings.historyBudget(), std::nullopt);
        settings.setHistoryBudget(1 << 30);
        settings.setCounterOpen(true);
        QCoreApplication::processEvents(); // where a write would happen
        EXPECT_EQ(settings.historyBudget(), std::optional<qint64>(1 << 30));
        EXPECT_TRUE(settings.counterOpen());
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(Settings, UnreadableSettings, ::testing::ValuesIn(kUnreadable),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Settings, AReadableFileGivesItsBudget) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marovel.conf"));
    writeFile(path, kWithBudget);
    Settings settings(path);
    EXPECT_TRUE(settings.unreadable().isEmpty());
    EXPECT_EQ(settings.historyBudget(), std::optional<qint64>(5368709120));
}

// A hand-edited yes-or-no that is neither reads as off, the default, and is named once; a
// volume out of its steps reads as the middle one.
TEST(Settings, AHandEditedValueThatIsNoBooleanReadsAsTheDefault) {
    struct Case {
        const char* value;
        bool on;
        bool named;
    };
    for (const Case c :
         {Case{"banana", false, true}, Case{"true", true, false}, Case{"false", false, false},
          Case{"1", true, false}, Case{"0", false, false}, Case{"\"\"", false, true},
          Case{"yes please", false, true}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("marovel.conf"));
        writeFile(path, QByteArray("[view]\nsoundOn=") + c.value + "\nreduceFlashing=" + c.value +
                            "\nsoundVolume=7\n"
                            "[dataCounter]\nwatchedOnly=" +
                            c.value + "\n");
        Settings settings(path);
        EXPECT_EQ(settings.soundOn(), c.on) << c.value;
        EXPECT_EQ(settings.reduceFlashing(), c.on) << c.value;
        EXPECT_EQ(settings.counterWatchedOnly(), c.on) << c.value;
        EXPECT_EQ(settings.soundVolume(), 1) << "7 is no step";
        EXPECT_EQ(settings.unreadableValues().size(), c.named ? 3 : 0) << c.value;
        if (c.named) {
            EXPECT_TRUE(settings.unreadableValues().contains(
                QStringLiteral("view/soundOn=") +
                QString::fromLatin1(c.value).remove(QLatin1Char('"'))))
                << settings.unreadableValues().join(QLatin1Char(' ')).toStdString();
        }
        settings.setSoundOn(true); // set again, it is read
        EXPECT_TRUE(settings.soundOn());
    }
}

// An unreadable file keeps what is set in memory, the sound and the counter's choice too.
TEST(Settings, AnUnreadableFileKeepsTheSoundInMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marovel.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    Settings settings(path);
    ASSERT_FALSE(settings.unreadable().isEmpty());
    EXPECT_FALSE(settings.soundOn());
    EXPECT_EQ(settings.soundVolume(), 1);
    EXPECT_FALSE(settings.counterWatchedOnly());
    EXPECT_TRUE(settings.unreadableValues().isEmpty());
    settings.setSoundOn(true);
    settings.setSoundVolume(2);
    settings.setCounterWatchedOnly(true);
    EXPECT_TRUE(settings.soundOn());
    EXPECT_EQ(settings.soundVolume(), 2);
    EXPECT_TRUE(settings.counterWatchedOnly());
}

} // namespace
} // namespace marovel::view
