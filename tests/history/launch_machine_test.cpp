// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A launch keeps the machine it played: another machine than the built-in one by its name and
// hash, the built-in one as every launch before machines were named (NULL).

#include "history_fixture.h"
#include "rules/machine_file.h"

namespace marovel::history {
namespace {

using testing::ScratchDir;

TEST(LaunchMachine, aLaunchNamesTheMachineItPlaysUnlessItIsTheBuiltInOne) {
    ScratchDir dir;
    const std::string path = dir.file("history.sqlite");
    Rules rich = kMarovel;
    rich.payout = 450;
    MachineFile other =
        machineOf("Marovel 450", rich,
                  {"大当たり確率 1/58.14 ＆ 1/7.41", "確率変動割合 48.6/100", "ポイント 450"});
    const std::string hash = other.hash;
    {
        HistoryStore store(path, OnBadFile::Refuse);
        playMachine(std::move(other));
        store.beginLaunch(1, "marovel", "");
        playMachine(builtInMachine());
        store.beginLaunch(2, "marovel", "");
    }
    Connection db(path, Connection::Mode::ReadOnly);
    Statement l(db, "SELECT machine_name, machine_hash FROM launches ORDER BY started_at");
    ASSERT_TRUE(l.step());
    EXPECT_EQ(l.text(0), "Marovel 450");
    EXPECT_EQ(l.text(1), hash);
    ASSERT_TRUE(l.step());
    EXPECT_TRUE(l.isNull(0));
    EXPECT_TRUE(l.isNull(1));
}

} // namespace
} // namespace marovel::history
