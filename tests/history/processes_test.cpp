// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real processes on one file: a writer killed with SIGKILL at any moment, and two writers at
// once. Each leaves the file whole and its games without a gap.

#include "history_fixture.h"

#include <chrono>
#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Runs child processes that write games into one SQLite file, then opens that file from this
// process to judge what they left. The final checks for integrity, gaps and row counts start once
// every child has been reaped, so no writer is still changing the file under them. One test kills
// four writers in turn on the same file, the other lets two finish side by side.
extern char** environ;

namespace marovel::history {
namespace {

using testing::ScratchDir;

pid_t spawnChild(const std::string& path, std::int64_t games, int pauseUs) {
    const std::string child = MAROVEL_HISTORY_CHILD;
    // The numbers need named strings: argv holds bare pointers into them, which must stay valid
    // until posix_spawn has returned.
    const std::string n = std::to_string(games), p = std::to_string(pauseUs);
    const char* argv[] = {child.c_str(), path.c_str(), n.c_str(), p.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, child.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        throw std::runtime_error("cannot start " + child);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status, not an exit code; callers take it apart with the WIFEXITED and
    // WIFSIGNALED macros.
    return status;
}

// Every launch's games are 1..k, each once.
void expectLaunchesWithoutGaps(const std::string& path, std::size_t launchCount) {
    Connection db(path, Connection::Mode::ReadOnly);
    const auto ids = launches(db);
    ASSERT_EQ(ids.size(), launchCount);
    for (const std::int64_t launch : ids) {
        const auto rows = readLaunch(db, launch);
        // Row i must hold game i + 1, so games 1, 2, 4 fail at i = 2, and so do 1, 2, 2. A launch
        // with no rows passes.
        for (std::size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i].record.game, static_cast<std::int64_t>(i) + 1)
                << "launch " << launch << " has a gap";
    }
}

std::int64_t rowsOrZero(const std::string& path) {
    try {
        return testing::countRows(path);
    } catch (const SqliteError&) {
        return 0; // not made yet
    }
}

TEST(Processes, AWriterKilledAtAnyMomentLeavesAWholeFileWithoutGaps) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const testing::TestSeed seed; // said by every failure below
    std::mt19937 random(seed.value());
    std::int64_t lastRows = 0;
    for (std::size_t run = 1; run <= 4; ++run) {
        // The count is far more than a run can write before the kill. A child that ended by itself
        // would fail the WIFSIGNALED check below.
        const pid_t pid = spawnChild(path, 100'000'000, 20);
        // Wait until this run has written, then kill it a random moment later.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The file still holds the rows of earlier runs, so only a count above lastRows shows that
        // this child has committed something.
        while (rowsOrZero(path) <= lastRows && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        EXPECT_EQ(testing::integrity(path), "ok");
        // Each child begins one launch, so the run number is also the number of launches expected.
        expectLaunchesWithoutGaps(path, run);
        const std::int64_t rows = testing::countRows(path);
        EXPECT_GT(rows, lastRows) << "run " << run << " kept nothing";
        lastRows = rows;
    }
}

TEST(Processes, TwoWritersAtOnceBothKeepEveryGame) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    const std::int64_t games = 20'000;
    const pid_t a = spawnChild(path, games, 10);
    const pid_t b = spawnChild(path, games, 10);
    // Both children are reaped before the first ASSERT, which would otherwise return and leave one
    // behind.
    const int sa = waitFor(a), sb = waitFor(b);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
    EXPECT_EQ(testing::integrity(path), "ok");
    expectLaunchesWithoutGaps(path, 2);
    EXPECT_EQ(testing::countRows(path), 2 * games);
    EXPECT_TRUE(testing::othersIn(dir.path()).empty()) << "a file was moved aside";
}

} // namespace
} // namespace marovel::history
