// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's thread against a window at Max: a large backlog is written without waiting for
// the interval, the writer says when it is behind so that play can wait, a history that cannot
// take the games holds play once its spill files hold their most, and one where even they fail
// does not.

#include "history/writer.h"
#include "history_fixture.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace marovel::history {
namespace {

using testing::ScratchDir;

// A writer that, once opened, would sleep for an hour between batches.
WriterConfig sleepyConfig(const std::string& path) {
    WriterConfig c;
    c.path = path;
    c.flushEveryMs = 3'600'000;
    c.retryEveryMs = 3'600'000;
    c.earlyBatch = 10'000'000;
    return c;
}

void add(HistoryWriter& writer, std::int64_t first, std::int64_t count) {
    for (const PendingGame& g : testing::makeGames(first, count))
        writer.add(g);
}

TEST(Writer, SaysItIsBehindPastAQuarterSecondOfWritingUntilItCatchesUp) {
    ScratchDir dir;
    WriterConfig c = sleepyConfig(dir.file("history.sqlite"));
    c.holdAfterMs = 250; // before any write it assumes 100 games a ms: 25,000 games
    HistoryWriter writer(c);
    writer.flush(); // opened; now asleep for an hour
    add(writer, 1, 25'000);
    EXPECT_FALSE(writer.behind()) << "exactly a quarter second of writing waits";
    add(writer, 25'001, 1);
    EXPECT_TRUE(writer.behind());
    writer.flush();
    EXPECT_FALSE(writer.behind());
    EXPECT_EQ(writer.status().kept, 25'001);
    EXPECT_EQ(writer.status().waiting, 0);
}

TEST(Writer, ABacklogIsWrittenWithoutWaitingForTheInterval) {
    ScratchDir dir;
    WriterConfig c = sleepyConfig(dir.file("history.sqlite"));
    c.earlyBatch = 2'000;
    HistoryWriter writer(c);
    writer.flush();
    add(writer, 1, 1'999);
    add(writer, 2'000, 1); // the early batch is full: the writer wakes
    // Not a timing: the hour-long interval would fail the test's own time limit.
    while (writer.status().kept < 2'000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(testing::countRows(c.path), 2'000);
}

// Where neither the history nor a spill file can be written the games are lost (and said):
// holding play would only stop the window, so play goes on.
TEST(Writer, AHistoryAndSpillFilesThatCannotBeWrittenDoNotHoldPlay) {
    ScratchDir dir;
    // A folder in the way of the file's own folder: the file can never be made.
    testing::writeBytes(dir.file("not-a-folder"), "x");
    WriterConfig c = sleepyConfig(dir.file("not-a-folder/history.sqlite"));
    c.maxWaiting = 40'000;
    HistoryWriter writer(c);
    writer.flush();
    ASSERT_NE(writer.status().problem, Problem::None);
    add(writer, 1, 50'000);
    writer.flush();
    EXPECT_GT(writer.status().lost, 0);
    EXPECT_FALSE(writer.behind());
    EXPECT_EQ(writer.status().waiting + writer.status().lost, 50'000);
}

// Beside a newer history the games go into spill files; once this run's spill files hold
// maxSpilled games, play waits (and it is said) rather than fill the disk, and the games in
// memory stay bounded meanwhile.
TEST(Writer, BesideANewerHistoryPlayIsHeldOnceTheSpillFilesHoldTheirMost) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        store.connection().exec("PRAGMA user_version=99");
    }
    WriterConfig c = sleepyConfig(path);
    c.retryEveryMs = 0;
    c.maxWaiting = 1'000;
    c.maxSpilled = 3'000;
    std::vector<std::string> notices;
    std::mutex m;
    c.onNotice = [&](const std::string& n) {
        std::lock_guard lock(m);
        notices.push_back(n);
    };
    HistoryWriter writer(c);
    writer.flush();
    ASSERT_EQ(writer.status().problem, Problem::Newer);
    add(writer, 1, 2'000);
    writer.flush();
    EXPECT_FALSE(writer.behind());
    add(writer, 2'001, 1'500);
    writer.flush();
    // How many of them a spill file took depends on when the writer's thread took them (it
    // spills what waits past the hold, and a slow host can leave up to a thousand waiting), so
    // play goes on until the spill files hold their most, as a window's would.
    std::int64_t next = 3'501;
    for (int i = 0; i < 20 && writer.status().spilled < 3'000; ++i, next += 500) {
        add(writer, next, 500);
        writer.flush();
    }
    writer.flush();
    EXPECT_GE(writer.status().spilled, 3'000);
    EXPECT_EQ(writer.status().lost, 0);
    EXPECT_LE(writer.status().waiting, 1'000);
    EXPECT_TRUE(writer.behind());
    std::lock_guard lock(m);
    EXPECT_NE(std::find_if(notices.begin(), notices.end(),
                           [](const std::string& n) { return n.starts_with("play is held"); }),
              notices.end());
}

// Play is held, and said, before the disk holding the history fills: a disk with less room than
// the margin holds play however fast the writer is.
TEST(Writer, PlayIsHeldBeforeTheDiskFills) {
    ScratchDir dir;
    WriterConfig c = sleepyConfig(dir.file("history.sqlite"));
    c.earlyBatch = 100;
    c.leastFreeBytes = std::int64_t{1} << 61; // more than any disk has
    std::vector<std::string> notices;
    std::mutex m;
    c.onNotice = [&](const std::string& n) {
        std::lock_guard lock(m);
        notices.push_back(n);
    };
    HistoryWriter writer(c);
    add(writer, 1, 100);
    writer.flush();
    EXPECT_EQ(writer.status().kept, 100);
    EXPECT_NE(writer.status().held.find("MiB free"), std::string::npos) << writer.status().held;
    EXPECT_TRUE(writer.behind());
    std::lock_guard lock(m);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().find("play is held: the disk holding"), 0u) << notices.back();
}

} // namespace
} // namespace marovel::history
