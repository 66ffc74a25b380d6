// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The launch's check in proportion to what changed: a file that stands as the last clean close
// left it opens without being read whole; any other change, a WAL left by a crash, a week since
// the last whole check or a clock set back sends it through the check before a game goes in.

#include "history/batcher.h"
#include "history/check_record.h"
#include "history_fixture.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marovel::history {
namespace {

using testing::ScratchDir;

std::int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A first run writes games and closes cleanly, leaving the record beside the file.
void firstRun(const std::string& path) {
    WriterConfig c;
    c.path = path;
    HistoryBatcher b(c);
    for (const auto& g : testing::makeGames(1, 500))
        b.add(g);
    b.poll(0, true);
    ASSERT_EQ(b.status().kept, 500) << b.status().detail;
    b.closeCleanly();
}

// Whether a second run's opening waits for the whole check.
bool secondRunWaitsForTheCheck(const std::string& path) {
    WriterConfig c;
    c.path = path;
    HistoryBatcher b(c);
    b.add(testing::makeGames(501, 1).front());
    b.poll(0, true);
    return b.wantsCheck();
}

void setRecordTime(const std::string& path, std::int64_t checkedAtMs) {
    auto r = readCheckRecord(path);
    ASSERT_TRUE(r);
    r->checkedAtMs = checkedAtMs;
    ASSERT_TRUE(writeCheckRecord(path, *r));
}

struct Change {
    const char* name;
    bool checked; // the second run checks the file whole
    void (*make)(const std::string& path);
};

const Change kChanges[] = {
    {"Nothing", false, [](const std::string&) {}},
    {"ZeroedBytesSameSize", true,
     [](const std::string& path) {
         std::string bytes = ScratchDir::read(path);
         std::fill(bytes.end() - 200, bytes.end(), '\0');
         const int fd = ::open(path.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::pwrite(fd, bytes.data() + bytes.size() - 200, 200,
                            static_cast<off_t>(bytes.size() - 200)),
                   200);
         ::close(fd);
     }},
    {"TimesSetBackAfterAWrite", true,
     [](const std::string& path) {
         struct stat st {};
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         const int fd = ::open(path.c_str(), O_WRONLY);
         ASSERT_EQ(::pwrite(fd, "\0", 1, 5000), 1);
         const struct timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::futimens(fd, times), 0); // as touch -r does; the change time still moves
         ::close(fd);
     }},
    {"ACrashLeftAWal", true,
     [](const std::string& path) { testing::writeBytes(path + "-wal", std::string(4096, 'w')); }},
    {"CopiedOver", true,
     [](const std::string& path) {
         const std::string bytes = ScratchDir::read(path);
         testing::writeBytes(path + ".copy", bytes);
         std::filesystem::rename(path + ".copy", path);
     }},
    {"AWeekSinceTheWholeCheck", true,
     [](const std::string& path) { setRecordTime(path, wallMs() - kWholeCheckEveryMs - 1); }},
    {"ASixDayOldWholeCheck", false,
     [](const std::string& path) { setRecordTime(path, wallMs() - 6 * 86'400'000LL); }},
    {"AClockSetBack", true,
     [](const std::string& path) { setRecordTime(path, wallMs() + 3'600'000); }},
    {"TheRecordDamaged", true,
     [](const std::string& path) {
         testing::writeBytes(checkRecordPath(path), "marovel-check 1\n1 2");
     }},
    {"TheRecordAPipe", true,
     [](const std::string& path) {
         std::filesystem::remove(checkRecordPath(path));
         ASSERT_EQ(::mkfifo(checkRecordPath(path).c_str(), 0600), 0);
     }},
};

class Changes : public ::testing::TestWithParam<Change> {};

TEST_P(Changes, DecideWhetherTheNextLaunchChecksTheFileWhole) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    firstRun(path);
    ASSERT_TRUE(readCheckRecord(path));
    GetParam().make(path);
    EXPECT_EQ(secondRunWaitsForTheCheck(path), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Check, Changes, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

// A run that does not close cleanly leaves no record: killed, its next launch checks the file.
TEST(Check, ARunThatHasOpenedTheFileLeavesNoRecordUntilItClosesCleanly) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    firstRun(path);
    WriterConfig c;
    c.path = path;
    HistoryBatcher b(c);
    b.poll(0, true);
    ASSERT_FALSE(b.wantsCheck());
    EXPECT_FALSE(readCheckRecord(path));
    b.closeCleanly();
    EXPECT_TRUE(readCheckRecord(path));
}

// Damage met while writing forgets the record, whatever the file looks like afterwards.
TEST(Check, DamageNeverLeavesARecord) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    testing::writeBytes(path, std::string(8192, 'x'));
    WriterConfig c;
    c.path = path;
    HistoryBatcher b(c);
    b.add(testing::makeGames(1, 1).front());
    b.poll(0, true);
    ASSERT_FALSE(b.status().movedAside.empty());
    b.closeCleanly();
    // The fresh file was made by this run and is whole: recorded. The moved-aside one is not.
    EXPECT_TRUE(readCheckRecord(path));
    EXPECT_FALSE(readCheckRecord(b.status().movedAside));
}

} // namespace
} // namespace marovel::history
