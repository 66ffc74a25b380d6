// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A draw script is read once, as the machine asks: from a file, a pipe or a FIFO alike, with or
// without a byte-order mark; a bad line is quoted short and printable.
#include "sim_runner.h"

#include <sys/stat.h>
#include <thread>

namespace marovel::sim::testing {
namespace {

// One whole game without reach, then the next game's first draw: the script runs out there.
constexpr const char* kOneGame = "14 4\n12 0\n14 9\n14 2\n14 6\n";

TEST(DrawScriptStream, aScriptFromAFifoIsReplayedLikeTheSameFile) {
    ScratchDir dir;
    const SimRun fromFile = runSim({"--draw-script", dir.write("s.txt", kOneGame), "--json"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;

    const std::string fifo = dir.file("s.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << kOneGame; });
    const SimRun fromFifo = runSim({"--draw-script", fifo, "--json"});
    writer.join();
    EXPECT_EQ(fromFifo.status, 0) << fromFifo.err;
    EXPECT_EQ(fromFifo.err, "marovel-sim: the draw script ran out after its 5 draws; the run "
                            "ends after game 1\n");
    EXPECT_NE(fromFifo.out.find("\"games\": 1,"), std::string::npos);
    // Only the name in the report differs.
    std::string out = fromFifo.out;
    out.replace(out.find("s.fifo"), 6, "s.txt");
    EXPECT_EQ(out, fromFile.out);
}

TEST(DrawScriptStream, aByteOrderMarkAtTheStartIsAccepted) {
    ScratchDir dir;
    const SimRun plain = runSim({"--draw-script", dir.write("a.txt", kOneGame), "--trace", "-"});
    const SimRun marked =
        runSim({"--draw-script", dir.write("b.txt", std::string("\xEF\xBB\xBF") + kOneGame),
                "--trace", "-"});
    EXPECT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.out.substr(0, marked.out.find('\n')),
              plain.out.substr(0, plain.out.find('\n')));
    // Further down it is no mark but a bad line.
    const SimRun later =
        runSim({"--draw-script", dir.write("c.txt", std::string("14 4\n\xEF\xBB\xBF") + "12 0\n")});
    EXPECT_EQ(later.status, 2);
    EXPECT_NE(later.err.find("draw script line 2"), std::string::npos) << later.err;
}

TEST(DrawScriptStream, aBadLineIsQuotedShortAndPrintable) {
    ScratchDir dir;
    const std::string huge = "14 4\n12 " + std::string(1 << 20, '9') + "\x1b[2J\n";
    const SimRun run = runSim({"--draw-script", dir.write("h.txt", huge)});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find(
            "marovel-sim: draw script line 2: expected \"n v\" with 0 <= v < n, found \"12 999"),
        std::string::npos)
        << run.err.substr(0, 200);
    EXPECT_LT(run.err.size(), 300u);
    for (const char c : run.err)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}

TEST(DrawScriptStream, aFolderIsNoScript) {
    ScratchDir dir;
    const SimRun run = runSim({"--draw-script", dir.file("")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace marovel::sim::testing
