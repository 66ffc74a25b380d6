// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's thread against a window at Max: a large backlog is written without waiting for
// the interval, the writer says when it is behind so that play can wait, and a history that
// cannot be written never holds play.

#include "history/writer.h"
#include "history_fixture.h"

#include <chrono>
#include <thread>

namespace marovel::history {
namespace {

using testing::TempDir;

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
    TempDir dir;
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
    TempDir dir;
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

TEST(Writer, AHistoryThatCannotBeWrittenNeverHoldsPlay) {
    TempDir dir;
    // A folder in the way of the file's own folder: the file can never be made.
    testing::writeBytes(dir.file("not-a-folder"), "x");
    WriterConfig c = sleepyConfig(dir.file("not-a-folder/history.sqlite"));
    c.maxWaiting = 40'000;
    HistoryWriter writer(c);
    writer.flush();
    ASSERT_NE(writer.status().problem, Problem::None);
    add(writer, 1, 50'000);
    EXPECT_FALSE(writer.behind());
    writer.flush();
    EXPECT_FALSE(writer.behind());
    EXPECT_EQ(writer.status().waiting + writer.status().lost, 50'000);
}

} // namespace
} // namespace marovel::history
