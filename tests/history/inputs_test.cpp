// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every file a history is read with is refused as an output, by any name that leads to it; other
// names beside it are not.

#include "history/check_record.h"
#include "history/inputs.h"
#include "history/spill.h"
#include "history_fixture.h"

#include <unistd.h>

namespace marovel::history {
namespace {

TEST(Inputs, EveryFileTheHistoryIsReadWithIsNamedByAnyName) {
    testing::ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    {
        HistoryStore store(path, OnBadFile::Refuse);
        store.beginLaunch(0, "marovel", "");
    }
    const std::string spill = writeSpill(path, {0, 5, "marovel", ""}, testing::makeGames(1, 2));
    ASSERT_TRUE(writeCheckRecord(path, CheckRecord{}));
    std::filesystem::create_directory(dir.file("sub"));
    ASSERT_EQ(::symlink(spill.c_str(), dir.file("link.jsonl").c_str()), 0);
    ASSERT_EQ(::link(spill.c_str(), dir.file("hard.jsonl").c_str()), 0);
    const std::pair<std::string, bool> cases[] = {
        {path, true},
        {path + "-wal", true},
        {path + "-shm", true},
        {path + "-journal", true},
        {checkRecordPath(path), true},
        {spill, true},
        {dir.file("link.jsonl"), true},
        {dir.file("hard.jsonl"), true},
        {dir.file("sub/../") + std::filesystem::path(spill).filename().string(), true},
        {dir.file("history.spill-20300101T000000Z-1-1.jsonl"), true}, // a name one may take
        {dir.file("other.csv"), false},
        {dir.file("history.spill-notes.txt"), false},
        {dir.file("sub/history.spill-20300101T000000Z-1-1.jsonl"), false},
        {dir.file("history.sqlite.csv"), false},
    };
    for (const auto& [output, named] : cases)
        EXPECT_EQ(!historyInputAt(output, path).empty(), named) << output;
}

} // namespace
} // namespace marovel::history
