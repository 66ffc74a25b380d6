// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Outputs that can be trusted: write errors end the run with a message and status 1, nothing is
// written before every input has been checked, and a refused or failed run leaves files as they
// were.
#include "sim/run/excerpt.h"
#include "sim_runner.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

namespace marovel::sim::testing {
namespace {

// Newline is the one control character let through. The cast matters where char is signed: bytes
// from 0x80 up would be negative there, fall below 0x20 and make UTF-8 text count as unprintable.
bool printable(const std::string& s) {
    for (const char c : s)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return false;
    return true;
}

// /dev/full opens like any file but fails each write with "no space left", so the error appears
// only once the run is writing.
TEST(OutputSafety, aTraceOfManyMachinesOnAFullDiskEndsTheRunNamingTheFileAndTheReason) {
    for (const char* threads : {"1", "3"}) {
        const SimRun run = runSim({"--games", "3000", "--machines", "3", "--seed", "1", "--threads",
                                   threads, "--trace", "/dev/full"});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out, "") << "no report of a run that failed";
        // The whole of stderr is compared, so with three threads the failure must still be
        // reported once and not once for each machine or thread.
        EXPECT_EQ(
            run.err,
            "marovel-sim: writing the trace to \"/dev/full\" failed: No space left on device\n");
    }
}

TEST(OutputSafety, theOpenFilesDoNotGrowWithTheMachines) {
    ScratchDir dir;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // With one open file per machine, 200 machines would go far past 48. Only the soft limit is
    // lowered, because a process without privileges can raise that again up to the hard limit.
    low.rlim_cur = 48;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const SimRun run = runSim({"--games", "2", "--machines", "200", "--seed", "3", "--threads", "3",
                               "--trace", dir.file("t.jsonl")});
    // Restored before the first ASSERT on the run: a failing ASSERT leaves the test at once, and
    // the low limit would then stay in force for later tests in this process.
    setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(ScratchDir::read(dir.file("t.jsonl")));
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_EQ(nlohmann::json::parse(line)["machine"], lines / 2);
    EXPECT_EQ(lines, 400);
}

TEST(OutputSafety, anOutputOverAnInputOrAnotherOutputIsRefusedAndTheInputKept) {
    ScratchDir dir;
    const std::string script = dir.write("script.txt", "14 3\n14 5\n");
    const std::string same = dir.file("same.out");
    // Another spelling of the script's own path, so comparing the two names as text would not find
    // the clash.
    const std::string viaDots = dir.file("sub/../script.txt");
    // The folder has to exist, or the system could not resolve the path through "sub/..".
    std::filesystem::create_directories(dir.file("sub"));
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--draw-script", script, "--trace", script},
             {"--draw-script", script, "--plot", viaDots},
             {"--draw-script", script, "--state", script},
             {"--games", "5", "--trace", same, "--plot", same},
             {"--games", "5", "--state", same, "--trace", same},
         }) {
        const SimRun run = runSim(args);
        // Each row has two options with their values, so indexes 1 and 3 are the two paths that
        // clash.
        EXPECT_EQ(run.status, 2) << args[1] << " " << args[3];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("would"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ScratchDir::read(script), "14 3\n14 5\n");
    // The shared output was never created, so the refusal came before either file was opened for
    // writing.
    EXPECT_FALSE(std::filesystem::exists(same));
}

TEST(OutputSafety, aRunRefusedOrFailedLeavesAnExistingTraceAsItWas) {
    ScratchDir dir;
    const std::string trace = dir.write("trace.jsonl", "yesterday's trace\n");
    // Refused for a later option: the plot's folder does not exist.
    SimRun run = runSim(
        {"--games", "20", "--seed", "1", "--trace", trace, "--plot", dir.file("no/such/plot.svg")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(ScratchDir::read(trace), "yesterday's trace\n");
    // Failed while running: the state cannot be written (a full disk).
    run = runSim({"--games", "20", "--seed", "1", "--trace", trace, "--state", "/dev/full"});
    // Status 1, not 2: the options were acceptable and the failure came from writing.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("writing the state to \"/dev/full\" failed: No space left on device"),
              std::string::npos)
        << run.err;
    // The trace's own games could be written, yet the old file stays, because a trace takes its
    // place only when the whole run succeeds.
    EXPECT_EQ(ScratchDir::read(trace), "yesterday's trace\n");
    // No temporary file stays behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.file("")))
        ++files;
    // The folder held only trace.jsonl, so a count of 2 would mean a leftover from one of the two
    // runs above.
    EXPECT_EQ(files, 1);
    // A run that succeeds replaces it.
    run = runSim({"--games", "20", "--seed", "1", "--trace", trace});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ScratchDir::read(trace).rfind("{\"machine\":0,\"game\":1,", 0), 0u);
}

TEST(OutputSafety, anOutputThatIsALinkIsWrittenThroughItAndStaysALink) {
    // (option, name of the output): each through a link of the test's own to a file that holds
    // old bytes, in a folder of its own.
    for (const char* option : {"--plot", "--trace", "--state"}) {
        SCOPED_TRACE(option);
        ScratchDir dir;
        std::filesystem::create_directory(dir.file("real"));
        const std::string real = dir.write("real/out.txt", "old\n");
        std::filesystem::create_symlink("real/out.txt", dir.file("link.txt"));
        const SimRun run = runSim({"--games", "100", "--seed", "1", option, dir.file("link.txt")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt"))) << "the link is kept";
        const std::string written = ScratchDir::read(real);
        EXPECT_NE(written, "old\n") << "the link's target has the new output";
        EXPECT_GT(written.size(), 100u);
        std::size_t files = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.file("")))
            files += e.is_symlink() || e.is_regular_file();
        EXPECT_EQ(files, 2u) << "no hidden file left, no file beside the link";
    }
}

TEST(OutputSafety, aTraceToStandardOutputBesideTheJsonReportIsRefusedByAnyName) {
    // The test's own standard output stands for the program's: these names all lead to it.
    for (const char* name : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
        const SimRun run = runSim({"--games", "10", "--seed", "1", "--trace", name, "--json"});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_NE(run.err.find("would both write to standard output"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(OutputSafety, pathsWithAnyBytesMakeValidJsonAndAWellFormedPlot) {
    ScratchDir dir;
    // The bytes FF and FE occur nowhere in UTF-8, so each must become one replacement character,
    // EF BF BD. The other characters are the ones XML needs escaped.
    const std::string name = "bad\xff\xfe & <tag> \"q\".txt";
    const std::string script = dir.write(name, "14 3\n"); // runs out at the reach test
    const std::string plot = dir.file("p.svg");
    const SimRun run = runSim({"--draw-script", script, "--json", "--plot", plot});
    // A script that runs out is a normal end, even in the middle of the first game, so both the
    // report and the plot are still written.
    ASSERT_EQ(run.status, 0) << run.err;
    // The parser throws on invalid UTF-8, so parsing at all already shows that the raw bytes are
    // gone.
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_NE(j["draw_script"].get<std::string>().find("bad\xEF\xBF\xBD\xEF\xBF\xBD & <tag>"),
              std::string::npos);
    const std::string svg = ScratchDir::read(plot);
    EXPECT_NE(svg.find("bad\xEF\xBF\xBD\xEF\xBF\xBD &amp; &lt;tag&gt; &quot;q&quot;.txt"),
              std::string::npos);
    EXPECT_EQ(svg.find("<tag>"), std::string::npos);
}

TEST(OutputSafety, xmlEscapingAndExcerptsByHand) {
    // XML 1.0 has no way to write the control character 01, even as a reference, so it is replaced
    // where the other characters are escaped.
    EXPECT_EQ(xmlEscaped("a&b<c>\"d'\x01"), "a&amp;b&lt;c&gt;&quot;d&apos;\xEF\xBF\xBD");
    EXPECT_EQ(excerpt("abc"), "\"abc\"");
    EXPECT_EQ(excerpt("a\x1b[31m\xff"), "\"a\\x1b[31m\\xff\"");
    EXPECT_EQ(excerpt("日本"), "\"日本\"");
    // The limit counts the content without its quotes, and a shortened excerpt tells the full
    // length, here 100 bytes.
    EXPECT_EQ(excerpt(std::string(100, 'x'), 10), "\"xxxxxxxxxx\"... (100 bytes)");
}

TEST(OutputSafety, hoursMustBeAFiniteNumberOfHours) {
    // C's number parsing accepts several of these. NaN compares false with everything, so a test
    // for "not above 0" needs care; infinity would give a run without end; 1e400 overflows a
    // double; 0x1p3x is a hexadecimal 8 with an x left over.
    for (const char* hours : {"nan", "NaN", "-nan", "inf", "infinity", "1e400", "0x1p3x", ""}) {
        const SimRun run = runSim({"--hours", hours});
        EXPECT_EQ(run.status, 2) << hours;
        EXPECT_EQ(run.out, "");
    }
}

TEST(OutputSafety, messagesQuoteAShortPrintableExcerptOfTheInput) {
    // A mebibyte of digits: too large for any integer option, and far too long to repeat in a
    // message.
    const std::string huge(1 << 20, '7');
    // Starts like a number but holds an escape sequence and a bell, which would act on a terminal
    // if they were echoed as they are.
    const std::string raw = "12\x1b[2J\x07x";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--games", huge + "x"},
             {"--games", raw},
             {"--seed", huge},
             {"--shard", raw},
             {huge},
             {"--target", huge, "--precision", "0.1"},
         }) {
        const SimRun run = runSim(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_LT(run.err.size(), 500u) << run.err.substr(0, 200);
        EXPECT_TRUE(printable(run.err)) << run.err.substr(0, 200);
        // printable() lets newlines through, so the count is what keeps the message to one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
}

TEST(OutputSafety, smallThingsAreSaidRight) {
    const SimRun one = runSim({"--games", "1", "--machines", "2", "--seed", "1"});
    // Singular and plural follow each number separately: 1 game for each machine, but 2 * 1 = 2
    // games in the total.
    EXPECT_EQ(one.out.rfind("marovel-sim: 2 machines, 1 game each, seed 1\n2 games played", 0), 0u)
        << one.out.substr(0, 100);
    const SimRun empty = runSim({"--games", ""});
    EXPECT_EQ(empty.status, 2);
    // An empty value must not leave a gap of two spaces where the quoted input would stand.
    EXPECT_EQ(empty.err.find("  "), std::string::npos) << empty.err;
    EXPECT_EQ(empty.err.find("INT"), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("--games: expected a whole number from 1 to"), std::string::npos)
        << empty.err;
}

} // namespace
} // namespace marovel::sim::testing
